// The line vanishes under the window (the emulator killed, as when a USB adapter is pulled):
// the page acquired so far stays shown and exportable, and the interface is found again
// without restarting the program.
#include "OutilsUi.h"

#include "AffichageQt.h"

#include "channels/PanneauVoies.h"
#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "link/Textes.h"
#include "simulateur_zelmo.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

const QByteArray scenarioDeuxVoies = "[interface]\nmodel = graphic\n"
                                     "[socket0]\nfamily = 0\nrecognition = 80\ninput = sine 512 300 1\n"
                                     "[socket1]\nfamily = 0\nrecognition = 80\ninput = ramp 100 900 7\n";

// Every sample pair the emulator put on the line in reply to the last result request, as raw
// readings.
QList<quint16> LecturesEnvoyees(const SimulateurZelmo &sim)
{
    const QByteArray flux = sim.reponseALaDerniere("ZRESUL!");
    QList<quint16> lectures;
    for (qsizetype i = 0; i + 1 < flux.size(); i += 2)
        lectures << quint16((quint8(flux[i]) >> 6) | (quint8(flux[i + 1]) << 2));
    return lectures;
}

class LignePerdue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        sim = demarreSimulateur({});
        ASSERT_TRUE(sim);
        fenetre = FenetreSurSimulateur(*sim, &dialogues, false, lien);
        ASSERT_TRUE(fenetre->moteur().lien.ZelmoPresent);
    }
    void TearDown() override
    {
        if (fenetre)
            fenetre->close();
    }
    // The emulator on the same link path each time, paced like the interface.
    std::unique_ptr<SimulateurZelmo> demarreSimulateur(QStringList arguments)
    {
        auto s = std::make_unique<SimulateurZelmo>(arguments << QStringLiteral("--link") << lien, scenarioDeuxVoies);
        if (!s->demarre()) {
            ADD_FAILURE() << qPrintable(s->erreur());
            return {};
        }
        return s;
    }
    // A single-sweep time acquisition of `duree` seconds at about 64 points per second, started by the user.
    void lanceAcquisition(const char *duree)
    {
        if (!fenetre->MonocoupCB->isChecked())
            QTest::mouseClick(fenetre->MonocoupCB, Qt::LeftButton);
        QLineEdit *champ = fenetre->DureeEdit;
        champ->selectAll();
        QTest::keyClicks(champ, QString::fromLatin1(duree));
        QTest::keyClick(champ, Qt::Key_Return);
        if (fenetre->reglages().ModeSynchro != msUtilisateur)
            return;
        QWidget *bouton = fenetre->ToolBar1->widgetForAction(fenetre->AcquisitionBtn);
        ASSERT_TRUE(bouton->isEnabled());
        QTest::mouseClick(bouton, Qt::LeftButton);
    }

    QTemporaryDir dossier;
    const QString lien = dossier.filePath(QStringLiteral("zelmo"));
    std::unique_ptr<SimulateurZelmo> sim;
    DialoguesEnregistres dialogues;
    std::unique_ptr<TVarnelMainForm> fenetre;
};

// The line vanishes in the middle of a 20 s acquisition, started by the user or by itself.
TEST_F(LignePerdue, TueEnCoursDAcquisitionLaPageResteEtSExporte)
{
    for (const TmodeSynchro declenchement : {msUtilisateur, msRelaxe}) {
        SCOPED_TRACE(TexteSynchro(declenchement).toStdString());
        if (declenchement != msUtilisateur) {
            sim = demarreSimulateur({});
            ASSERT_TRUE(sim);
            fenetre = FenetreSurSimulateur(*sim, &dialogues, false, lien);
        }
        fenetre->reglages().ModeSynchro = declenchement;
        const Tgraphe &graphe = fenetre->graphe();
        fenetre->AfficheReglage();
        ASSERT_NO_FATAL_FAILURE(lanceAcquisition("20"));
        const int total = graphe.NbreInter;
        ASSERT_GT(total, 1000);
        ASSERT_TRUE(Attend([&] { return graphe.NbreCourant >= 150; }));
        sim->tue();
        const int recus = graphe.NbreCourant;
        ASSERT_TRUE(Attend([&] { return fenetre->PanelAbsent->isVisible(); }));
        // Nothing that comes later takes the page away.
        Attend([] { return false; }, 1500);

        // Every complete point decoded before the loss, and only those, is on the page.
        const int n = graphe.NbreAff;
        EXPECT_GE(n, recus);
        EXPECT_LT(n, total);
        // The emulator logs each point once written: the kill may come between the two.
        const QList<quint16> lectures = LecturesEnvoyees(*sim);
        const int journalises = int(lectures.size() / 2);
        ASSERT_GE(journalises, n - 1);
        for (int i = 0; i < std::min(n, journalises); ++i)
            for (int v = 0; v < 2; ++v)
                ASSERT_EQ(graphe.voie(v).vecteurAff[i], graphe.voie(v).ValeurReal(lectures[2 * i + v]))
                    << "point " << i << " voie " << v;
        EXPECT_EQ(fenetre->StatusPanels[2]->text().toStdString(),
                  QStringLiteral("Liaison perdue sur %1 : %2 points conservés").arg(lien).arg(n).toStdString());

        // Only what needs the line is grey.
        for (QAction *a : {fenetre->CopierBtn, fenetre->TabulorBtn, fenetre->EnregistrerDonneesItem,
                           fenetre->ImprimerBtn, fenetre->CopierGrBtn, fenetre->EnregistrerConfigItem})
            EXPECT_TRUE(a->isEnabled()) << qPrintable(a->text());
        for (QAction *a : {fenetre->AcquisitionBtn, fenetre->ArretBtn, fenetre->RaZBtn, fenetre->RecoBtn})
            EXPECT_FALSE(a->isEnabled()) << qPrintable(a->text());

        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(fenetre->ToolBar1->widgetForAction(fenetre->CopierBtn), Qt::LeftButton);
        const QStringList lignes = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lignes.size(), 3 + n + 1);
        for (int i = 0; i < n; ++i) {
            const double attendu = graphe.voie(0).vecteurAff[i];
            ASSERT_NEAR(lignes[3 + i].split(u'\t').value(1).toDouble(), attendu, 1e-6 * std::max(1.0, std::abs(attendu)))
                << "point " << i;
        }
        fenetre->close();
    }
}

// The interface comes back on the same device: "Vérifier puis cliquer ici" finds it and its
// capsules, and the page stays until the user starts a new acquisition, even with a trigger
// that would start one by itself.
TEST_F(LignePerdue, VerifierRetrouveLInterfaceEtGardeLaPageJusquALaRaZ)
{
    fenetre->reglages().ModeSynchro = msRelaxe;
    const Tgraphe &graphe = fenetre->graphe();
    fenetre->AfficheReglage();
    ASSERT_NO_FATAL_FAILURE(lanceAcquisition("4"));
    ASSERT_TRUE(Attend([&] { return graphe.NbreCourant >= 60; }));
    sim->tue();
    ASSERT_TRUE(Attend([&] { return fenetre->PanelAbsent->isVisible(); }));
    const int n = graphe.NbreAff;
    ASSERT_GT(n, 0);
    const double premier = graphe.voie(0).vecteurAff[0];

    sim = demarreSimulateur({});
    ASSERT_TRUE(sim);
    QTest::mouseClick(fenetre->ComBtn, Qt::LeftButton);
    TMoteurAcquisition &m = fenetre->moteur();
    ASSERT_TRUE(m.lien.ZelmoPresent);
    EXPECT_FALSE(fenetre->PanelAbsent->isVisible());
    EXPECT_TRUE(fenetre->PanelVoies->isEnabled());
    // The capsules are asked for again and read; the live read-outs come back.
    ASSERT_TRUE(Attend([&] { return sim->commandesRecues().contains("ZRECO") && m.lien.etatAvail != eaReco; }));
    EXPECT_TRUE(graphe.voie(0).active && graphe.voie(1).active);
    ASSERT_TRUE(Attend([&] { return fenetre->RecoBtn->isEnabled(); }));

    // Nothing starts by itself over the page.
    Attend([] { return false; }, 1500);
    EXPECT_FALSE(sim->commandesRecues().contains("ZGOI"));
    EXPECT_EQ(graphe.NbreAff, n);
    EXPECT_EQ(graphe.voie(0).vecteurAff[0], premier);
    EXPECT_TRUE(fenetre->CopierBtn->isEnabled());

    // "RàZ" is the user's way to a new page.
    ASSERT_TRUE(fenetre->RaZBtn->isEnabled());
    QTest::mouseClick(fenetre->ToolBar1->widgetForAction(fenetre->RaZBtn), Qt::LeftButton);
    ASSERT_TRUE(Attend([&] { return sim->commandesRecues().contains("ZGOI"); }));
    ASSERT_TRUE(Attend([&] { return graphe.NbreAff > 0 && graphe.NbreAff != n; }));
}

} // namespace
