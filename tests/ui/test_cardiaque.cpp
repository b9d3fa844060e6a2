// Heart rate as a user meets it, against the emulated interface: the capsule brings the mode and
// starts the beat stream with no box in the way, "Acquisition" records one point per beat for
// the duration shown, and what goes wrong (no pulse, the clip pulled out, the line lost) keeps
// the points received.
#include "OutilsUi.h"

#include "graph/Graphe.h"
#include "link/ModeCardiaque.h"
#include "link/Textes.h"
#include "model/Duree.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray Scenario(const QByteArray &rythme, const QByteArray &douille = {})
{
    return "[interface]\nmodel = graphic\n[socket0]\nfamily = 0\nrecognition = 127\n" + douille + "[heart]\nrate = "
           + rythme + "\n";
}

// Its heart-beat stream and its recording as started by the user.
struct Coeur : FenetreSurScenario {
    using FenetreSurScenario::FenetreSurScenario;
    Tgraphe &graphe() { return fenetre->graphe(); }
    double rythme() { return graphe().voie(0).ValeurCourante; }
    // By "Acquisition", or by the space bar its prompt offers too.
    void enregistre(bool barreDEspace = false)
    {
        if (barreDEspace)
            QTest::keyClick(fenetre.get(), Qt::Key_Space);
        else
            clique(fenetre->AcquisitionBtn);
        ASSERT_TRUE(Attend([this] { return fenetre->moteur().etatAcq == eaAttenteResul; }));
    }
};

} // namespace

TEST(Cardiaque, LaCapsuleArmeLeFluxEtUnEnregistrementDonneUnePageCopiable)
{
    Coeur c(Scenario("75"));
    ASSERT_TRUE(c.demarre());
    TVarnelMainForm &w = *c.fenetre;
    EXPECT_EQ(w.reglages().ModeAcquisition, maCardiaque);
    EXPECT_EQ(w.StatusPanels[1]->text(), QStringLiteral("Fréq. cardiaque"));
    // No "Monocoup obligatoire" or any other box: the recognition goes on.
    EXPECT_TRUE(c.dialogues.erreurs.isEmpty()) << qPrintable(c.dialogues.erreurs.join(u'\n'));
    EXPECT_TRUE(w.PanelCardiaque->isVisible());
    EXPECT_EQ(w.reglages().DureeAcq, 15);
    EXPECT_EQ(w.DureeCardiaqueEdit->text(), FormatTemps(15));
    const Tcourbe &temps = c.graphe().voie(voieTemps);
    EXPECT_EQ(temps.Mini, 0);
    EXPECT_EQ(temps.Maxi, 15);
    // The stream is armed from a posted message after the recognition: wait for the emulator to
    // have read it rather than reading its transcript at once.
    QList<QByteArray> commandes;
    ASSERT_TRUE(Attend([&] { commandes = c.sim.commandesRecues(); return commandes.contains("ZLDEF"); }, 5000));
    const qsizetype i = commandes.lastIndexOf("ZLDEF");
    ASSERT_GE(i, 2);
    EXPECT_EQ(commandes.mid(i - 2, 3), (QList<QByteArray>{"ZSDEF", "ZDEF 0", "ZLDEF"}));

    // The filter moves from 60 towards 75 a thirtieth of the way per beat.
    ASSERT_TRUE(Attend([&] { return c.rythme() > 60.4; }, 5000)) << c.rythme();
    EXPECT_LT(c.rythme(), 75);

    c.enregistre();
    EXPECT_TRUE(w.DureeCardiaqueLabel->isVisible());
    EXPECT_FALSE(w.AcquisitionBtn->isEnabled());
    ASSERT_TRUE(c.attendStatut(TexteEtat(eaTerminee), 25000)) << qPrintable(c.statuts.join(u'\n'));
    EXPECT_EQ(w.moteur().etatAcq, eaTerminee);
    EXPECT_FALSE(w.DureeCardiaqueLabel->isVisible());
    // A beat every 0.8 s for 15 s, one point each.
    Tgraphe &g = c.graphe();
    EXPECT_GE(g.NbreAff, 17);
    EXPECT_LE(g.NbreAff, 20);
    EXPECT_EQ(g.voie(voieTemps).vecteurAff[0], 0);
    for (int j = 1; j < g.NbreAff; ++j) {
        EXPECT_NEAR(g.voie(voieTemps).vecteurAff[j] - g.voie(voieTemps).vecteurAff[j - 1], 0.8, 0.25) << j;
        EXPECT_GE(g.voie(0).vecteurAff[j], g.voie(0).vecteurAff[j - 1]) << j;
        EXPECT_LT(g.voie(0).vecteurAff[j], 75) << j;
    }
    EXPECT_LE(g.voie(voieTemps).vecteurAff[g.NbreAff - 1], 15.5);

    QGuiApplication::clipboard()->clear();
    c.clique(w.CopierBtn);
    const QStringList lignes = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_GE(lignes.size(), 3 + g.NbreAff);
    EXPECT_EQ(lignes[0], QStringLiteral("t\t") + g.voie(0).nom + u'\t');
}

// Faults during a recording: the points received before stay on the page and the window says
// what happened, with no box and no crash.
struct CasFauteCardiaque {
    const char *nom;
    QByteArray rythme, douille;
    bool tue;            // the emulator killed 3 s into the recording
    const char *message; // shown in status panel 2
};

void PrintTo(const CasFauteCardiaque &c, std::ostream *os)
{
    *os << c.nom;
}

class CardiaqueFautes : public ::testing::TestWithParam<CasFauteCardiaque> {};

TEST_P(CardiaqueFautes, PointsRecusGardesEtMessageClair)
{
    const CasFauteCardiaque &f = GetParam();
    Coeur c(Scenario(f.rythme, f.douille), {});
    ASSERT_TRUE(c.demarre());
    TVarnelMainForm &w = *c.fenetre;
    c.enregistre(true);
    ASSERT_TRUE(Attend([&] { return w.graphe().NbreCourant >= 2; }, 5000) || f.rythme == "0");
    if (f.tue) {
        c.sim.tue();
        ASSERT_TRUE(Attend([&] { return w.PanelAbsent->isVisible(); }, 15000));
    }
    const QString message = QString::fromUtf8(f.message);
    ASSERT_TRUE(Attend([&] { return !c.statuts.filter(message).isEmpty(); }, 20000)) << qPrintable(c.statuts.join(u'\n'));
    const int recus = w.graphe().NbreCourant;
    ASSERT_TRUE(Attend([&] { return w.graphe().NbreAff == recus; }, 20000));
    if (f.rythme != "0") {
        EXPECT_GE(recus, 2);
    }
    EXPECT_TRUE(c.dialogues.erreurs.isEmpty()) << qPrintable(c.dialogues.erreurs.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Enregistrement, CardiaqueFautes,
    ::testing::Values(CasFauteCardiaque{"SansPouls", "0", {}, false, "Aucune pulsation reçue : vérifier la pince du capteur cardiaque"},
                      CasFauteCardiaque{"PinceRetiree", "80", "unplug = 7\n", false,
                                        "Aucune pulsation reçue : vérifier la pince du capteur cardiaque"},
                      CasFauteCardiaque{"LigneCoupee", "80", {}, true, "Liaison perdue"}),
    [](const ::testing::TestParamInfo<CasFauteCardiaque> &info) { return std::string(info.param.nom); });
