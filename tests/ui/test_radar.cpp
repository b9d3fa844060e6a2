// The radar as a user meets it, against the emulated interface: the capsule brings the mode, an
// acquisition at the radar's own pace or one reading per period, the settings dialog, and
// counts out of range or a line that goes in the middle.
#include "OutilsUi.h"

#include "channels/PanneauVoies.h"
#include "channels/RadarDlg.h"
#include "graph/Graphe.h"
#include "link/ModeRadar.h"
#include "link/Textes.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

QByteArray Scenario(const QByteArray &distance)
{
    return "[interface]\nmodel = graphic\n[socket0]\nfamily = 0\nrecognition = 85\n[radar]\ndistance = " + distance
           + "\n";
}

struct Radar : FenetreSurScenario {
    using FenetreSurScenario::FenetreSurScenario;
    Tgraphe &graphe() { return fenetre->graphe(); }
    bool fini() { return Attend([this] { return fenetre->moteur().etatAcq == eaTerminee; }, 15000); }
};

} // namespace

TEST(Radar, AuRythmeDuRadarUnPointToutesLes33ms)
{
    // A pupil walking to and fro between 0.5 and 2 m.
    Radar r(Scenario("triangle 0.5 2 0.5"), {});
    ASSERT_TRUE(r.demarre());
    TVarnelMainForm &w = *r.fenetre;
    EXPECT_EQ(w.reglages().ModeAcquisition, maRadar);
    EXPECT_EQ(w.StatusPanels[1]->text(), QStringLiteral("Radar"));
    EXPECT_TRUE(r.dialogues.erreurs.isEmpty()) << qPrintable(r.dialogues.erreurs.join(u'\n'));
    EXPECT_TRUE(w.moteur().programmation.radarAuto);
    const Tcourbe &x = r.graphe().voie(0);
    EXPECT_EQ(x.nom, QStringLiteral("x"));
    EXPECT_EQ(x.nomUnite(), QStringLiteral("m"));
    // The live reading between acquisitions.
    ASSERT_TRUE(Attend([&] { return r.sim.commandesRecues().contains("ZRADAR"); }));
    ASSERT_TRUE(Attend([&] { return x.ValeurCourante > 0.45 && x.ValeurCourante < 2.05; })) << x.ValeurCourante;

    r.clique(w.AcquisitionBtn);
    ASSERT_TRUE(r.fini());
    Tgraphe &g = r.graphe();
    EXPECT_EQ(g.NbreAff, g.NbreInter);
    EXPECT_EQ(g.NbreInter, int(std::lround(1 / TmodeRadar::PeriodeRadar)));
    for (int j = 0; j < g.NbreAff; ++j) {
        EXPECT_NEAR(g.voie(voieTemps).vecteurAff[j], j * TmodeRadar::PeriodeRadar, 1e-12);
        EXPECT_GT(g.voie(0).vecteurAff[j], 0.45) << j;
        EXPECT_LT(g.voie(0).vecteurAff[j], 2.05) << j;
    }
    const QList<QByteArray> commandes = r.sim.commandesRecues();
    const qsizetype i = commandes.lastIndexOf("ZRADARAUTO");
    ASSERT_GE(i, 0);
    EXPECT_TRUE(commandes.mid(i).contains("ZRADARS"));
    // Ready for the next one, by "RàZ" (single shot) or at once.
    EXPECT_TRUE(Attend([&] { return w.RaZBtn->isEnabled() || w.AcquisitionBtn->isEnabled(); }));
}

TEST(Radar, UnPointParPeriodeQuandLaPeriodeEstLongue)
{
    Radar r(Scenario("1"), {QStringLiteral("--fast")});
    ASSERT_TRUE(r.demarre());
    TVarnelMainForm &w = *r.fenetre;
    w.PeriodeHaut(); // leaves the radar's own pace: 0.3277 s
    ASSERT_FALSE(w.moteur().programmation.radarAuto);
    EXPECT_EQ(w.StatusPanels[0]->text(), QStringLiteral("Synchro=Barre d'espace"));
    QTest::keyClick(&w, Qt::Key_Space); // as the trigger shown says
    ASSERT_TRUE(Attend([&] { return w.moteur().etatAcq == eaAttenteResul; }));
    ASSERT_TRUE(r.fini());
    Tgraphe &g = r.graphe();
    ASSERT_GE(g.NbreAff, 3);
    for (int j = 0; j < g.NbreAff; ++j) {
        // 1 m: a count of 220, (220 + 13) × 12.5 µs × 344 m/s.
        EXPECT_NEAR(g.voie(0).vecteurAff[j], 233 * 0.0000125 * 344, 1e-9) << j;
        if (j > 0) {
            EXPECT_GT(g.voie(voieTemps).vecteurAff[j], g.voie(voieTemps).vecteurAff[j - 1]);
        }
    }
}

TEST(Radar, LeDialogueChoisitTempsDeVolOuDistance)
{
    Radar r(Scenario("1"), {QStringLiteral("--fast")});
    ASSERT_TRUE(r.demarre());
    TVarnelMainForm &w = *r.fenetre;
    QuandPret<TRadarCfg>([&w] { return w.radarCfg(); }, [](TRadarCfg *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Capsule radar"));
        EXPECT_TRUE(dlg->PositionRG[1]->isChecked());
        dlg->PositionRG[0]->setChecked(true);
        dlg->OKBtn->click();
    });
    QTest::mouseClick(w.PanelVoies->lecture(0), Qt::LeftButton);
    const Tcourbe &dt = r.graphe().voie(0);
    EXPECT_FALSE(w.reglagesCapteurs().RadarDistance);
    EXPECT_EQ(dt.nom, QStringLiteral("Δt"));
    EXPECT_EQ(dt.nomUnite(), QStringLiteral("s"));
    EXPECT_EQ(dt.Maxi, 0.00875);
    EXPECT_EQ(w.PanelVoies->boite(0)->title(), dt.GBcaption());
    // The next readings are times of flight.
    ASSERT_TRUE(Attend([&] { return std::abs(dt.ValeurCourante - 233 * 0.0000125) < 1e-12; })) << dt.ValeurCourante;

    // "Abandon" changes nothing.
    QuandPret<TRadarCfg>([&w] { return w.radarCfg(); }, [](TRadarCfg *dlg) {
        dlg->PositionRG[1]->setChecked(true);
        dlg->AbandonBtn->click();
    });
    QTest::mouseClick(w.PanelVoies->lecture(0), Qt::LeftButton);
    EXPECT_FALSE(w.reglagesCapteurs().RadarDistance);
    w.reglagesCapteurs().RadarDistance = true; // the preferences the next tests start from
}

// A target beyond the radar's reach: its counts are out of range; the last valid distance is
// repeated five times, then the channel has no value. Nothing breaks.
TEST(Radar, CibleHorsDePortee)
{
    Radar r(Scenario("square 5 1 2"), {});
    ASSERT_TRUE(r.demarre());
    TVarnelMainForm &w = *r.fenetre;
    r.clique(w.AcquisitionBtn);
    ASSERT_TRUE(r.fini());
    Tgraphe &g = r.graphe();
    ASSERT_EQ(g.NbreAff, g.NbreInter);
    int repetes = 0, absents = 0;
    for (int j = 0; j < g.NbreAff; ++j) {
        const double v = g.voie(0).vecteurAff[j];
        if (std::isnan(v))
            ++absents;
        else if (std::abs(v - 233 * 0.0000125 * 344) < 1e-9 && j > 0)
            ++repetes;
    }
    EXPECT_GT(absents, 0);
    EXPECT_GT(repetes, 0);
    EXPECT_TRUE(r.dialogues.erreurs.isEmpty());
}

// The line goes while the counts come: the points received stay on the page.
TEST(Radar, LigneCoupeePendantLAcquisition)
{
    Radar r(Scenario("triangle 0.5 2 0.5"), {});
    ASSERT_TRUE(r.demarre());
    TVarnelMainForm &w = *r.fenetre;
    w.DureeHaut(); // long enough for the line to go in the middle
    r.clique(w.AcquisitionBtn);
    ASSERT_TRUE(Attend([&] { return w.graphe().NbreCourant >= 10; }, 10000));
    r.sim.tue();
    ASSERT_TRUE(Attend([&] { return w.PanelAbsent->isVisible(); }, 15000));
    const int recus = w.graphe().NbreCourant;
    EXPECT_GE(recus, 10);
    EXPECT_TRUE(Attend([&] { return w.graphe().NbreAff == recus; }));
    EXPECT_GT(w.graphe().voie(0).vecteurAff[0], 0.45);
}
