// The window against the emulated interface, driven as a user would: detection, live
// read-outs, time acquisitions started with the button and the space bar, keyboard entry,
// full screen, and what the close sends on the line.
#include "OutilsUi.h"

#include "channels/PanneauVoies.h"
#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "shell/Grille.h"
#include "shell/ModeAcqDlg.h"
#include "simulateur_zelmo.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using FenetreSimulateur = FenetreSurSimulateurTest;

// Returns the last n commands, or all of them when there are fewer. For example, with 3 commands
// and n = 4 the start is max(-1, 0) = 0, so all 3 are returned.
QList<QByteArray> Fin(const QList<QByteArray> &commandes, int n)
{
    return commandes.mid(std::max<qsizetype>(commandes.size() - n, 0));
}

} // namespace

// Detection shows one box per socket found, boxes 0 and 1 here but not 2, with each box's unit in
// its title.
TEST_F(FenetreSimulateur, LaDetectionRemplitLesPanneauxDesVoies)
{
    TPanneauVoies *voies = fenetre->PanelVoies;
    EXPECT_TRUE(voies->boite(0)->isVisible());
    EXPECT_TRUE(voies->boite(1)->isVisible());
    EXPECT_FALSE(voies->boite(2)->isVisible());
    EXPECT_TRUE(voies->boite(0)->title().contains(QStringLiteral("V")));
    EXPECT_TRUE(voies->boite(1)->title().contains(QStringLiteral("°C")));
    // Live readings keep the read-outs filled.
    EXPECT_TRUE(Attend([&] { return voies->lecture(0)->text().endsWith(QStringLiteral(" V")); }));
    EXPECT_TRUE(Attend([&] { return voies->lecture(1)->text().contains(QStringLiteral("°C")); }));
    EXPECT_EQ(fenetre->StatusPanels[1]->text(), QStringLiteral("Acquisition temporelle"));
    EXPECT_EQ(fenetre->StatusPanels[0]->text(), QStringLiteral("Synchro=Barre d'espace"));
    EXPECT_FALSE(fenetre->PanelAbsent->isVisible());
    EXPECT_TRUE(fenetre->VoieBtn[0]->isVisible());
    EXPECT_EQ(fenetre->VoieBtn[0]->text(), fenetre->graphe().voie(0).nom);
}

TEST_F(FenetreSimulateur, AcquisitionTemporelleAuBoutonPuisALaBarreDEspace)
{
    // The space bar starts a page only in user synchronisation, so the mode is checked first.
    ASSERT_EQ(fenetre->reglages().ModeSynchro, msUtilisateur);
    clique(fenetre->AcquisitionBtn);
    ASSERT_TRUE(acquisitionFinie());
    EXPECT_EQ(fenetre->graphe().NbreAff, fenetre->graphe().NbreInter);
    EXPECT_TRUE(sim.commandesRecues().contains("ZGOI"));

    // The space bar starts the next page, clearing the last one first when "RàZ" is offered.
    statuts.clear();
    QTest::keyClick(fenetre.get(), Qt::Key_Space);
    // If the first press only cleared the last page, NbreAff is 0 and a second press starts the
    // acquisition. Either way, two pages mean two ZRESUL! commands.
    if (fenetre->graphe().NbreAff == 0)
        QTest::keyClick(fenetre.get(), Qt::Key_Space);
    ASSERT_TRUE(acquisitionFinie());
    EXPECT_EQ(fenetre->graphe().NbreAff, fenetre->graphe().NbreInter);
    const QList<QByteArray> commandes = sim.commandesRecues();
    EXPECT_EQ(std::count_if(commandes.begin(), commandes.end(), [](const QByteArray &c) { return c.startsWith("ZRESUL! "); }),
              2);
}

TEST_F(FenetreSimulateur, EntreeAuClavierRefuseHorsBornesEtEnregistreDansLesBornes)
{
    QTest::mouseClick(fenetre->ClavierBtn, Qt::LeftButton);
    ASSERT_EQ(fenetre->reglages().ModeAcquisition, maClavier);
    ASSERT_TRUE(fenetre->PanelClavier->isVisible());
    // Limits 0 and 10 set in the mode dialog's keyboard page.
    QTimer::singleShot(0, fenetre.get(), [this] {
        TmodeAcqDlg *dlg = fenetre->modeAcqDlg();
        dlg->MiniEdit->setText(QStringLiteral("0"));
        dlg->MaxiEdit->setText(QStringLiteral("10"));
        dlg->OKBtn->click();
    });
    fenetre->ModeItemClick();
    ASSERT_EQ(fenetre->graphe().voie(voieX).Maxi, 10);

    QLineEdit *valeur = fenetre->ClavierEdit;
    QTest::keyClicks(valeur, QStringLiteral("12,5"));
    QTest::keyClick(valeur, Qt::Key_Return);
    // 12,5 lies outside 0 to 10, so it is refused with the limits in the message and no point is
    // recorded.
    EXPECT_EQ(dialogues.erreurs, QStringList{QStringLiteral("0< X <10")});
    EXPECT_EQ(fenetre->graphe().NbreAff, 0);

    valeur->clear();
    QTest::keyClicks(valeur, QStringLiteral("7,5"));
    QTest::keyClick(valeur, Qt::Key_Return);
    ASSERT_EQ(fenetre->graphe().NbreAff, 1);
    // 7,5 typed with a comma is stored as 7.5, the field is cleared, and the grid shows it with a
    // point.
    EXPECT_EQ(fenetre->graphe().voie(voieX).vecteurAff[0], 7.5);
    EXPECT_TRUE(valeur->text().isEmpty());
    EXPECT_EQ(fenetre->modeleGrille->texte(0, 0), QStringLiteral("7.5"));
    EXPECT_FALSE(fenetre->modeleGrille->texte(0, 1).isEmpty()); // channel 0 recorded with it
}

TEST_F(FenetreSimulateur, F5EtF6)
{
    // F5 puts the graph in full screen and hides the read-out and sweep panels.
    QTest::keyClick(fenetre.get(), Qt::Key_F5);
    EXPECT_TRUE(fenetre->PleinEcranItem->isChecked());
    EXPECT_FALSE(fenetre->PanelVoies->isVisible());
    EXPECT_FALSE(fenetre->PanelBalayage->isVisible());

    // F6 while the graph is full screen: the graph comes back, the read-outs take the width.
    QTest::keyClick(fenetre.get(), Qt::Key_F6);
    EXPECT_FALSE(fenetre->PleinEcranItem->isChecked());
    EXPECT_TRUE(fenetre->VoltmetreItem->isChecked());
    EXPECT_TRUE(fenetre->PanelVoies->isVisible());
    QSplitter *split = fenetre->PanelSplitGr;
    // The read-out panel must fill the splitter, less the handle and a margin of 104 pixels.
    EXPECT_GE(fenetre->PanelVoies->width(), split->width() - split->handleWidth() - 4 - 100);

    QTest::keyClick(fenetre.get(), Qt::Key_F6);
    EXPECT_FALSE(fenetre->VoltmetreItem->isChecked());
    // A second F6 leaves voltmeter mode and sets the read-out panel back to 120 pixels.
    EXPECT_EQ(fenetre->PanelVoies->width(), 120);
}

TEST_F(FenetreSimulateur, LaFermetureDonneLaDateEtRendLaLigneA9600)
{
    // A fixed clock makes the ZEDATE line predictable.
    fenetre->horloge = [] { return QDateTime(QDate(2015, 5, 3), QTime(9, 5, 7)); };
    fenetre->close();
    // With no alarm armed, the close ends with ZSREVEIL, then ZASC and ZBAUDS 0. The link is then
    // marked absent and no question is asked.
    EXPECT_EQ(Fin(sim.commandesRecues(), 4),
              (QList<QByteArray>{"ZEDATE 7 3 5 15 9 5 7", "ZSREVEIL", "ZASC", "ZBAUDS 0"}));
    EXPECT_FALSE(fenetre->moteur().lien.ZelmoPresent);
    EXPECT_TRUE(dialogues.questions.isEmpty());
}

TEST_F(FenetreSimulateur, AvecLeReveilArmeLaFermetureEnvoieLeProgrammeEtPrevient)
{
    fenetre->horloge = [] { return QDateTime(QDate(2015, 5, 3), QTime(9, 5, 7)); };
    // Wednesday 14:30, a point an hour, 24 points: the start is days away, so it stays.
    TReveil &r = fenetre->reveil;
    // The alarm's day, hour and minute appear in the ZPREVEIL line. An armed alarm sends ZAREVEIL
    // instead of ZSREVEIL, and the user gets one message telling them to leave the interface on.
    r.JourD = 3;
    r.HeureD = 14;
    r.MinuteD = 30;
    r.deltaHeure = 1;
    r.deltaMinute = 0;
    r.Nbre = 24;
    r.actif = true;
    fenetre->close();
    EXPECT_EQ(Fin(sim.commandesRecues(), 5), (QList<QByteArray>{"ZEDATE 7 3 5 15 9 5 7", "ZPREVEIL 3 14 30 0 1 0 24",
                                                                "ZAREVEIL", "ZASC", "ZBAUDS 0"}));
    EXPECT_EQ(dialogues.erreurs, QStringList{QStringLiteral("Déconnectez la voie série, laissez Varnel allumé")});
}

TEST_F(FenetreSimulateur, DonneesEnMemoireEffaceesSeulementSurOui)
{
    // Each pass needs an emulator and a window of its own, since the close ends the link. ZRAZRAM
    // goes out only on "yes", while ZEDATE is sent either way.
    for (const bool oui : {false, true}) {
        SCOPED_TRACE(oui);
        SimulateurZelmo autre{{QStringLiteral("--fast")}, scenario};
        ASSERT_TRUE(autre.demarre());
        auto f = FenetreSurSimulateur(autre, &dialogues);
        f->moteur().DataRam = true;
        dialogues.questions.clear();
        dialogues.reponse = oui;
        f->close();
        EXPECT_EQ(dialogues.questions, QStringList{QStringLiteral("Effacement des données de Varnel")});
        const QList<QByteArray> commandes = autre.commandesRecues();
        EXPECT_EQ(commandes.contains("ZRAZRAM"), oui);
        EXPECT_TRUE(std::any_of(commandes.begin(), commandes.end(),
                                [](const QByteArray &c) { return c.startsWith("ZEDATE "); }));
    }
}
