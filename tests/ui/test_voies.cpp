// The channel settings dialog "ZelmoVarnel" in the window against the emulated interface: what
// it offers for each capsule, the ranges, the live reading, what OK stores, and the click on a
// channel's panel in the modes whose sensors have dialogs of their own.
#include "OutilsVoies.h"

#include "channels/ControlesVoie.h"
#include "channels/ZelmoVarnelDlg.h"
#include "link/Reglages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Voies = VoiesTest;

struct CasOuverture {
    int voie;
    bool capteurVolt;
    bool zeroCapsule;
    bool etalonnage;   // "Etalonnage interactif" offered
    bool positive;     // "grandeur positive" offered
    const char *calibre1;  // nullptr: no range choice
    const char *calibre2;
    int choix;         // range item shown
};

TEST_F(Voies, CeQueLeDialogueOffreSelonLaCapsuleEtLesOptions)
{
    const CasOuverture cas[] = {
        // pH: always calibrated interactively; its range 0..14 has no negative part.
        {0, false, false, true, false, nullptr, nullptr, 0},
        // +-2 V voltmeter: calibrated only as a sensor on a voltmeter; the zero with its option.
        {1, false, false, false, true, nullptr, nullptr, 0},
        {1, true, true, true, true, nullptr, nullptr, 0},
        {2, false, false, false, true, "Pressiomètre relatif ±20 hPa", "Pressiomètre relatif ±1 hPa", 0},
        {3, false, false, false, false, "Low 0-1% CO2", "High 0-10% CO2", 0},
    };
    for (const CasOuverture &c : cas) {
        SCOPED_TRACE(c.voie);
        fenetre->prefs.CapteurVolt = c.capteurVolt;
        fenetre->prefs.ZeroCapsule = c.zeroCapsule;
        Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("ZelmoVarnel"));
            EXPECT_EQ(d.EtalonneBtn->isVisible(), c.etalonnage);
            EXPECT_EQ(d.EtalonneBtn->text(), QStringLiteral("Etalonnage interactif"));
            EXPECT_EQ(d.ZeroBtn->isVisible(), c.zeroCapsule);
            EXPECT_EQ(d.AffPositifCB->isVisible(), c.positive);
            EXPECT_EQ(d.CalibreRG->isVisible(), c.calibre1 != nullptr);
            if (c.calibre1) {
                EXPECT_EQ(d.Calibre[0]->text(), QString::fromUtf8(c.calibre1));
                EXPECT_EQ(d.Calibre[1]->text(), QString::fromUtf8(c.calibre2));
                EXPECT_TRUE(d.Calibre[size_t(c.choix)]->isChecked());
            }
            EXPECT_EQ(d.EditNom->text(), voie(c.voie).nom);
            EXPECT_EQ(d.EditUnite->text(), voie(c.voie).nomUnite());
            EXPECT_EQ(d.focusWidget(), d.OKBtn);
            d.CancelBtn->click();
        });
        cliqueVoie(c.voie);
    }
    // A capsule with two inputs is told which input to use when its dialog opens.
    EXPECT_TRUE(Attend([&] { return sim.commandesRecues().contains("ZRBIT 2"); }, 5000));
}

TEST_F(Voies, LaMesureEnDirectSuitLEntreeDeLaVoie)
{
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        // +-2 V at raw 520: -2 + 4 * 520 / 1024 = 0.03125 V.
        EXPECT_TRUE(Attend([&] { return d.ProgressBar1->value() == 520; }));
        EXPECT_EQ(d.LabelValeur->text(), voie(1).NomValeurUnite(0.03125));
        entree(1, 768);
        EXPECT_TRUE(Attend([&] { return d.ProgressBar1->value() == 768; }));
        EXPECT_DOUBLE_EQ(voie(1).ValeurCourante, 1.0);
        d.CancelBtn->click();
    });
    cliqueVoie(1);
}

TEST_F(Voies, LesDeuxCalibresDUnePriseEtDUnLogiciel)
{
    // Second input of the pressure capsule: its range, and the readings now ask input 6.
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        QTest::mouseClick(d.Calibre[1], Qt::LeftButton);
        EXPECT_TRUE(voie(2).UseBis);
        EXPECT_EQ(voie(2).Mini, -1);
        EXPECT_EQ(voie(2).Maxi, 1);
        EXPECT_EQ(voie(2).titre, QStringLiteral("±1 hPa"));
        // input2 at 768: -1 + 2 * 768 / 1024 = 0.5 hPa.
        EXPECT_TRUE(Attend([&] { return d.ProgressBar1->value() == 768; }));
        EXPECT_DOUBLE_EQ(voie(2).ValeurCourante, 0.5);
        d.OKBtn->click();
    });
    cliqueVoie(2);
    EXPECT_TRUE(sim.commandesRecues().contains("ZEA 6"));
    EXPECT_EQ(voie(2).signif, QStringLiteral("Pression relative"));
    EXPECT_EQ(voie(2).CodeVoie(), u'6');

    // The CO2 capsule changes range in software: same input, range 0..10 %.
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        QTest::mouseClick(d.Calibre[1], Qt::LeftButton);
        d.OKBtn->click();
    });
    cliqueVoie(3);
    EXPECT_TRUE(voie(3).calibreBis);
    EXPECT_FALSE(voie(3).UseBis);
    EXPECT_EQ(voie(3).Maxi, 10);
    EXPECT_EQ(voie(3).CodeVoie(), u'3');

    // Opened again, each shows its second range.
    for (const int v : {2, 3}) {
        Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
            EXPECT_TRUE(d.Calibre[1]->isChecked());
            d.CancelBtn->click();
        });
        cliqueVoie(v);
    }
}

TEST_F(Voies, LesCalibresChoisisReviennentAvecLaConfiguration)
{
    for (const int v : {2, 3}) {
        Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
            QTest::mouseClick(d.Calibre[1], Qt::LeftButton);
            d.OKBtn->click();
        });
        cliqueVoie(v);
    }
    QTemporaryDir dossier;
    ASSERT_NO_FATAL_FAILURE(redemarreAvec(dossier.filePath(QStringLiteral("calibres.P2"))));
    // The second input of the pressure capsule, the software range of the CO2 capsule: each with
    // its range, its title and its reading.
    EXPECT_TRUE(voie(2).UseBis);
    EXPECT_EQ(voie(2).Maxi, 1);
    EXPECT_EQ(voie(2).titre, QStringLiteral("±1 hPa"));
    EXPECT_TRUE(voie(3).calibreBis);
    EXPECT_EQ(voie(3).Maxi, 10);
    EXPECT_EQ(voie(3).titre, QStringLiteral("+10%"));
    EXPECT_TRUE(Attend([&] { return std::abs(voie(2).valeurAff - 0.5) < 1e-9; })) << voie(2).valeurAff;
}

TEST_F(Voies, OuvrirLeDialogueNeRetirePasUnEtalonnage)
{
    // The range shown last time was the pressure capsule's second; the pH channel shows its
    // first, which must not re-apply its capsule range over its calibration.
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        QTest::mouseClick(d.Calibre[1], Qt::LeftButton);
        d.OKBtn->click();
    });
    cliqueVoie(2);
    voie(0).setMinMax(-0.1, 13.9);
    voie(0).EtalonnageFait = true;
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        EXPECT_EQ(d.EtalonneBtn->text(), QStringLiteral("Mesure directe"));
        d.OKBtn->click();
    });
    cliqueVoie(0);
    EXPECT_TRUE(voie(0).EtalonnageFait);
    EXPECT_EQ(voie(0).Mini, -0.1);
    EXPECT_EQ(voie(0).Maxi, 13.9);
}

TEST_F(Voies, OKGardeLesSaisiesEtFermerLesAbandonne)
{
    const auto saisit = [](TZelmoVarnelDlg &d) {
        d.EditNom->clear();
        // Letters with accents and Greek letters are refused; % is a symbol character.
        TapeCaracteres(d.EditNom, QStringLiteral("Uéα%2"));
        EXPECT_EQ(d.EditNom->text(), QStringLiteral("U%2"));
        d.EditUnite->setText(QStringLiteral("mV"));
        d.EditComment->setText(QStringLiteral("aux bornes de R"));
        d.CouleurCombo->choisit(0xFF800080);
        d.PointCombo->setCurrentIndex(mLosange);
        d.AffPositifCB->setChecked(true);
    };
    const QString nom = voie(1).nom;
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        saisit(d);
        d.CancelBtn->click();
    });
    cliqueVoie(1);
    EXPECT_EQ(voie(1).nom, nom);
    EXPECT_EQ(voie(1).nomUnite(), QStringLiteral("V"));

    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        saisit(d);
        d.OKBtn->click();
    });
    cliqueVoie(1);
    const Tcourbe &v = voie(1);
    EXPECT_EQ(v.nom, QStringLiteral("U%2"));
    EXPECT_EQ(v.nomUnite(), QStringLiteral("mV"));
    EXPECT_EQ(v.SignifEtComment(), QStringLiteral("Tension aux bornes de R"));
    EXPECT_EQ(v.couleur, 0xFF800080);
    EXPECT_EQ(v.Motif, mLosange);
    EXPECT_TRUE(v.AffPositif);
    // The display setup followed: the panel's caption and the channel's button.
    EXPECT_EQ(fenetre->VoieBtn[1]->text(), QStringLiteral("U%2"));
    EXPECT_TRUE(fenetre->PanelVoies->boite(1)->title().startsWith(QStringLiteral("U%2")));
}

TEST_F(Voies, LOxymetreOuvreSurSonUnite)
{
    // As the recognition leaves an oxygen meter that shows mg/L.
    Tcourbe &o2 = voie(3);
    o2.indexCapsule = RoleCapsule::Oxymetre;
    o2.setNomUnite(QStringLiteral("mg/L"));
    o2.setMinMax(0, 15);
    fenetre->capteurs().oxymetre.PleineEchelleO2 = 30.57;
    Pendant<TZelmoVarnelDlg>([&](TZelmoVarnelDlg &d) {
        ASSERT_TRUE(d.CalibreRG->isVisible());
        EXPECT_EQ(d.Calibre[1]->text(), QStringLiteral("Concentration en mg/L"));
        EXPECT_TRUE(d.Calibre[1]->isChecked());
        QTest::mouseClick(d.Calibre[0], Qt::LeftButton);
        EXPECT_EQ(d.EditUnite->text(), QStringLiteral("%"));
        EXPECT_EQ(o2.Maxi, 30.57);
        d.OKBtn->click();
    });
    cliqueVoie(3);
    EXPECT_EQ(o2.nomUnite(), QStringLiteral("%"));
    EXPECT_FALSE(sim.commandesRecues().contains("ZRBIT 3"));
}

// ---- The click on a panel in the special modes, around their dialogs (hooks of the test's own)

TEST(VoiesSpeciales, LeClicOuvreLeReglageDuCapteurEtSesSuites)
{
    DialoguesEnregistres dialogues;
    auto fenetre = FenetreSansInterface(&dialogues);
    QStringList appels;
    auto &d = fenetre->dialoguesCapteurs;
    d.Fotrak = [&] { appels << QStringLiteral("fourche"); };
    d.Radar = [&] {
        appels << QStringLiteral("radar");
        return true;
    };
    d.Frequence = [&](int v) {
        appels << QStringLiteral("fréquence %1").arg(v);
        fenetre->graphe().voie(v).mesureFreq = true;
        fenetre->graphe().voie(v).setNomUnite(QStringLiteral("Hz"));
        return false;
    };
    d.Stimulation = [&](int v) { appels << QStringLiteral("stimulation %1").arg(v); };
    BrancheVoies(*fenetre, {{0, QStringLiteral("V")}, {1, QStringLiteral("F")}, {2, QStringLiteral("S")}});
    fenetre->graphe().voie(1).indexCapsule = RoleCapsule::Synchro;
    fenetre->graphe().voie(2).indexCapsule = RoleCapsule::Stimulation;

    fenetre->reglages().ModeAcquisition = maFourchette;
    // The fork's dialog reads the line: not while the fork counts or its records come.
    for (TetatAcq etat : {eaCodinc, eaStop, eaAttenteResul, eaMajResul}) {
        fenetre->moteur().etatAcq = etat;
        fenetre->VoieAnaClick(0);
    }
    fenetre->moteur().etatAcq = eaTerminee;
    fenetre->VoieAnaClick(0);
    fenetre->reglages().ModeAcquisition = maRadar;
    fenetre->reglagesCapteurs().RadarDistance = true;
    fenetre->VoieAnaClick(0);
    const Tcourbe &radar = fenetre->graphe().voie(0);
    EXPECT_EQ(radar.nom, QStringLiteral("x"));
    EXPECT_EQ(radar.nomUnite(), QStringLiteral("m"));
    EXPECT_EQ(radar.Maxi, 3);
    EXPECT_TRUE(fenetre->moteur().Timer.isActive());

    fenetre->reglages().ModeAcquisition = maPoint;
    fenetre->VoieAnaClick(1);
    EXPECT_TRUE(fenetre->moteur().reconnaissance.mesureFreqGlb);
    EXPECT_EQ(fenetre->moteur().reconnaissance.uniteFreq, QStringLiteral("Hz"));
    fenetre->VoieAnaClick(2);
    // An inactive channel opens nothing.
    fenetre->VoieAnaClick(3);
    EXPECT_EQ(appels, (QStringList{QStringLiteral("fourche"), QStringLiteral("radar"), QStringLiteral("fréquence 1"),
                                   QStringLiteral("stimulation 2")}));
}

} // namespace
