#include "model/Duree.h"

#include "AffichageQt.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Duree, FormatDuree)
{
    const std::vector<std::pair<double, QString>> cas = {
        {3725.4, u"01:02:05"_qs}, {0, u"00:00:00"_qs},   {0.5, u"00:00:00"_qs},
        {59.5, u"00:01:00"_qs},   {86399, u"23:59:59"_qs}, {360000, u"100:00:00"_qs},
        {-5, u"-00:00:05"_qs},    {1e20, u"277777777777:46:40"_qs}, {-1e20, u"-277777777777:46:40"_qs},
    };
    for (const auto &[s, attendu] : cas)
        EXPECT_EQ(FormatDuree(s), attendu) << s;
}

TEST(Duree, FormatTemps)
{
    EXPECT_EQ(FormatTemps(12.5), u"12.5 s"_qs);
    EXPECT_EQ(FormatTemps(0.25), u"250 ms"_qs);
    EXPECT_EQ(FormatTemps(1000), u"00:16:40"_qs);
    EXPECT_EQ(FormatTemps(2e-5), u"20 µs"_qs);
}

TEST(Duree, SecondesDepuisIgnoreLesJours)
{
    const QDateTime maintenant(QDate(2024, 3, 1), QTime(10, 0, 0));
    EXPECT_DOUBLE_EQ(SecondesDepuis(maintenant.addMSecs(-90500), maintenant), 90.5);
    EXPECT_DOUBLE_EQ(SecondesDepuis(maintenant.addDays(-2).addSecs(-10), maintenant), 10);
    EXPECT_DOUBLE_EQ(SecondesDepuis(maintenant.addSecs(10), maintenant), 10);
    EXPECT_EQ(SecondesDepuis(QDateTime(), maintenant), 0);
    EXPECT_GE(SecondesDepuis(QDateTime::currentDateTime()), 0);
}
