// The wake-up record against an injected clock: the weekday and time n minutes ahead, and the
// schedule command whose start moves when it is already past today.

#include "model/Reveil.h"

#include <gtest/gtest.h>

namespace {

// 3 May 2015 was a Sunday, so 6 May a Wednesday and 8 May a Friday.
QDateTime Le(int jour, int heure, int minute, int seconde = 0)
{
    return QDateTime(QDate(2015, 5, jour), QTime(heure, minute, seconde));
}

TEST(Reveil, JourHeureDans)
{
    struct Cas {
        QDateTime maintenant;
        int minutes;
        int jour, heure, minute;
    };
    const Cas cas[] = {
        {Le(8, 23, 55), 10, 6, 0, 5},  // Friday 23:55 + 10 min: Saturday 00:05
        {Le(3, 23, 59), 2, 1, 0, 1},   // Sunday wraps to Monday
        {Le(6, 14, 30), 0, 3, 14, 30}, // Wednesday
        {Le(3, 9, 5, 59), 3, 7, 9, 8}, // the seconds do not round up
    };
    for (const Cas &c : cas) {
        const TjourHeure t = JourHeureDans(c.minutes, c.maintenant);
        EXPECT_EQ(t.jour, c.jour) << qPrintable(c.maintenant.toString());
        EXPECT_EQ(t.heure, c.heure) << qPrintable(c.maintenant.toString());
        EXPECT_EQ(t.minute, c.minute) << qPrintable(c.maintenant.toString());
    }
    EXPECT_EQ(NomJour(1), QStringLiteral("Lundi"));
    EXPECT_EQ(NomJour(7), QStringLiteral("Dimanche"));
    EXPECT_TRUE(NomJour(0).isEmpty());
}

TEST(Reveil, CommandeEtDepartDejaPasse)
{
    struct Cas {
        const char *nom;
        QDateTime maintenant;
        int jour, heure, minute; // start set in the dialog
        QByteArray commande;
    };
    const Cas cas[] = {
        {"plus tard aujourd'hui", Le(6, 9, 5, 7), 3, 14, 30, "ZPREVEIL 3 14 30 0 1 0 24"},
        {"un autre jour", Le(6, 15, 0), 5, 14, 30, "ZPREVEIL 5 14 30 0 1 0 24"},
        {"déjà passé aujourd'hui : dans 3 minutes", Le(6, 15, 0, 1), 3, 14, 30, "ZPREVEIL 3 15 3 0 1 0 24"},
        {"l'heure même, à la seconde : inchangé", Le(6, 14, 30, 0), 3, 14, 30, "ZPREVEIL 3 14 30 0 1 0 24"},
        // 3 minutes after 23:58 is tomorrow: the day follows, or the interface would wait a week.
        {"passé, juste avant minuit", Le(6, 23, 57, 30), 3, 8, 0, "ZPREVEIL 4 0 0 0 1 0 24"},
        // Two minutes ahead is already tomorrow: the start is next Wednesday, as set.
        {"passé, à minuit moins deux", Le(6, 23, 58, 30), 3, 8, 0, "ZPREVEIL 3 8 0 0 1 0 24"},
    };
    for (const Cas &c : cas) {
        TReveil r;
        r.JourD = c.jour;
        r.HeureD = c.heure;
        r.MinuteD = c.minute;
        r.deltaHeure = 1;
        r.deltaMinute = 0;
        r.Nbre = 24;
        EXPECT_EQ(r.commande(c.maintenant), c.commande) << c.nom;
        // The record itself carries the start that was sent.
        EXPECT_EQ(r.commande(c.maintenant), c.commande) << c.nom;
    }
}

} // namespace
