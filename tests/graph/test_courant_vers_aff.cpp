#include "graph/DonneesGraphe.h"
#include "link/Reglages.h"
#include "model/Numerique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct CourantVersAff : ::testing::Test {
    CourantVersAff() { reglages.PeriodeEch = 0.001; }
    // Acquired points of channel `voie`, with time i × PeriodeEch.
    void acquis(int voie, const std::vector<double> &valeurs)
    {
        for (size_t i = 0; i < valeurs.size(); ++i) {
            g.voie(voie).vecteurCourant[i] = valeurs[i];
            g.voie(voieTemps).vecteurCourant[i] = i * reglages.PeriodeEch;
        }
        g.NbreCourant = static_cast<int>(valeurs.size());
    }
    std::vector<double> affiche(int voie) const
    {
        const auto &v = g.voie(voie).vecteurAff;
        return {v.begin(), v.begin() + g.NbreAff};
    }
    TreglagesAcquisition reglages;
    TdonneesGraphe g{reglages};
};

class VoieCalculeeTemoin : public Tcourbe
{
public:
    VoieCalculeeTemoin() : Tcourbe(QStringLiteral("X"), 6, QString(), QString()) {}
    void RecopieC(int N) override { dernierN = N; }
    int dernierN = -1;
};

} // namespace

TEST_F(CourantVersAff, CopiesTheAcquiredPointsOfEveryCurve)
{
    acquis(2, {1, 2, 3});
    g.voie(2).vecteurAff[3] = 99; // beyond the count: left alone
    g.CourantVersAff();
    EXPECT_EQ(g.NbreAff, 3);
    EXPECT_EQ(affiche(2), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(affiche(voieTemps), (std::vector<double>{0, 0.001, 0.002}));
    EXPECT_EQ(g.voie(2).vecteurAff[3], 99);

    g.NbreCourant = 1000000; // a count beyond the series is held to its size
    g.CourantVersAff();
    EXPECT_EQ(g.NbreAff, TailleVecteur);
    g.NbreCourant = -4;
    g.CourantVersAff();
    EXPECT_EQ(g.NbreAff, 0);
}

TEST_F(CourantVersAff, RadarSpikesAreSmoothedAndEndsFollowTheirNeighbours)
{
    reglages.ModeAcquisition = maRadar;
    acquis(0, {-0.5, 0.010, 0.020, 0.500, 0.040, 0.050, 0.060, 0.8});
    g.CourantVersAff();
    auto v = affiche(0);
    EXPECT_DOUBLE_EQ(v[3], 0.03) << "a spike against both neighbours becomes their mean";
    EXPECT_DOUBLE_EQ(v[2], 0.02);
    EXPECT_DOUBLE_EQ(v[7], 0.060 + (0.060 - 0.050)) << "last point continues the slope";
    EXPECT_DOUBLE_EQ(v[0], 0.010 - (0.020 - 0.010)) << "first point continues the slope";

    // Wiggles within the resolution are kept.
    acquis(0, {0.1, 0.1001, 0.1, 0.1001, 0.1});
    g.CourantVersAff();
    EXPECT_EQ(affiche(0), (std::vector<double>{0.1, 0.1001, 0.1, 0.1001, 0.1}));

    // A missing point stays missing and is used by no neighbour.
    acquis(0, {0.01, 0.02, valeurAbsente, 0.04, 0.05});
    g.CourantVersAff();
    EXPECT_EQ(affiche(0), (std::vector<double>{0.01, 0.02, valeurAbsente, 0.04, 0.05}));

    reglages.ModeAcquisition = maTemps; // other modes: the series is shown as acquired
    acquis(0, {0.010, 0.020, 0.500, 0.040});
    g.CourantVersAff();
    EXPECT_DOUBLE_EQ(affiche(0)[2], 0.5);
}

TEST_F(CourantVersAff, ForkTimesStartAtTheFirstPoint)
{
    reglages.ModeAcquisition = maFourchette;
    acquis(0, {0, 0, 0});
    for (int i = 0; i < 3; ++i)
        g.voie(voieTemps).vecteurCourant[i] = 5 + 0.25 * i;
    g.CourantVersAff();
    EXPECT_EQ(affiche(voieTemps), (std::vector<double>{0, 0.25, 0.5}));
    EXPECT_EQ(g.voie(voieTemps).Maxi, 0.5);
    EXPECT_EQ(g.voie(voieTemps).vecteurCourant[1], 5.25) << "acquired times unchanged";
}

TEST_F(CourantVersAff, StimulationChannelShowsThePulsePatternAtItsMeanLevel)
{
    g.CapsuleStimul = true;
    reglages.VoieSynchro = 2;
    acquis(2, {2, 4, 2, 4});
    g.EtatSortieBinaire = [](double t) { return t > 0.0015 ? 1 : 0; };
    g.CourantVersAff();
    EXPECT_DOUBLE_EQ(g.voie(2).valeurAff, 3);
    EXPECT_EQ(affiche(2), (std::vector<double>{0, 0, 3, 3}));
}

TEST_F(CourantVersAff, AnalogueTriggerLevelAndCalculatedChannel)
{
    reglages.ModeSynchro = msAnalogique;
    acquis(0, {1.25, 2, 3});
    auto calculee = std::make_unique<VoieCalculeeTemoin>();
    VoieCalculeeTemoin *temoin = calculee.get();
    g.installeVoieCalculee(std::move(calculee));
    g.CourantVersAff();
    EXPECT_EQ(g.voie(0).valeurAff, 1.25);
    EXPECT_EQ(temoin->dernierN, -1) << "an inactive calculated channel is not recomputed";
    temoin->active = true;
    g.CourantVersAff();
    EXPECT_EQ(temoin->dernierN, 3);
}

// A page that only grew gets its new points; the points shown stay. Treatments that span the
// page, and a page that started again, give exactly what the whole copy gives.
TEST_F(CourantVersAff, AppendedPointsOnlyUnlessATreatmentSpansThePage)
{
    struct Cas {
        const char *nom;
        TmodeAcquisition mode;
        bool stimulation;
        int recus; // points when the new ones are copied (3 were shown)
        bool seulsLesNouveaux;
    };
    const Cas cas[] = {
        {"time", maTemps, false, 5, true},
        {"fork", maFourchette, false, 5, false},
        {"radar", maRadar, false, 5, false},
        {"stimulation", maTemps, true, 5, false},
        {"page started again", maTemps, false, 2, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        reglages.ModeAcquisition = c.mode;
        g.CapsuleStimul = c.stimulation;
        reglages.VoieSynchro = c.stimulation ? 2 : AucuneVoieSynchro;
        g.EtatSortieBinaire = [](double) { return 1; };
        auto calculee = std::make_unique<VoieCalculeeTemoin>();
        VoieCalculeeTemoin *temoin = calculee.get();
        temoin->active = true;
        g.installeVoieCalculee(std::move(calculee));
        acquis(2, {4, 2, 6, 1, 8});
        for (int i = 0; i < 5; ++i)
            g.voie(voieTemps).vecteurCourant[size_t(i)] = 7 + 0.5 * i;
        g.NbreCourant = 3;
        g.CourantVersAff();
        g.voie(2).vecteurAff[0] = 99; // a point shown before: kept only by a copy of the new ones

        g.NbreCourant = c.recus;
        g.AjoutsVersAff();
        const std::vector<double> ajouts = affiche(2);
        const std::vector<double> tempsAjouts = affiche(voieTemps);
        EXPECT_EQ(g.NbreAff, c.recus);
        EXPECT_EQ(temoin->dernierN, c.recus) << "the calculated channel covers the page";
        g.CourantVersAff();
        std::vector<double> attendu = affiche(2);
        if (c.seulsLesNouveaux)
            attendu[0] = 99;
        EXPECT_EQ(ajouts, attendu);
        EXPECT_EQ(tempsAjouts, affiche(voieTemps));
    }
}

TEST_F(CourantVersAff, TimeOriginMovesToTheBackwardZeroCrossingOfCurveOne)
{
    struct Cas {
        double niveau;       // curve 0's first value: the trigger level
        double y0, y1;       // curve 1's first two points
        double decalage;     // expected shift of the times, 0 for none
    };
    const Cas cas[] = {
        {0, 2, 3, 0.002},      // crosses zero 2 periods before the first point
        {0.5, 2, 3, 0},        // trigger level not at zero
        {0, -2, -1, 0},        // crossing after the first point (c > 0)
        {0, 10, 11, 0},        // more than 4 periods back
        {0, 2, 2, 0},          // flat: no crossing
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.y0);
        g.voie(voieTemps).vecteurAff.fill(0);
        acquis(0, {c.niveau, 0, 0});
        acquis(1, {c.y0, c.y1, 4});
        g.CourantVersAff();
        g.setOrigineTemps();
        const auto t = affiche(voieTemps);
        EXPECT_NEAR(t[0], c.decalage, 1e-12);
        EXPECT_NEAR(t[2], 0.002 + c.decalage, 1e-12);
        EXPECT_NEAR(g.voie(voieTemps).vecteurAff[TailleVecteur - 1], 0 + c.decalage, 1e-12)
            << "every time value moves";
    }
}

TEST_F(CourantVersAff, PhaseOfAQuarterPeriodLagIsNinetyDegrees)
{
    const int n = 1000;
    std::vector<double> reference(n);
    std::vector<double> retard(n);
    for (int i = 0; i < n; ++i) {
        const double t = i * reglages.PeriodeEch;
        reference[i] = std::sin(2 * M_PI * 5 * t);
        retard[i] = std::sin(2 * M_PI * 5 * t - M_PI / 2);
    }
    acquis(0, reference);
    acquis(1, retard);
    g.CourantVersAff();
    g.CalculValeurs();
    EXPECT_NEAR(g.voie(0).PeriodeSignal, 0.2, 0.002);
    EXPECT_NEAR(g.voie(1).phaseSignal, 90, 2);
    EXPECT_NEAR(g.voie(0).phaseSignal, 0, 1e-9);
}
