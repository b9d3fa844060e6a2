// The memory panel as the user meets it: pages recorded by the interface read at start-up,
// another page chosen, a page copied (and so saved), and the way back to live readings with
// its question.
#include "OutilsPdf.h"
#include "OutilsUi.h"

#include "graph/Graphe.h"
#include "link/MemoireInterface.h"
#include "shell/ImpressionFenetre.h"
#include "shell/MemoireFenetre.h"
#include "simulateur_zelmo.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Two recorded pages: page 1 of 120 samples whose channel 0 ends at 75, read at start-up; page 2
// of two inputs and 200 samples, which the tests expect as 100 points.
const QByteArray scenarioPages = "[interface]\nmodel = graphic\n"
                                 "[socket0]\nfamily = 0\nrecognition = 80\ninput = 600\n"
                                 "[page1]\nexercise = 1\ndate = 14/05 10:30\nperiod-index = 16\nsamples = 120\n"
                                 "heart-rate = 75\n"
                                 "[page2]\ndate = 15/05 08:05\ninputs = 0 1\nsamples = 200\n"
                                 "recognitions = 80 179 0 0\n";

class FenetreMemoire : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
        fenetre = FenetreSurSimulateur(sim, &dialogues);
        ASSERT_TRUE(fenetre->moteur().lien.ZelmoPresent);
        // Found by object name; the window owns the panel.
        panneau = fenetre->findChild<TMemoireFenetre *>(QStringLiteral("MemoireFenetre"));
        ASSERT_TRUE(panneau);
        // Start-up reads page 1 on its own; every test begins once its 120 points are in.
        ASSERT_TRUE(pageLue(120));
    }
    void TearDown() override
    {
        if (fenetre)
            fenetre->close();
    }
    bool pageLue(int points)
    {
        TVarnelMainForm *f = fenetre.get();
        return Attend([f, points] {
            // All three at once: acquisition finished, the expected count, and nothing pending on
            // the link, so a page still arriving is not taken as read.
            return f->moteur().etatAcq == eaTerminee && f->graphe().NbreAff == points
                && f->moteur().lien.etatAvail == eaNone;
        });
    }
    void clique(QAction *action)
    {
        QWidget *bouton = fenetre->ToolBar1->widgetForAction(action);
        // An action may sit on either toolbar; the second is tried when the first has no button
        // for it.
        if (!bouton)
            bouton = fenetre->ToolBar2->widgetForAction(action);
        // A disabled button would ignore the click, so the test stops here instead.
        ASSERT_TRUE(bouton && bouton->isEnabled()) << qPrintable(action->text());
        QTest::mouseClick(bouton, Qt::LeftButton);
    }

    SimulateurZelmo sim{{QStringLiteral("--fast")}, scenarioPages};
    DialoguesEnregistres dialogues;
    std::unique_ptr<TVarnelMainForm> fenetre;
    TMemoireFenetre *panneau = nullptr;
};

TEST_F(FenetreMemoire, LesPagesSontProposeesAuLieuDuDirect)
{
    EXPECT_TRUE(fenetre->PanelMemoire->isVisible());
    EXPECT_EQ(panneau->TitreLabel->text(), QStringLiteral("Récupération des données acquises en mode autonome"));
    EXPECT_TRUE(panneau->PageSE->isVisible());
    // Maximum 2: one entry per recorded page.
    EXPECT_EQ(panneau->PageSE->maximum(), 2);
    EXPECT_TRUE(panneau->DateEdit->text().startsWith(QStringLiteral("14/05/")));
    EXPECT_TRUE(panneau->DateEdit->text().endsWith(QStringLiteral(" 10:30")));
    EXPECT_FALSE(fenetre->PanelBalayage->isVisible());
    EXPECT_FALSE(fenetre->AcquisitionBtn->isEnabled());
    EXPECT_TRUE(fenetre->EffacerBtn->isVisible());
    EXPECT_FALSE(fenetre->LireBtn->isVisible());
    for (QAction *suitLaPage : {fenetre->CopierBtn, fenetre->ImprimerBtn, fenetre->CopierGrBtn})
        EXPECT_TRUE(suitLaPage->isEnabled()) << qPrintable(suitLaPage->text());
    EXPECT_EQ(fenetre->graphe().voie(0).nom, QStringLiteral("Fcard"));
    // Index 119 is the last of page 1's 120 points.
    EXPECT_EQ(fenetre->graphe().voie(0).vecteurAff[119], 75);
    EXPECT_FALSE(fenetre->graphe().voie(1).active);
}

// A page read from the memory goes out as a live one does: printed (here to a PDF, no printer).
TEST_F(FenetreMemoire, UnePageLueSImprime)
{
    auto *impression = fenetre->findChild<TImpressionFenetre *>();
    ASSERT_TRUE(impression);
    impression->imprimanteDisponible = [] { return false; };
    clique(fenetre->ImprimerBtn);
    const QString debut = QStringLiteral("Pas d'imprimante : graphe enregistré dans ");
    const QString statut = fenetre->StatusPanels[2]->text();
    ASSERT_TRUE(statut.startsWith(debut)) << qPrintable(statut);
    // The path after the message's opening words, with the platform's separators turned back.
    QFile pdf(QDir::fromNativeSeparators(statut.mid(debut.size())));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(PagesPdf(pdf.readAll()), 1);
    // Written to the real documents folder, so removed here.
    pdf.remove();
    EXPECT_TRUE(dialogues.erreurs.isEmpty());
}

TEST_F(FenetreMemoire, UnePageCopieeEstSauveeEtLeRetourAuDirectLeSait)
{
    // Page 2: the generic page of two sockets.
    QTest::keyClick(panneau->PageSE, Qt::Key_Up);
    // Up arrow moves to page 2; the emulator must have received this exact request.
    ASSERT_TRUE(pageLue(100));
    EXPECT_TRUE(sim.commandesRecues().contains("ZRESUL 120 200"));
    EXPECT_TRUE(fenetre->graphe().voie(1).active);
    EXPECT_TRUE(panneau->DateEdit->text().endsWith(QStringLiteral(" 08:05")));
    // Copying a page counts as saving it.
    clique(fenetre->CopierBtn);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("\r\n")));

    // Page 1 was never sent on: the question, and "No" keeps the pages.
    dialogues.reponse = false;
    QTest::mouseClick(panneau->StopMemoBtn, Qt::LeftButton);
    // Exactly one question, and "No" leaves memory mode on and the memory not cleared.
    EXPECT_EQ(dialogues.questions, QStringList{QStringLiteral("Perte des données non sauvées, continuer ?")});
    EXPECT_TRUE(fenetre->moteur().MemoEnCours);
    EXPECT_FALSE(sim.commandesRecues().contains("ZRAZRAM"));

    // Page 1 read again and copied, so every page is now saved and the next stop asks nothing.
    QTest::keyClick(panneau->PageSE, Qt::Key_Down);
    ASSERT_TRUE(pageLue(120));
    clique(fenetre->CopierBtn);
    dialogues.questions.clear();
    QTest::mouseClick(panneau->StopMemoBtn, Qt::LeftButton);
    EXPECT_TRUE(dialogues.questions.isEmpty());
    EXPECT_FALSE(fenetre->moteur().MemoEnCours);
    // Nothing answers it: wait for the emulator to have read it.
    EXPECT_TRUE(Attend([&] { return sim.commandesRecues().contains("ZRAZRAM"); }, 5000));
    TVarnelMainForm *f = fenetre.get();
    // Live again: the voltmeter recognised, the sweep panel and "Lire" back.
    ASSERT_TRUE(Attend([f] { return f->graphe().voie(0).active && f->graphe().voie(0).nom == QStringLiteral("V"); }));
    EXPECT_FALSE(fenetre->PanelMemoire->isVisible());
    EXPECT_TRUE(fenetre->PanelBalayage->isVisible());
    EXPECT_TRUE(fenetre->LireBtn->isVisible());
    EXPECT_FALSE(fenetre->EffacerBtn->isVisible());
}

// The fall and wake-up pages have time bases of their own: a later display setup (a dialog
// closed, the options) must not put a regular one in their place.
TEST(FenetreMemoireBaseDeTemps, UnReglageUlterieurGardeLesTempsLus)
{
    struct Cas {
        const char *page;
        int points;
        const char *unite;
    };
    // Each case: the page's settings, the points expected, and the time unit that must survive.
    const Cas cas[] = {
        {"exercise = 2\nsamples = 20\n", 10, "s"},
        {"flags = 32\ninputs = 0\nsamples = 24\nrecognitions = 80 0 0 0\n", 24, "min"},
    };
    for (const Cas &c : cas) {
        // Each case builds its own scenario: the wake-up record, then a single page.
        SimulateurZelmo sim({QStringLiteral("--fast")}, QByteArray("[interface]\nmodel = graphic\n"
                                                                    "[wakeup]\nrecord = 3 14 30 0 1 0 24\n[page1]\n")
                                                          + c.page);
        ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
        DialoguesEnregistres dialogues;
        auto fenetre = FenetreSurSimulateur(sim, &dialogues);
        TVarnelMainForm *f = fenetre.get();
        ASSERT_TRUE(Attend([f, &c] { return f->moteur().etatAcq == eaTerminee && f->graphe().NbreAff == c.points; }))
            << c.page;
        const Tcourbe &temps = f->graphe().voie(voieTemps);
        // The times as read from memory, taken before any later setup.
        const std::vector<double> lus(temps.vecteurAff.begin(), temps.vecteurAff.begin() + c.points);
        f->AfficheReglage();
        // Queued work runs before checking.
        QCoreApplication::processEvents();
        // Both the displayed and the current time vectors must keep the times read.
        EXPECT_EQ(std::vector<double>(temps.vecteurAff.begin(), temps.vecteurAff.begin() + c.points), lus) << c.page;
        EXPECT_EQ(std::vector<double>(temps.vecteurCourant.begin(), temps.vecteurCourant.begin() + c.points), lus)
            << c.page;
        EXPECT_EQ(temps.nomUnite(), QString::fromLatin1(c.unite)) << c.page;
        EXPECT_TRUE(dialogues.erreurs.isEmpty()) << qPrintable(dialogues.erreurs.join('|'));
        f->close();
    }
}

} // namespace
