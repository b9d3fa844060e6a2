// The clock handed to the interface at close.
#include "shell/DateInterface.h"

#include <gtest/gtest.h>

TEST(CommandeDate, JourDeSemaineEtChampsSansZeros)
{
    const struct { QDateTime instant; const char *commande; } cas[] = {
        {QDateTime(QDate(2015, 5, 3), QTime(9, 5, 7)), "ZEDATE 7 3 5 15 9 5 7"},      // a Sunday
        {QDateTime(QDate(2015, 5, 4), QTime(0, 0, 0)), "ZEDATE 1 4 5 15 0 0 0"},      // a Monday
        {QDateTime(QDate(2005, 12, 31), QTime(23, 59, 59)), "ZEDATE 6 31 12 05 23 59 59"},
        {QDateTime(QDate(2100, 1, 1), QTime(12, 0, 0)), "ZEDATE 5 1 1 00 12 0 0"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(CommandeDate(c.instant), QByteArray(c.commande));
}
