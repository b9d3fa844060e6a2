// The stimulation capsule as a user meets it, against the emulated interface: a time
// acquisition starts with its pulses, its dialog changes them, and the stimulation channel
// shows when the output was on.
#include "OutilsUi.h"

#include "channels/PanneauVoies.h"
#include "channels/SortieBinDlg.h"
#include "graph/Graphe.h"
#include "link/SortieBinaire.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Stimulation capsule on socket 0, a voltmeter on socket 1.
const QByteArray scenario = "[interface]\nmodel = graphic\n[socket0]\nfamily = 1\nrecognition = 80\ninput = 900\n"
                            "[socket1]\nfamily = 0\nrecognition = 80\ninput = sine 512 300 2\n";

} // namespace

TEST(Stimulation, LesImpulsionsDuDialoguePartentAvecLAcquisition)
{
    FenetreSurScenario s(scenario);
    ASSERT_TRUE(s.demarre());
    TVarnelMainForm &w = *s.fenetre;
    ASSERT_TRUE(w.graphe().CapsuleStimul);
    EXPECT_EQ(w.reglages().ModeAcquisition, maTemps);
    EXPECT_TRUE(w.capteurs().stimulation.sortie.active);

    QuandPret<TSortieBinDlg>([&w] { return w.sortieBinDlg(); }, [](TSortieBinDlg *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Capsule stimulation "));
        EXPECT_EQ(dlg->DistanceSE->value(), 20);
        EXPECT_EQ(dlg->DistanceEdit->text(), QStringLiteral("10.2"));
        dlg->LargeurSE->setValue(25);
        EXPECT_EQ(dlg->LargeurEdit->text(), QStringLiteral("12.8"));
        EXPECT_EQ(dlg->DistanceSE->minimum(), 26);
        EXPECT_EQ(dlg->DistanceSE->value(), 26);
        dlg->NbreSE->setValue(3);
        dlg->OKBtn->click();
    });
    QTest::mouseClick(w.PanelVoies->lecture(0), Qt::LeftButton);
    EXPECT_FALSE(s.sim.commandesRecues().contains("ZGENE")); // the output is in use
    EXPECT_EQ(w.capteurs().stimulation.sortie.Ordre(), QByteArray("ZGENEACQUI 0 3 25 26 1"));

    s.clique(w.AcquisitionBtn);
    ASSERT_TRUE(s.attendStatut(QStringLiteral("Acquisition terminée"), 15000)) << qPrintable(s.statuts.join(u'\n'));
    EXPECT_TRUE(s.sim.commandesRecues().contains("ZGENEACQUI 0 3 25 26 1"));
    // The stimulation channel is its mean where the output was on, 0 elsewhere.
    Tgraphe &g = w.graphe();
    ASSERT_GT(g.NbreAff, 0);
    int hauts = 0;
    for (int j = 0; j < g.NbreAff; ++j) {
        const double t = g.voie(voieTemps).vecteurAff[j];
        const double v = g.voie(0).vecteurAff[j];
        if (w.capteurs().stimulation.sortie.EtatSortie(t) == 1) {
            ++hauts;
            EXPECT_GT(v, 0) << j;
        } else {
            EXPECT_EQ(v, 0) << j;
        }
    }
    EXPECT_GT(hauts, 0);
}
