// Interactive calibration and zero of a channel, in the window against the emulated interface
// whose inputs the test sets while it runs: buffer solutions, short circuits, readings that
// stop coming, and what a configuration file and a restart keep.
#include "OutilsVoies.h"

#include "channels/EtalonneInterDlg.h"
#include "channels/ZelmoVarnelDlg.h"
#include "channels/ZeroDlg.h"
#include "link/Reglages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Etalonnage = VoiesTest;

// Opens the channel's settings, then its calibration, and runs `etalonne` in it; the settings
// close with OK afterwards.
void Etalonne(TVarnelMainForm &fenetre, int v, const std::function<void(TEtalonneInterDlg &)> &etalonne)
{
    // The settings handler is armed before the click on the channel's box that opens the settings,
    // and the calibration handler is armed inside it before EtalonneBtn is clicked, so each is in
    // place when its dialog comes up. OK is clicked only after `etalonne` has finished, so the
    // settings keep whatever the calibration did.
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        Pendant<TEtalonneInterDlg>(etalonne);
        d.EtalonneBtn->click();
        d.OKBtn->click();
    });
    QTest::mouseClick(fenetre.PanelVoies->boite(v), Qt::LeftButton);
}

// setText from UTF-8 keeps accented text such as "acidité" intact and puts the whole string in at
// once, with no key presses, so Return or a button click still decides when the dialog reads the
// field.
void Saisit(QLineEdit *champ, const char *texte)
{
    champ->setText(QString::fromUtf8(texte));
}

// Two buffers: pH 4 at raw 300 and pH 7 at raw 520, which gives a slope of 3/220 pH per raw step
// that every later check follows.
TEST_F(Etalonnage, PHEnDeuxTamponsPuisLaVoieSuitLaDroite)
{
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        Pendant<TEtalonneInterDlg>([&](TEtalonneInterDlg &e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("pH"));
            EXPECT_EQ(e.EditSignif->text(), QStringLiteral("pH"));
            // The two value fields start from the capsule's range 0 to 14, the same range the
            // channel is still expected to keep in the tests where calibration fails.
            EXPECT_EQ(e.EditInteractif1->text(), QStringLiteral("0"));
            EXPECT_EQ(e.EditInteractif2->text(), QStringLiteral("14"));
            EXPECT_EQ(e.focusWidget(), e.EditInteractif1);
            EXPECT_FALSE(e.Point2->isVisible());
            // Buffer pH 4 at raw 300, validated with Enter; its reading stays while the second
            // buffer is read.
            ASSERT_TRUE(Attend([&] { return e.GaugeInter1->value() == 300; }));
            // "4,00" is written with a decimal comma and is still read as 4, and Return on the
            // first field validates point 1, which hides Point1 and shows Point2.
            Saisit(e.EditInteractif1, "4,00");
            QTest::keyClick(e.EditInteractif1, Qt::Key_Return);
            EXPECT_FALSE(e.Point1->isVisible());
            EXPECT_TRUE(e.Point2->isVisible());
            // The emulated input moves to 520 only after the first point is validated, so the
            // first gauge still shows 300 and the second one follows 520.
            entree(0, 520);
            ASSERT_TRUE(Attend([&] { return e.GaugeInter2->value() == 520; }));
            EXPECT_EQ(e.GaugeInter1->value(), 300);
            // The meaning typed here does not stay: after the settings' OK the channel is checked
            // to read "pH" again.
            Saisit(e.EditSignif, "acidité");
            Saisit(e.EditInteractif2, "7");
            QTest::keyClick(e.EditInteractif2, Qt::Key_Return);
        });
        // Once the calibration is validated, the same button offers to go back to direct
        // measurement, and modif marks the settings as changed.
        d.EtalonneBtn->click();
        EXPECT_EQ(d.EtalonneBtn->text(), QStringLiteral("Mesure directe"));
        EXPECT_TRUE(d.modif);
        // The live reading of the second buffer is now 7.
        EXPECT_TRUE(Attend([&] { return d.LabelValeur->text() == voie(0).NomValeurUnite(7); }))
            << qPrintable(d.LabelValeur->text());
        d.OKBtn->click();
    });
    cliqueVoie(0);

    const Tcourbe &ph = voie(0);
    EXPECT_TRUE(ph.EtalonnageFait);
    // Slope 3/220: from -0.0909 at raw 0 to 13.87 at raw 1024.
    EXPECT_NEAR(ph.Mini, 7 - 520 * 3.0 / 220, 1e-12);
    EXPECT_NEAR(ph.Maxi, 7 + (1024 - 520) * 3.0 / 220, 1e-12);
    // Traced: ValeurReal(300) = Mini + 300 × 3/220 = -0.0909 + 4.0909 = 4, and 520 gives -0.0909 +
    // 7.0909 = 7.
    EXPECT_NEAR(ph.ValeurReal(300), 4, 1e-12);
    EXPECT_NEAR(ph.ValeurReal(520), 7, 1e-12);
    EXPECT_EQ(ph.signif, QStringLiteral("pH")); // OK gives the channel its capsule's meaning back
    EXPECT_TRUE(dialogues.erreurs.isEmpty()) << qPrintable(dialogues.erreurs.join(u'|'));
    // The test checks only that ZASC is among the commands the emulator received during the
    // calibration.
    EXPECT_TRUE(sim.commandesRecues().contains("ZASC"));

    // Back in the first buffer, the window's read-out shows 4.
    entree(0, 300);
    // Moving the input back to 300 must bring the main window's read-out to the first buffer's
    // value, through the new line.
    EXPECT_TRUE(Attend([&] { return std::abs(voie(0).valeurAff - 4) < 1e-9; }));
}

// Each row is one calibration attempt on a channel. It gives the raw reading and the text typed
// for each point, and the expected refusal message or the calibrated values.
struct CasEtalonnage {
    int voie;
    int brut1;
    const char *valeur1;
    int brut2;             // -1: "Linéaire en tension"
    const char *valeur2;
    const char *refus;     // the message, or nullptr when the channel is calibrated
    double y1, y2;         // calibrated: what the channel reads at brut1 and brut2 (or its zero)
};

// Lets SCOPED_TRACE print a row as, for example, "0 500=4 532=7". A one-point row prints "-1="
// because its valeur2 is null.
void PrintTo(const CasEtalonnage &c, std::ostream *os)
{
    *os << c.voie << " " << c.brut1 << "=" << c.valeur1 << " " << c.brut2 << "=" << (c.valeur2 ? c.valeur2 : "");
}

TEST_F(Etalonnage, PointsAcceptesOuRefuses)
{
    // Raw 532 refused but 533 accepted for pH 4 at 500 means points 32 raw steps apart are refused
    // as imprecise and 33 steps are enough. The voltmeter's one-point rows set their zero at raw
    // 512, so 530 is only 18 steps from it and is refused, and a value of 0 at 900 equals the
    // zero's value and is refused.
    const CasEtalonnage cas[] = {
        {0, 500, "4", 532, "7", "Etalonnage imprécis", 0, 0},
        {0, 500, "4", 533, "7", nullptr, 4, 7},
        {0, 300, "4,5", 520, "7", nullptr, 4.5, 7},
        // Second buffer first.
        {0, 520, "7", 300, "4", nullptr, 7, 4},
        {0, 300, "abc", 520, "7", "Points d'étalonnage non définis", 0, 0},
        {0, 300, "4", 520, "1e999", "Points d'étalonnage non définis", 0, 0},
        {0, 300, "4", 520, "", "Points d'étalonnage non définis", 0, 0},
        {0, 300, "4", 520, "4", "Etalonnage impossible : les deux points ont la même valeur", 0, 0},
        {0, 300, "7", 520, "4", "Etalonnage impossible : la valeur doit croître avec la mesure", 0, 0},
        {0, 300, "-1e308", 520, "1e308", "Etalonnage impossible : valeurs trop grandes ou trop petites", 0, 0},
        // One point: the zero is at mid-scale for the voltmeter, at raw 0 for the pH-metre.
        {1, 900, "1.5", -1, nullptr, nullptr, 1.5, 0},
        {0, 300, "4", -1, nullptr, nullptr, 4, 0},
        {1, 530, "0.1", -1, nullptr, "Etalonnage imprécis", 0, 0},
        {1, 900, "0", -1, nullptr, "Etalonnage impossible : les deux points ont la même valeur", 0, 0},
    };
    // The preference is turned on for every row, the pH rows included.
    fenetre->prefs.CapteurVolt = true;
    for (const CasEtalonnage &c : cas) {
        SCOPED_TRACE(::testing::PrintToString(c));
        // Every row starts from the capsule's own range with no calibration done. A refused row
        // can then be checked against Valeur0 and valeur1024, and no row inherits the line drawn
        // by the row before it.
        Tcourbe &v = voie(c.voie);
        const Tcapsule &capsule = TableCapsules()[v.indexCapsule];
        v.setMinMax(capsule.Valeur0, capsule.valeur1024);
        v.EtalonnageFait = false;
        // Errors are cleared so that a refused row's list holds only that row's message.
        dialogues.erreurs.clear();
        bool resteOuvert = false;
        Etalonne(*fenetre, c.voie, [&](TEtalonneInterDlg &e) {
            entree(c.voie, c.brut1);
            ASSERT_TRUE(Attend([&] { return e.GaugeInter1->value() == c.brut1; }));
            Saisit(e.EditInteractif1, c.valeur1);
            // A one-point row validates with Point2Manuel right after typing the first value. A
            // two-point row validates point 1 with Point1, moves the input, waits for the second
            // gauge and only then validates Point2.
            if (c.brut2 < 0) {
                e.Point2Manuel->click();
            } else {
                e.Point1->click();
                entree(c.voie, c.brut2);
                ASSERT_TRUE(Attend([&] { return e.GaugeInter2->value() == c.brut2; }));
                Saisit(e.EditInteractif2, c.valeur2);
                e.Point2->click();
            }
            // A refused calibration leaves the dialog open. Cancel closes it here so that the
            // settings handler can go on to its OK.
            resteOuvert = e.isVisible();
            if (resteOuvert)
                e.CancelBtn->click();
        });
        // A refusal must give exactly one message, keep the dialog open and leave both the flag
        // and the capsule's range untouched.
        if (c.refus) {
            EXPECT_EQ(dialogues.erreurs, QStringList{QString::fromUtf8(c.refus)});
            EXPECT_TRUE(resteOuvert);
            EXPECT_FALSE(v.EtalonnageFait);
            EXPECT_EQ(v.Mini, capsule.Valeur0);
            EXPECT_EQ(v.Maxi, capsule.valeur1024);
            continue;
        }
        EXPECT_TRUE(dialogues.erreurs.isEmpty()) << qPrintable(dialogues.erreurs.join(u'|'));
        EXPECT_TRUE(v.EtalonnageFait);
        EXPECT_LT(v.Mini, v.Maxi);
        EXPECT_NEAR(v.ValeurReal(quint16(c.brut1)), c.y1, 1e-12);
        // The one-point case's second value is read at the zero: raw 512 on the voltmeter and raw
        // 0 on the pH channel. For example, row {1, 900, "1.5"} expects ValeurReal(900) = 1.5 and
        // ValeurReal(512) = 0.
        const int zero = c.voie == 1 ? 512 : 0;
        EXPECT_NEAR(v.ValeurReal(quint16(c.brut2 < 0 ? zero : c.brut2)), c.y2, 1e-12);
    }
}

// With offset -8, the calibration works on corrected readings: raw 900 still reads 1.5, and raw
// 520 corrects to 512, the mid-scale zero, so it reads 0.
TEST_F(Etalonnage, UneVoieMiseAZeroSEtalonneSurSesMesuresCorrigees)
{
    fenetre->prefs.CapteurVolt = true;
    voie(1).offset = -8;
    Etalonne(*fenetre, 1, [&](TEtalonneInterDlg &e) {
        entree(1, 900);
        ASSERT_TRUE(Attend([&] { return e.GaugeInter1->value() == 900; }));
        Saisit(e.EditInteractif1, "1.5");
        e.Point2Manuel->click();
    });
    EXPECT_NEAR(voie(1).ValeurReal(900), 1.5, 1e-12);
    EXPECT_NEAR(voie(1).ValeurReal(520), 0, 1e-12);
}

// The "no" pass runs first, so the calibration is still there for the "yes" pass. After "yes" the
// range goes back to 0 to 14 and the unit to V, and the unit is checked once more after the loop.
TEST_F(Etalonnage, SupprimerLEtalonnageRendLaGammeEtLUniteV)
{
    voie(0).setMinMax(-0.0909, 13.87);
    voie(0).EtalonnageFait = true;
    for (const bool oui : {false, true}) {
        SCOPED_TRACE(oui);
        dialogues.reponse = oui;
        dialogues.questions.clear();
        Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
            // A calibrated channel shows "Mesure directe", and clicking it asks "Suppression de
            // l'étalonnage" instead of opening the calibration.
            ASSERT_EQ(d.EtalonneBtn->text(), QStringLiteral("Mesure directe"));
            d.EtalonneBtn->click();
            EXPECT_EQ(d.modif, oui);
            EXPECT_EQ(d.EditUnite->text(), oui ? QStringLiteral("V") : QString());
            EXPECT_EQ(d.EtalonneBtn->text(), oui ? QStringLiteral("Etalonnage interactif") : QStringLiteral("Mesure directe"));
            d.OKBtn->click();
        });
        cliqueVoie(0);
        EXPECT_EQ(dialogues.questions, QStringList{QStringLiteral("Suppression de l'étalonnage")});
        EXPECT_EQ(voie(0).EtalonnageFait, !oui);
        EXPECT_EQ(voie(0).Maxi, oui ? 14 : 13.87);
    }
    EXPECT_EQ(voie(0).nomUnite(), QStringLiteral("V"));
}

// Each pass first runs a full acquisition page, then opens the calibration. Cancel must leave the
// points on the graph, and a completed one-point calibration must clear them.
TEST_F(Etalonnage, SeulUnEtalonnageFaitEffaceLesPointsAcquis)
{
    for (const bool etalonne : {false, true}) {
        SCOPED_TRACE(etalonne);
        ASSERT_TRUE(Attend([&] { return fenetre->ToolBar1->widgetForAction(fenetre->AcquisitionBtn)->isEnabled(); }));
        QTest::mouseClick(fenetre->ToolBar1->widgetForAction(fenetre->AcquisitionBtn), Qt::LeftButton);
        ASSERT_TRUE(Attend([&] { return fenetre->graphe().NbreAff == fenetre->graphe().NbreInter; }));
        // The flag is reset so that the button opens the calibration dialog rather than asking to
        // remove a calibration.
        voie(0).EtalonnageFait = false;
        Etalonne(*fenetre, 0, [&](TEtalonneInterDlg &e) {
            if (!etalonne) {
                e.CancelBtn->click();
                return;
            }
            ASSERT_TRUE(Attend([&] { return e.GaugeInter1->value() == 300; }));
            Saisit(e.EditInteractif1, "4");
            e.Point2Manuel->click();
        });
        EXPECT_EQ(voie(0).EtalonnageFait, etalonne);
        EXPECT_EQ(fenetre->graphe().NbreAff == 0, etalonne);
    }
}

// ---- Zero

TEST_F(Etalonnage, ZeroDUnVoltmetreEnCourtCircuitPuisZeroConstructeur)
{
    // Each pass runs the same zero first in ASCII mode, then in binary mode on the link.
    fenetre->prefs.ZeroCapsule = true;
    for (const bool binaire : {false, true}) {
        SCOPED_TRACE(binaire);
        if (binaire)
            fenetre->moteur().lien.SetBinaire();
        else
            fenetre->moteur().lien.ForceAscii();
        // +-2 V short-circuited, reading 520 instead of 512.
        Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
            // On a voltmeter the zero dialog opens on the short-circuit page. Its ZeroBtn sets
            // offset 512 - 520 = -8 at once, before the settings' OK, and the live label then
            // reads 0.
            Pendant<TZeroDlg>([&](TZeroDlg &z) {
                EXPECT_EQ(z.windowTitle(), QStringLiteral("Zéro"));
                EXPECT_EQ(z.PageControl->currentWidget(), z.MemoV);
                EXPECT_EQ(z.MemoV->toPlainText(), QStringLiteral("Mettre l'entrée à zéro : court-circuit\n\n"
                                                                 "puis cliquer sur le bouton \"Faire le zéro\""));
                z.ZeroBtn->click();
            });
            d.ZeroBtn->click();
            EXPECT_EQ(voie(1).offset, -8);
            EXPECT_TRUE(Attend([&] { return d.LabelValeur->text() == voie(1).NomValeurUnite(0); }));
            // A second opening takes BitBtn2, which brings the offset back to 0 once the settings
            // close with OK.
            Pendant<TZeroDlg>([&](TZeroDlg &z) { z.BitBtn2->click(); });
            d.ZeroBtn->click();
            d.OKBtn->click();
        });
        cliqueVoie(1);
        EXPECT_EQ(voie(1).offset, 0);
        // Traced: with offset 0, raw 520 is 8 steps above mid-scale, and 8 × 4 V / 1024 = 0.03125
        // V on the ±2 V range.
        EXPECT_DOUBLE_EQ(voie(1).ValeurReal(520), 0.03125);
    }
    EXPECT_TRUE(dialogues.erreurs.isEmpty()) << qPrintable(dialogues.erreurs.join(u'|'));
}

// The page depends on the unit: A on page 0, V on page 1, °C on page 2. A range that excludes 0 is
// refused, and the offset is set to 3 first so that a refusal shows as the offset left unchanged.
TEST_F(Etalonnage, PageDuZeroSelonLUniteEtGammeSansZero)
{
    struct Cas {
        const char *unite;
        double mini, maxi;
        int page;
        const char *refus;
    };
    const Cas cas[] = {
        {"A", -0.5, 0.5, 0, nullptr},
        {"V", -2, 2, 1, nullptr},
        {"°C", 0, 100, 2, nullptr},
        // A sound level meter from 40 to 120 dB cannot read 0.
        {"dB", 40, 120, 2, "Réglage du zéro impossible : 0 est hors de la gamme de la capsule"},
    };
    fenetre->prefs.ZeroCapsule = true;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.unite);
        Tcourbe &v = voie(1);
        v.setNomUnite(QString::fromUtf8(c.unite));
        v.setMinMax(c.mini, c.maxi);
        v.offset = 3;
        dialogues.erreurs.clear();
        Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
            Pendant<TZeroDlg>([&](TZeroDlg &z) {
                EXPECT_EQ(z.PageControl->currentIndex(), c.page);
                z.ZeroBtn->click();
                // After a refusal the dialog is still up, so BitBtn1 closes it.
                if (z.isVisible())
                    z.BitBtn1->click();
            });
            d.ZeroBtn->click();
            // The settings close with Cancel, yet every accepted row expects raw 520 to read 0, so
            // the zero does not wait for the settings' OK.
            d.CancelBtn->click();
        });
        cliqueVoie(1);
        if (c.refus) {
            EXPECT_EQ(dialogues.erreurs, QStringList{QString::fromUtf8(c.refus)});
            EXPECT_EQ(v.offset, 3);
        } else {
            // The tolerance is half a raw step of the range, for example 4/2048 ≈ 0.002 V for ±2
            // V.
            EXPECT_NEAR(v.ValeurReal(520), 0, (c.maxi - c.mini) / 2048);
        }
    }
}

// ---- What a configuration file and a restart keep

TEST_F(Etalonnage, EtalonnageEtZeroSurviventAUnEnregistrementEtAUnRedemarrage)
{
    // The name and unit are typed before the calibration is opened, and the settings then close
    // with OK, so all of them go into the saved configuration together.
    fenetre->prefs.CapteurVolt = true;
    fenetre->prefs.ZeroCapsule = true;
    // A force sensor F in N on the voltmeter: 1.5 N at raw 900, 0 at mid-scale.
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        Pendant<TEtalonneInterDlg>([&](TEtalonneInterDlg &e) {
            entree(1, 900);
            ASSERT_TRUE(Attend([&] { return e.GaugeInter1->value() == 900; }));
            Saisit(e.EditInteractif1, "1.5");
            e.Point2Manuel->click();
        });
        Saisit(d.EditNom, "F");
        Saisit(d.EditUnite, "N");
        d.EtalonneBtn->click();
        d.OKBtn->click();
    });
    cliqueVoie(1);
    // The pressure sensor's zero, at 520.
    entree(2, 520);
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        Pendant<TZeroDlg>([&](TZeroDlg &z) { z.ZeroBtn->click(); });
        d.ZeroBtn->click();
        d.OKBtn->click();
    });
    cliqueVoie(2);
    ASSERT_TRUE(voie(1).EtalonnageFait);
    ASSERT_EQ(voie(2).offset, -8);
    // The range is kept before saving, so the reloaded line can be compared with the one the
    // calibration made.
    const double mini = voie(1).Mini;
    const double maxi = voie(1).Maxi;

    // The temporary directory and the saved configuration file are removed at the end of the test.
    // ASSERT_NO_FATAL_FAILURE stops the test here if the save or the restart fails inside the
    // helper.
    QTemporaryDir dossier;
    ASSERT_NO_FATAL_FAILURE(redemarreAvec(dossier.filePath(QStringLiteral("force.P2"))));
    const Tcourbe &force = voie(1);
    EXPECT_TRUE(force.EtalonnageFait);
    EXPECT_NEAR(force.Mini, mini, 1e-12);
    EXPECT_NEAR(force.Maxi, maxi, 1e-12);
    EXPECT_NEAR(force.ValeurReal(900), 1.5, 1e-9);
    EXPECT_EQ(force.nom, QStringLiteral("F"));
    EXPECT_EQ(force.nomUnite(), QStringLiteral("N"));
    EXPECT_EQ(voie(2).offset, -8);
    EXPECT_TRUE(fenetre->prefs.CapteurVolt);
    // After the restart the button still says "Mesure directe", so the window knows the channel is
    // calibrated. Cancel leaves it as it is.
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        EXPECT_EQ(d.EtalonneBtn->text(), QStringLiteral("Mesure directe"));
        d.CancelBtn->click();
    });
    cliqueVoie(1);
}

// ---- A reading that never comes

enum class Perte { Silence, Tue, Raccroche };

// A fixture of its own, since each case builds its own emulator whose arguments decide how the
// readings stop.
class MesureAbsente : public ::testing::TestWithParam<Perte>
{
};

TEST_P(MesureAbsente, LeDialogueLeDitSeFermeEtLaVoieGardeSaGamme)
{
    const Perte perte = GetParam();
    // Silence and Raccroche add a fault to the emulator's arguments. Tue adds none and kills the
    // emulator once the first gauge has read 300.
    QStringList arguments{QStringLiteral("--fast")};
    if (perte == Perte::Silence)
        arguments << QStringLiteral("--fault") << QStringLiteral("ZEA:silent");
    if (perte == Perte::Raccroche)
        arguments << QStringLiteral("--fault") << QStringLiteral("ZEA#3:hangup=1");
    SimulateurZelmo sim(arguments, scenarioVoies);
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    DialoguesEnregistres dialogues;
    auto fenetre = FenetreSurSimulateur(sim, &dialogues);
    // The channel count is checked before the pH channel is taken from the graph, so a window that
    // did not detect the interface fails here.
    ASSERT_EQ(fenetre->moteur().NbreVoie, 4);
    fenetre->prefs.ZeroCapsule = true;
    const Tcourbe &ph = fenetre->graphe().voie(0);
    const QString nonDefinis = QStringLiteral("Points d'étalonnage non définis");

    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        Pendant<TEtalonneInterDlg>([&](TEtalonneInterDlg &e) {
            if (perte == Perte::Tue) {
                ASSERT_TRUE(Attend([&] { return e.GaugeInter1->value() == 300; }));
                sim.tue();
            }
            // The gauge falls back to 0 once the error is shown.
            ASSERT_TRUE(Attend([&] { return dialogues.erreurs.contains(nonDefinis); }));
            EXPECT_EQ(e.GaugeInter1->value(), 0);
            // Said once, not at every reading that does not come.
            Attend([] { return false; }, 1500);
            EXPECT_EQ(dialogues.erreurs, QStringList{nonDefinis});
            // Without a reading there is nothing to calibrate with.
            Saisit(e.EditInteractif1, "4");
            // A one-point calibration without a reading adds the same message a second time and
            // keeps the dialog open.
            e.Point2Manuel->click();
            EXPECT_EQ(dialogues.erreurs, (QStringList{nonDefinis, nonDefinis}));
            EXPECT_TRUE(e.isVisible());
            e.CancelBtn->click();
        });
        d.EtalonneBtn->click();
        EXPECT_TRUE(Attend([&] { return d.LabelValeur->text().contains(QStringLiteral("pas de mesure")); }));
        // Nor is there a zero.
        dialogues.erreurs.clear();
        // The zero is refused too. The dialog stays up, BitBtn1 closes it, and the message comes
        // after the zero dialog has closed.
        Pendant<TZeroDlg>([&](TZeroDlg &z) {
            z.ZeroBtn->click();
            EXPECT_TRUE(z.isVisible());
            z.BitBtn1->click();
        });
        d.ZeroBtn->click();
        EXPECT_EQ(dialogues.erreurs,
                  QStringList{QStringLiteral("L'interface ne répond pas : le zéro n'est pas modifié")});
        d.CancelBtn->click();
    });
    // Closing the settings with Cancel must leave the pH channel as it was: no calibration, range
    // 0 to 14 and offset 0.
    QTest::mouseClick(fenetre->PanelVoies->boite(0), Qt::LeftButton);
    EXPECT_FALSE(ph.EtalonnageFait);
    EXPECT_EQ(ph.Mini, 0);
    EXPECT_EQ(ph.Maxi, 14);
    EXPECT_EQ(ph.offset, 0);
    fenetre->close();
}

// Gives each instance a readable name: Silence, Tue or Raccroche.
INSTANTIATE_TEST_SUITE_P(SilenceTueOuRaccroche, MesureAbsente,
                         ::testing::Values(Perte::Silence, Perte::Tue, Perte::Raccroche),
                         [](const ::testing::TestParamInfo<Perte> &info) {
                             switch (info.param) {
                             case Perte::Silence: return "Silence";
                             case Perte::Tue: return "Tue";
                             case Perte::Raccroche: return "Raccroche";
                             }
                             return "";
                         });

} // namespace
