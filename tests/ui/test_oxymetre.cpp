// The oxygen meter plugged in, against the emulated interface: its calibration panel during the
// first recognitions, then the full scale from four readings of the probe in air.
#include "OutilsUi.h"

#include "graph/Graphe.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

QByteArray Scenario(const QByteArray &lecture)
{
    return "[interface]\nmodel = graphic\n[socket1]\nfamily = 1\nrecognition = 96\ninput = " + lecture + "\n";
}

} // namespace

TEST(Oxymetre, QuatreLecturesDansLAirDonnentLaPleineEchelle)
{
    FenetreSurScenario o(Scenario("700"));
    ASSERT_TRUE(o.demarre());
    TVarnelMainForm &w = *o.fenetre;
    const Tcourbe &o2 = w.graphe().voie(1);
    EXPECT_EQ(w.reglages().ModeAcquisition, maTemps);
    EXPECT_GE(w.reglages().DureeAcq, 60);
    EXPECT_GE(w.reglages().PeriodeEch, 1);
    EXPECT_EQ(o2.nomUnite(), QStringLiteral("%"));
    EXPECT_TRUE(o2.AffPositif);
    // The panel counts down the readings in air, one a recognition.
    ASSERT_TRUE(Attend([&] { return !w.PanelOxymetre->isVisible(); }, 15000)) << qPrintable(w.CompteO2Label->text());
    EXPECT_EQ(w.CompteO2Label->text(), QStringLiteral("<0 s"));
    // 64389.12 / (3 × 701).
    EXPECT_NEAR(o2.Maxi, 64389.12 / 2103, 1e-9);
    EXPECT_NEAR(w.capteurs().oxymetre.PleineEchelleO2, 64389.12 / 2103, 1e-9);
    EXPECT_TRUE(o.dialogues.erreurs.isEmpty()) << qPrintable(o.dialogues.erreurs.join(u'\n'));
}

TEST(Oxymetre, UneSondeDansLEauNeFinitPasLEtalonnage)
{
    // A reading of 30 is not the probe in air: the panel stays, its bar goes on.
    FenetreSurScenario o(Scenario("30"));
    ASSERT_TRUE(o.demarre());
    TVarnelMainForm &w = *o.fenetre;
    ASSERT_TRUE(Attend([&] { return w.ProgressO2->value() >= 3; }, 15000));
    EXPECT_TRUE(w.PanelOxymetre->isVisible());
    EXPECT_TRUE(w.CompteO2Label->text().isEmpty());
    EXPECT_EQ(w.graphe().voie(1).Maxi, 21);
}
