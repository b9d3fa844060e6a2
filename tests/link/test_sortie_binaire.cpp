// The binary output's pattern: its command, its level at any time and its drawn waveform.

#include "link/SortieBinaire.h"

#include <gtest/gtest.h>

TEST(SortieBinaire, OrdreEtSocketParDefaut)
{
    TsortieBinaire s;
    EXPECT_EQ(s.Ordre(), QByteArray("ZGENEACQUI 0 2 1 20 1"));
    s.SetNumeroSB(2);
    s.SetNumeroSB(5); // refused
    s.SetNumeroSB(-1);
    EXPECT_EQ(s.NumeroSB(), 2);
    EXPECT_EQ(s.Ordre(), QByteArray("ZGENEACQUI 2 2 1 20 1"));
}

TEST(SortieBinaire, HautStrictementEntreLeDebutEtLaFinDUneImpulsion)
{
    TsortieBinaire s; // pulses at ticks 1..2 and 21..22 of 0.512 ms
    const struct {
        double ticks;
        int niveau;
    } cas[] = {{0, 0}, {1, 0}, {1.5, 1}, {2, 0}, {10, 0}, {21, 0}, {21.01, 1}, {21.99, 1}, {22, 0}, {41.5, 0}};
    for (const auto &c : cas)
        EXPECT_EQ(s.EtatSortie(c.ticks * TsortieBinaire::DureeTick), c.niveau) << c.ticks;
}

TEST(SortieBinaire, FormeDOndeDesImpulsions)
{
    TsortieBinaire s;
    s.calcVecteur(0.001);
    ASSERT_EQ(s.NbrePoints, 4 * 2 + 2);
    const double x[] = {0, 0.000512, 0.000512, 0.001024, 0.001024, 0.010752, 0.010752, 0.011264, 0.011264, 0.022528};
    const double y[] = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0};
    for (int i = 0; i < s.NbrePoints; ++i) {
        EXPECT_NEAR(s.vecteurX[size_t(i)], x[i], 1e-12) << i;
        EXPECT_EQ(s.vecteurAff[size_t(i)], y[i]) << i;
    }
    // A longer acquisition: the waveform runs to its end.
    s.calcVecteur(2);
    EXPECT_EQ(s.vecteurX[size_t(s.NbrePoints - 1)], 2);
    s.NbrePulse = 32;
    s.calcVecteur(0);
    EXPECT_EQ(s.NbrePoints, 130);
}
