// The acquisition-mode dialog and the mode strip under the graph.
#include "OutilsVoies.h"

#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "shell/ModeAcqDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class ModeDialogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fenetre = FenetreSansInterface(&dialogues);
        dlg = fenetre->modeAcqDlg();
    }
    void TearDown() override
    {
        dlg->reject();
        fenetre->graphe().CapsuleStimul = false;
    }
    void ouvre(const QList<QPair<int, QString>> &voies, TmodeAcquisition mode)
    {
        BrancheVoies(*fenetre, voies);
        fenetre->reglages().ModeAcquisition = mode;
        dlg->show();
    }
    QStringList pagesVisibles() const
    {
        QStringList pages;
        for (int i = 0; i < dlg->PageMode->count(); ++i)
            if (dlg->PageMode->isTabVisible(i))
                pages << dlg->PageMode->tabText(i);
        return pages;
    }
    void choisitPage(int mode) { dlg->PageMode->setCurrentWidget(dlg->page(mode)); }

    DialoguesEnregistres dialogues;
    std::unique_ptr<TVarnelMainForm> fenetre;
    TmodeAcqDlg *dlg = nullptr;
};

} // namespace

TEST_F(ModeDialogue, PagesOffertesSelonLeModeEtLesCapsules)
{
    ouvre({{0, QStringLiteral("V")}}, maTemps);
    EXPECT_EQ(pagesVisibles(), (QStringList{QStringLiteral("&Clavier"), QStringLiteral("&Temporel"),
                                            QStringLiteral("&Point par point")}));
    dlg->reject();

    fenetre->graphe().CapsuleStimul = true;
    ouvre({{0, QStringLiteral("V")}}, maTemps);
    EXPECT_EQ(pagesVisibles(), QStringList{QStringLiteral("&Temporel")});
    EXPECT_FALSE(dlg->SynchroGB->isVisible());
    dlg->reject();
    fenetre->graphe().CapsuleStimul = false;

    ouvre({{0, QStringLiteral("x")}}, maFourchette);
    EXPECT_EQ(pagesVisibles(), QStringList{QStringLiteral("&Fotrak")});
    EXPECT_EQ(dlg->PageMode->currentWidget(), dlg->page(3));
}

TEST_F(ModeDialogue, DeclenchementSurSeuil)
{
    ouvre({{0, QStringLiteral("V")}, {1, QStringLiteral("U")}}, maTemps);
    fenetre->graphe().voie(0).setNomUnite(QStringLiteral("V"));
    ASSERT_FALSE(dlg->SeuilGB->isVisible());
    dlg->SynchroRG->button(1)->click();
    EXPECT_EQ(fenetre->reglages().ModeSynchro, msSeuil);
    EXPECT_TRUE(dlg->SeuilGB->isVisible());
    EXPECT_TRUE(dlg->VoieSeuilGB->isVisible());
    EXPECT_TRUE(dlg->NoteSeuil->isVisible());
    EXPECT_TRUE(dlg->SeuilLabel->text().endsWith(QStringLiteral("V")));
    dlg->SeuilScroll->setValue(100);
    dlg->RazSeuilBtn->click();
    EXPECT_EQ(dlg->SeuilScroll->value(), 512);
    // The middle of a -5..5 range.
    EXPECT_TRUE(dlg->SeuilLabel->text().startsWith(QStringLiteral("0"))) << qPrintable(dlg->SeuilLabel->text());

    dlg->SynchroRG->button(2)->click();
    EXPECT_FALSE(dlg->SeuilGB->isVisible());
    EXPECT_FALSE(dlg->NoteSeuil->isVisible());
}

TEST_F(ModeDialogue, OKSurPointParPointPrendLaVoieChoisieEnAbscisse)
{
    ouvre({{0, QStringLiteral("A")}, {1, QStringLiteral("B")}, {2, QStringLiteral("C")}}, maTemps);
    choisitPage(2);
    dlg->AbscisseCB->setCurrentIndex(2);
    dlg->OKBtn->click();
    EXPECT_EQ(fenetre->reglages().ModeAcquisition, maPoint);
    EXPECT_TRUE(dlg->modif);
    EXPECT_EQ(fenetre->graphe().voieAbscisse, 2);
    EXPECT_FALSE(fenetre->graphe().traceLigne);
    EXPECT_TRUE(fenetre->graphe().traceMotif);
}

TEST_F(ModeDialogue, BornesDeLaVariableClavier)
{
    const struct { const char *mini, *maxi; double attenduMini, attenduMaxi; } cas[] = {
        {"abc", "5", 0, 5}, {"8", "2", 2, 8}, {"1", "xyz", 1, 5}, {"-2,5", "3k", -2.5, 3000},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.mini);
        ouvre({{0, QStringLiteral("V")}}, maClavier);
        dlg->MiniEdit->setText(QString::fromUtf8(c.mini));
        dlg->MaxiEdit->setText(QString::fromUtf8(c.maxi));
        dlg->NomEdit->setText(QStringLiteral("h"));
        dlg->OKBtn->click();
        const Tcourbe &x = fenetre->graphe().voie(voieX);
        EXPECT_EQ(x.Mini, c.attenduMini);
        EXPECT_EQ(x.Maxi, c.attenduMaxi);
        EXPECT_EQ(x.nom, QStringLiteral("h"));
        EXPECT_TRUE(x.active);
        EXPECT_FALSE(dlg->modif);
    }
}

TEST_F(ModeDialogue, VoieDeSynchronisationInactiveRemplacee)
{
    ouvre({{1, QStringLiteral("B")}, {3, QStringLiteral("D")}}, maTemps);
    dlg->VoieSeuilRG->button(2)->setChecked(true);
    dlg->OKBtn->click();
    EXPECT_EQ(fenetre->reglages().VoieSeuil, 1);
}

TEST_F(ModeDialogue, LimiteDeFrequenceIllisibleSignaleeEtFermeQuandMeme)
{
    ouvre({{0, QStringLiteral("V")}}, maTemps);
    fenetre->graphe().voieAbscisse = 0;
    dlg->FreqMinEdit->setText(QStringLiteral("un"));
    dlg->OKBtn->click();
    EXPECT_EQ(dialogues.erreurs.size(), 1);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(fenetre->graphe().voieAbscisse, 0); // the steps after the failed one are not applied
}

TEST_F(ModeDialogue, BoutonsDuBandeauDeModes)
{
    BrancheVoies(*fenetre, {{0, QStringLiteral("A")}, {2, QStringLiteral("C")}});
    fenetre->reglages().ModeAcquisition = maPoint;
    fenetre->graphe().voieAbscisse = 2;
    fenetre->AfficheReglage();
    fenetre->graphe().NbreAff = 5;

    // Already there: nothing happens.
    fenetre->VoieBtn[2]->click();
    EXPECT_EQ(fenetre->graphe().NbreAff, 5);
    // Another channel as abscissa keeps the data.
    fenetre->VoieBtn[0]->click();
    EXPECT_EQ(fenetre->graphe().voieAbscisse, 0);
    EXPECT_EQ(fenetre->graphe().NbreAff, 5);
    // "Temps" from point by point discards them; "Point" from time likewise.
    fenetre->TempsBtn->click();
    EXPECT_EQ(fenetre->reglages().ModeAcquisition, maTemps);
    EXPECT_EQ(fenetre->graphe().voieAbscisse, voieTemps);
    EXPECT_EQ(fenetre->graphe().NbreAff, 0);
    fenetre->graphe().NbreAff = 5;
    fenetre->PointBtn->click();
    EXPECT_EQ(fenetre->reglages().ModeAcquisition, maPoint);
    EXPECT_EQ(fenetre->graphe().NbreAff, 0);
    fenetre->graphe().NbreAff = 5;
    fenetre->VoieBtn[2]->click();
    EXPECT_EQ(fenetre->graphe().NbreAff, 5);
}

// What each special capsule, plugged into the emulated interface, leaves the user to choose:
// the mode strip's buttons and the pages of the mode dialog opened by "Mode".
struct CasCapsuleMode {
    const char *nom;
    QByteArray socket0; // the capsule on socket 0
    TmodeAcquisition mode;
    bool bandeau; // "Temps" and "Clavier" offered under the graph
    QStringList pages;
};

void PrintTo(const CasCapsuleMode &c, std::ostream *os)
{
    *os << c.nom;
}

class ModeSelonCapsule : public ::testing::TestWithParam<CasCapsuleMode> {};

TEST_P(ModeSelonCapsule, BandeauEtPagesDuDialogue)
{
    const CasCapsuleMode &c = GetParam();
    FenetreSurScenario s("[interface]\nmodel = graphic\n[socket0]\n" + c.socket0);
    ASSERT_TRUE(s.demarre());
    TVarnelMainForm &w = *s.fenetre;
    EXPECT_EQ(w.reglages().ModeAcquisition, c.mode);
    // The strip's own rule (the strip itself is shown by the recognition).
    EXPECT_EQ(w.TempsBtn->isVisibleTo(w.PanelMode), c.bandeau);
    EXPECT_EQ(w.ClavierBtn->isVisibleTo(w.PanelMode), c.bandeau);
    EXPECT_FALSE(w.PointBtn->isVisibleTo(w.PanelMode)); // one channel only

    QStringList pages;
    Pendant<TmodeAcqDlg>([&](TmodeAcqDlg &d) {
        for (int i = 0; i < d.PageMode->count(); ++i)
            if (d.PageMode->isTabVisible(i))
                pages << d.PageMode->tabText(i);
        EXPECT_EQ(d.PageMode->currentWidget(), d.page(c.mode));
        d.OKBtn->click();
    });
    s.clique(w.ModeBtn);
    pages.sort();
    QStringList attendues = c.pages;
    attendues.sort();
    EXPECT_EQ(pages, attendues);
    EXPECT_EQ(w.reglages().ModeAcquisition, c.mode) << "OK on the page shown keeps the mode";
}

INSTANTIATE_TEST_SUITE_P(
    Capsules, ModeSelonCapsule,
    ::testing::Values(
        CasCapsuleMode{"Fourchette", "family = 0\nrecognition = 220\n", maFourchette, false, {QStringLiteral("&Fotrak")}},
        CasCapsuleMode{"Radar", "family = 0\nrecognition = 85\n", maRadar, false,
                       {QStringLiteral("&Clavier"), QStringLiteral("&Temporel"), QStringLiteral("&Point par point"),
                        QStringLiteral("Radar")}},
        CasCapsuleMode{"Cardiaque", "family = 0\nrecognition = 127\n", maCardiaque, false,
                       {QStringLiteral("&Temporel"), QStringLiteral("&Point par point"), QStringLiteral("Cardiaque")}},
        CasCapsuleMode{"Stimulation", "family = 1\nrecognition = 80\n", maTemps, true, {QStringLiteral("&Temporel")}},
        CasCapsuleMode{"Synchro", "family = 0\nrecognition = 30\nfrequency = 20\n", maTemps, true,
                       {QStringLiteral("&Clavier"), QStringLiteral("&Temporel"), QStringLiteral("&Point par point"),
                        QStringLiteral("&Longue durée")}}),
    [](const ::testing::TestParamInfo<CasCapsuleMode> &info) { return std::string(info.param.nom); });
