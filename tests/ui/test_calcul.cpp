// The calculated channel in the window against the emulated interface, driven as a user would:
// its box and dialog, the live read-out, the page recomputed when the expression changes, the
// export column, the set-up kept in the configuration files, channels that go away, and a line
// lost during an acquisition.
#include "OutilsUi.h"

#include "channels/PanneauVoies.h"
#include "channels/VoieCalcDlg.h"
#include "channels/VoieCalculee.h"
#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "model/FormatNombre.h"
#include "shell/Aide.h"
#include "shell/FenetreAide.h"
#include "shell/Grille.h"
#include "simulateur_zelmo.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

QString Nom(TVarnelMainForm &fenetre, int voie)
{
    return fenetre.graphe().voie(voie).nom;
}

// Opens the dialog with a click on the calculated channel's box; `saisie` acts on it while it
// is shown and must close it.
void Dialogue(TVarnelMainForm &fenetre, const std::function<void(TvoieCalcDlg &)> &saisie)
{
    bool vu = false;
    QTimer::singleShot(0, &fenetre, [&] {
        TvoieCalcDlg *d = fenetre.voieCalcDlg();
        vu = d && d->isVisible();
        if (!vu)
            return;
        saisie(*d);
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            d->reject();
        }
    });
    QTest::mouseClick(fenetre.PanelVoies->boite(voieCalculee), Qt::LeftButton);
    EXPECT_TRUE(vu) << "no dialog";
}

// Symbol and expression typed, then "Activer".
void Active(TVarnelMainForm &fenetre, const QString &expression, const QString &nom = QStringLiteral("P"))
{
    Dialogue(fenetre, [&](TvoieCalcDlg &d) {
        d.EditNom->setText(nom);
        d.ExpressionEdit->setText(expression);
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
}

void ChoisitDansLaListe(TvoieCalcDlg &d, int rang)
{
    QListWidgetItem *item = d.ListGrandeurs->item(rang);
    ASSERT_TRUE(item);
    QTest::mouseClick(d.ListGrandeurs->viewport(), Qt::LeftButton, {}, d.ListGrandeurs->visualItemRect(item).center());
}

using CalculFenetre = FenetreSurSimulateurTest;

} // namespace

TEST_F(CalculFenetre, LectureEnDirectDeLaGrandeurCalculee)
{
    QGroupBox *boite = fenetre->PanelVoies->boite(voieCalculee);
    ASSERT_TRUE(boite->isVisible());
    EXPECT_EQ(boite->title(), QStringLiteral("Calcul"));
    Dialogue(*fenetre, [&](TvoieCalcDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Grandeur calculée"));
        EXPECT_TRUE(d.Memo1->toPlainText().contains(QStringLiteral("aux bornes de 15.2 Ω et V2")));
        ASSERT_EQ(d.ListGrandeurs->count(), 2);
        EXPECT_EQ(d.ListGrandeurs->item(0)->text(), Nom(*fenetre, 0));
        EXPECT_EQ(d.ListGrandeurs->item(1)->text(), Nom(*fenetre, 1));
        d.EditNom->setText(QStringLiteral("P"));
        d.EditUnite->setText(QStringLiteral("W"));
        EXPECT_EQ(d.ExpressionLabel->text(), QStringLiteral("P="));
        EXPECT_EQ(d.AffichageGB->title(), QStringLiteral("Affichage (W)"));
        ChoisitDansLaListe(d, 0);
        QTest::keyClicks(d.ExpressionEdit, QStringLiteral("*2+"));
        ChoisitDansLaListe(d, 1);
        EXPECT_EQ(d.ExpressionEdit->text(), Nom(*fenetre, 0) + QStringLiteral("*2+") + Nom(*fenetre, 1));
        d.EditMini->setText(QStringLiteral("-50"));
        d.EditMaxi->setText(QStringLiteral("150"));
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    TvoieCalculee &calcul = fenetre->voieCalc();
    ASSERT_TRUE(calcul.active);
    EXPECT_TRUE(fenetre->voieCalcDlg()->modif);
    EXPECT_EQ(boite->title(), QStringLiteral("Calcul : P W"));
    EXPECT_EQ(fenetre->graphe().NbreCourbe, 3);

    // The read-out follows the readings: each value socket 0 is given comes out through the
    // expression, shown with the readings it was computed from. The values are set on the
    // emulator rather than sampled from its sine: the live readings come once a second on a
    // timer Qt aligns to the clock, so a 5 Hz sine would be read at one phase every time.
    const Tcourbe &v0 = fenetre->graphe().voie(0);
    const Tcourbe &v1 = fenetre->graphe().voie(1);
    QLabel *lecture = fenetre->PanelVoies->lecture(voieCalculee);
    for (const int brut : {300, 600, 900}) {
        ASSERT_TRUE(sim.changeEntrees(QStringLiteral("[socket0]\ninput = %1\n").arg(brut).toLatin1()));
        // Checked as soon as the new reading is shown: the value beside it is already its own.
        ASSERT_TRUE(Attend([&] { return v0.valeurAff == v0.ValeurReal(quint16(brut)); })) << brut;
        EXPECT_NEAR(calcul.valeurAff, 2 * v0.ValeurReal(quint16(brut)) + v1.ValeurReal(215), 1e-9) << brut;
        EXPECT_EQ(lecture->text(), calcul.AffVoltmetre()) << brut;
        EXPECT_FALSE(lecture->text().isEmpty()) << brut;
    }
    EXPECT_TRUE(dialogues.erreurs.isEmpty()) << qPrintable(dialogues.erreurs.join(u'|'));
}

TEST_F(CalculFenetre, PageRecalculeeQuandLExpressionChangeEtColonneExportee)
{
    Active(*fenetre, Nom(*fenetre, 0) + QStringLiteral("*2"));
    ASSERT_TRUE(fenetre->voieCalc().active);
    clique(fenetre->AcquisitionBtn);
    ASSERT_TRUE(acquisitionFinie());
    const int n = fenetre->graphe().NbreAff;
    ASSERT_GT(n, 10);
    const Tcourbe &v0 = fenetre->graphe().voie(0);
    const Tcourbe &calcul = fenetre->graphe().voie(voieCalculee);
    for (int j = 0; j < n; ++j)
        ASSERT_EQ(calcul.vecteurAff[j], 2 * v0.vecteurAff[j]) << j;

    // Already active: the page stays and follows the new expression.
    Active(*fenetre, Nom(*fenetre, 0) + QStringLiteral("*3+1"));
    EXPECT_FALSE(fenetre->voieCalcDlg()->modif);
    ASSERT_EQ(fenetre->graphe().NbreAff, n);
    for (int j = 0; j < n; ++j)
        ASSERT_DOUBLE_EQ(calcul.vecteurAff[j], 3 * v0.vecteurAff[j] + 1) << j;

    // "Copier": the calculated channel is the last column, brought back to the instants of
    // the first input like the others.
    QGuiApplication::clipboard()->clear();
    clique(fenetre->CopierBtn);
    const QStringList lignes = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), 3 + n + 1);
    EXPECT_EQ(lignes[0], QStringLiteral("t\t%1\t%2\tP").arg(Nom(*fenetre, 0), Nom(*fenetre, 1)));
    const double x = 6 * fenetre->moteur().programmation.CoeffInterp;
    for (int j : {0, 1, n / 2, n - 1}) {
        const QStringList champs = lignes[3 + j].split(u'\t');
        ASSERT_EQ(champs.size(), 5) << j;
        const double c = calcul.vecteurAff[j];
        const double attendu = j == 0 ? c : x * calcul.vecteurAff[j - 1] + (1 - x) * c;
        EXPECT_EQ(champs[3], ReelVersTexte(attendu)) << j;
    }
}

// Keyboard mode: the value typed takes part in the expression, the point records the value of
// the readings it is recorded with, and the table shows it in its own column.
TEST_F(CalculFenetre, ColonneDuTableauEnModeClavier)
{
    QTest::mouseClick(fenetre->ClavierBtn, Qt::LeftButton);
    ASSERT_EQ(fenetre->reglages().ModeAcquisition, maClavier);
    const QString clavier = fenetre->graphe().voie(voieX).nom;
    Active(*fenetre, Nom(*fenetre, 0) + QStringLiteral("*") + clavier);
    ASSERT_TRUE(fenetre->voieCalc().active);
    TModeleGrille *grille = fenetre->modeleGrille;
    ASSERT_EQ(grille->colonnes(), 4);
    EXPECT_TRUE(grille->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString().startsWith(QStringLiteral("P\n")));

    QLineEdit *valeur = fenetre->ClavierEdit;
    QTest::keyClicks(valeur, QStringLiteral("0.5"));
    QTest::keyClick(valeur, Qt::Key_Return);
    ASSERT_EQ(fenetre->graphe().NbreAff, 1);
    const double calcul = fenetre->graphe().voie(voieCalculee).vecteurAff[0];
    EXPECT_EQ(calcul, fenetre->graphe().voie(0).vecteurAff[0] * 0.5);
    EXPECT_EQ(grille->texte(0, 3), FormatReel(3, calcul));
}

TEST_F(CalculFenetre, ReglesDuDialogue)
{
    Dialogue(*fenetre, [&](TvoieCalcDlg &d) {
        EXPECT_FALSE(d.oldActive);
        // The symbol chosen in the list goes in at the caret, which then passes the star.
        d.ExpressionEdit->setText(QStringLiteral("*") + Nom(*fenetre, 1));
        d.ExpressionEdit->setCursorPosition(0);
        ChoisitDansLaListe(d, 0);
        EXPECT_EQ(d.ExpressionEdit->text(), Nom(*fenetre, 0) + QStringLiteral("*") + Nom(*fenetre, 1));
        EXPECT_EQ(d.ExpressionEdit->cursorPosition(), Nom(*fenetre, 0).size() + 1);

        d.EditNom->clear();
        TapeCaracteres(d.EditNom, QStringLiteral("P é-1#"));
        EXPECT_EQ(d.EditNom->text(), QStringLiteral("P1#"));

        // A comma for a decimal mark: two messages, and the dialog stays open.
        d.ExpressionEdit->setText(QStringLiteral("15,2*") + Nom(*fenetre, 0));
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(dialogues.erreurs.size(), 2);
        EXPECT_TRUE(dialogues.erreurs[0].startsWith(QStringLiteral("15,2*") + Nom(*fenetre, 0) + QStringLiteral(" : erreur de syntaxe")));
        EXPECT_EQ(dialogues.erreurs[1], QStringLiteral("Erreur de syntaxe"));

        // "Aide" opens the page of the calculated channel.
        QTest::mouseClick(d.HelpBtn, Qt::LeftButton);
        TFenetreAide *aide = TAide::de(fenetre.get()).fenetreAideOuverte();
        ASSERT_TRUE(aide);
        EXPECT_TRUE(aide->pageCourante().path().endsWith(QStringLiteral("voie-calculee.html")))
            << qPrintable(aide->pageCourante().toString());
        aide->close();

        d.ExpressionEdit->setText(Nom(*fenetre, 0));
        d.EditMini->setText(QStringLiteral("5"));
        d.EditMaxi->setText(QStringLiteral("5"));
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    TvoieCalculee &calcul = fenetre->voieCalc();
    ASSERT_TRUE(calcul.active);
    EXPECT_EQ(calcul.Mini, 5);
    EXPECT_EQ(calcul.Maxi, 6);

    // Escape is "Désactiver": a channel that was on goes off, and the page with it.
    Dialogue(*fenetre, [&](TvoieCalcDlg &d) {
        EXPECT_TRUE(d.oldActive);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(calcul.active);
    EXPECT_TRUE(fenetre->voieCalcDlg()->modif);
    EXPECT_EQ(fenetre->PanelVoies->boite(voieCalculee)->title(), QStringLiteral("Calcul"));

    // A bound that is not a number counts as 10.
    Dialogue(*fenetre, [&](TvoieCalcDlg &d) {
        d.EditMini->setText(QStringLiteral("abc"));
        d.EditMaxi->setText(QStringLiteral("20"));
        d.ExpressionEdit->setText(Nom(*fenetre, 0));
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(calcul.Mini, 10);
    EXPECT_EQ(calcul.Maxi, 20);
}

// A channel it reads renamed or gone: no box, no message, and back with the channel.
TEST_F(CalculFenetre, VoieLueQuiDisparait)
{
    Active(*fenetre, Nom(*fenetre, 0) + QStringLiteral("*") + Nom(*fenetre, 1));
    TvoieCalculee &calcul = fenetre->voieCalc();
    ASSERT_TRUE(calcul.active);
    const QString nom = Nom(*fenetre, 1);
    fenetre->graphe().voie(1).nom = QStringLiteral("T2");
    fenetre->AfficheReglage();
    EXPECT_FALSE(calcul.active);
    EXPECT_EQ(fenetre->graphe().NbreCourbe, 2);
    EXPECT_EQ(fenetre->PanelVoies->boite(voieCalculee)->title(), QStringLiteral("Calcul"));
    EXPECT_EQ(calcul.CalcValeur(), valeurAbsente);

    fenetre->graphe().voie(1).nom = nom;
    fenetre->AfficheReglage();
    EXPECT_TRUE(calcul.active);
    EXPECT_EQ(fenetre->graphe().NbreCourbe, 3);
    EXPECT_TRUE(dialogues.erreurs.isEmpty()) << qPrintable(dialogues.erreurs.join(u'|'));
}

// Saved with "Enregistrer config.", back with "Ouvrir config.", and at the next start once the
// interface has told which channels are there.
TEST_F(CalculFenetre, LaGrandeurCalculeeSuitLaConfiguration)
{
    QTemporaryDir dossier;
    const QString fichier = dossier.path() + QStringLiteral("/puissance.P2");
    const QString expression = Nom(*fenetre, 0) + QStringLiteral("*") + Nom(*fenetre, 1) + QStringLiteral("/15.2");
    Dialogue(*fenetre, [&](TvoieCalcDlg &d) {
        d.EditNom->setText(QStringLiteral("P"));
        d.EditUnite->setText(QStringLiteral("W"));
        d.EditSignif->setText(QStringLiteral("Puissance"));
        d.ExpressionEdit->setText(expression);
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    fenetre->choisitFichierP2 = [&](bool) { return fichier; };
    fenetre->montreVerificationConfig = [] {};
    fenetre->EnregistrerConfigItem->trigger();

    Dialogue(*fenetre, [](TvoieCalcDlg &d) { QTest::mouseClick(d.DesactiveBtn, Qt::LeftButton); });
    TvoieCalculee &calcul = fenetre->voieCalc();
    ASSERT_FALSE(calcul.active);
    calcul.Setexpression(QString());
    fenetre->OuvrirConfigItem->trigger();
    ASSERT_TRUE(Attend([&] { return calcul.active && fenetre->graphe().NbreCourbe == 3; }));
    EXPECT_EQ(calcul.expression(), expression);
    EXPECT_EQ(calcul.signif, QStringLiteral("Puissance"));
    EXPECT_EQ(fenetre->PanelVoies->boite(voieCalculee)->title(), QStringLiteral("Calcul : P W"));

    // Closing writes the last-run set-up, read at the next start before the interface is found.
    fenetre->close();
    fenetre.reset();
    fenetre = FenetreSurSimulateur(sim, &dialogues, true);
    TvoieCalculee &apres = fenetre->voieCalc();
    ASSERT_TRUE(Attend([&] { return apres.active; }));
    EXPECT_EQ(apres.expression(), expression);
    QLabel *lecture = fenetre->PanelVoies->lecture(voieCalculee);
    EXPECT_TRUE(Attend([&] { return !lecture->text().isEmpty(); }));
    EXPECT_TRUE(dialogues.erreurs.isEmpty()) << qPrintable(dialogues.erreurs.join(u'|'));
}

// The line goes during an acquisition, closed by the interface or gone with it: the points that
// came keep their calculated values.
class CalculLignePerdue : public ::testing::TestWithParam<bool>
{
protected:
    bool tuer() const { return GetParam(); }
};

TEST_P(CalculLignePerdue, LesPointsRecusGardentLeurCalcul)
{
    const QByteArray scenario = "[interface]\nmodel = graphic\n"
                                "[socket0]\nfamily = 0\nrecognition = 80\ninput = sine 512 300 5\n"
                                "[socket1]\nfamily = 0\nrecognition = 179\ninput = 215\n";
    // Two inputs, two bytes a sample: 40 bytes are 10 points.
    const QString faute = tuer() ? QStringLiteral("ZRESUL!:truncate=40") : QStringLiteral("ZRESUL!:hangup=40");
    SimulateurZelmo sim({QStringLiteral("--fast"), QStringLiteral("--fault"), faute}, scenario);
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    DialoguesEnregistres dialogues;
    auto fenetre = FenetreSurSimulateur(sim, &dialogues);
    ASSERT_TRUE(fenetre->moteur().lien.ZelmoPresent);
    QStringList statuts;
    QObject::connect(fenetre.get(), &TVarnelMainForm::statutChange, fenetre.get(),
                     [&](int panneau, const QString &texte) {
                         if (panneau == 2)
                             statuts << texte;
                     });
    Active(*fenetre, Nom(*fenetre, 0) + QStringLiteral("*2-") + Nom(*fenetre, 1));
    ASSERT_TRUE(fenetre->voieCalc().active);
    fenetre->AcquisitionBtn->trigger();
    if (tuer()) {
        ASSERT_TRUE(Attend([&] { return fenetre->graphe().NbreCourant >= 10; }));
        sim.tue();
    }
    ASSERT_TRUE(Attend([&] {
        return std::any_of(statuts.begin(), statuts.end(),
                           [](const QString &s) { return s.startsWith(QStringLiteral("Liaison perdue")); });
    }));
    const int n = fenetre->graphe().NbreAff;
    EXPECT_EQ(n, 10);
    const Tcourbe &calcul = fenetre->graphe().voie(voieCalculee);
    for (int j = 0; j < n; ++j)
        EXPECT_EQ(calcul.vecteurAff[j], 2 * fenetre->graphe().voie(0).vecteurAff[j] - fenetre->graphe().voie(1).vecteurAff[j]) << j;
    fenetre->close();
}

INSTANTIATE_TEST_SUITE_P(RaccrocheOuTue, CalculLignePerdue, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "Tue" : "Raccroche";
                         });
