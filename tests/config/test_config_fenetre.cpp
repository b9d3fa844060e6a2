// The window and its files: "Ouvrir config." / "Enregistrer config.", the last-run
// configuration written at close and read at the next start, the preferences kept between runs.
#include "shell/VarnelMainForm.h"

#include "graph/DonneesGraphe.h"
#include "link/PortMemoire.h"
#include "link/Reglages.h"
#include "platform/Dossiers.h"
#include "platform/FichierIni.h"
#include "platform/Preferences.h"
#include "shell/ConfigDialogue.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A window on no line, with the settings it read at start left as they are.
std::unique_ptr<TVarnelMainForm> FenetreSansInterface()
{
    OptionsFenetre options;
    options.port = std::make_unique<PortMemoire>();
    options.seulementCheminPort = true;
    return std::make_unique<TVarnelMainForm>(std::move(options));
}

} // namespace

TEST(ConfigFenetre, EnregistrerPuisOuvrirParLeMenu)
{
    QTemporaryDir dossier;
    const QString nom = dossier.path() + QStringLiteral("/tp.txt");
    auto fenetre = FenetreSansInterface();
    ASSERT_TRUE(fenetre->EnregistrerConfigItem->isEnabled());
    ASSERT_TRUE(fenetre->OuvrirConfigItem->isEnabled());
    fenetre->choisitFichierP2 = [&](bool) { return nom; };
    fenetre->reglages().ModeAcquisition = maTemps;
    fenetre->reglages().DureeAcq = 4;
    fenetre->moteur().graphe.NbreInter() = 400;
    fenetre->EnregistrerConfigItem->trigger();
    ASSERT_TRUE(QFile::exists(dossier.path() + QStringLiteral("/tp.P2")));

    fenetre->reglages().DureeAcq = 1;
    fenetre->moteur().graphe.NbreInter() = 64;
    fenetre->OuvrirConfigItem->trigger();
    EXPECT_EQ(fenetre->FichierConfig, dossier.path() + QStringLiteral("/tp.P2"));
    EXPECT_EQ(fenetre->reglages().DureeAcq, 4);
    EXPECT_EQ(fenetre->moteur().graphe.NbreInter(), 400);

    // Cancelled dialogs touch nothing.
    fenetre->choisitFichierP2 = [](bool) { return QString(); };
    fenetre->reglages().DureeAcq = 2;
    fenetre->OuvrirConfigItem->trigger();
    EXPECT_EQ(fenetre->reglages().DureeAcq, 2);
}

TEST(ConfigFenetre, UnFichierQuiAttendDesCapsulesLesFaitVerifier)
{
    QTemporaryDir dossier;
    const QString nom = dossier.path() + QStringLiteral("/capsules.P2");
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Voie2]\r\nCapsule=18\r\nNom=T\r\n");
    f.close();
    auto fenetre = FenetreSansInterface();
    int verifications = 0;
    fenetre->montreVerificationConfig = [&] { ++verifications; };
    fenetre->choisitFichierP2 = [&](bool) { return nom; };
    fenetre->OuvrirConfigItem->trigger();
    EXPECT_EQ(verifications, 1);
    EXPECT_TRUE(fenetre->moteur().reconnaissance.ConfigChargeGlb);
}

TEST(ConfigFenetre, LaDerniereConfigurationRevientAuDemarrageSuivant)
{
    const QString derniere = DossierAppli() + QStringLiteral("varnel.P2");
    QFile::remove(derniere);
    {
        auto fenetre = FenetreSansInterface();
        fenetre->reglages().ModeAcquisition = maTemps;
        fenetre->reglages().DureeAcq = 8;
        fenetre->moteur().graphe.NbreInter() = 256;
        fenetre->close();
    }
    ASSERT_TRUE(QFile::exists(derniere));
    // The close writes no channel sections.
    EXPECT_FALSE(TFichierIni(derniere).sectionExiste(QStringLiteral("Voie0")));

    auto fenetre = FenetreSansInterface();
    EXPECT_EQ(fenetre->FichierConfig, derniere);
    EXPECT_EQ(fenetre->reglages().DureeAcq, 8);
    EXPECT_EQ(fenetre->moteur().graphe.NbreInter(), 256);
    fenetre->close();
    QFile::remove(derniere);
}

TEST(ConfigFenetre, LaLigneDeCommandeTrouveUnFichierEnMinuscules)
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("tp.p2"));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Balayage]\r\nDur\xE9" "e=12\r\n");
    }
    OptionsFenetre options;
    options.port = std::make_unique<PortMemoire>();
    options.seulementCheminPort = true;
    options.arguments = QStringList{dossier.filePath(QStringLiteral("tp"))};
    TVarnelMainForm fenetre(std::move(options));
    EXPECT_EQ(fenetre.FichierConfig, fichier);
    EXPECT_EQ(fenetre.reglages().DureeAcq, 12);
    fenetre.close();
    QFile::remove(DossierAppli() + QStringLiteral("varnel.P2"));
}

TEST(ConfigFenetre, PreferencesDUneSessionALAutre)
{
    TPreferences initiales;
    QFile::remove(initiales.chemin());
    {
        auto fenetre = FenetreSansInterface();
        fenetre->MoyenneCardiaque = 45;
        fenetre->reglagesCapteurs().RadarDistance = false;
        fenetre->reglagesCapteurs().FotrakPas = 0.0025;
        fenetre->reglagesCapteurs().FotrakNombre = 20;
        fenetre->reglagesCapteurs().FotrakArretAuto = false;
        fenetre->reglagesCapteurs().FotrakNom = QStringLiteral("θ");
        fenetre->reglagesCapteurs().FotrakUnite = QStringLiteral("rad");
        fenetre->prefs.ZeroCapsule = true;
        fenetre->prefs.CapteurVolt = false;
        fenetre->reglages().FreqMin = 3;
        fenetre->reglages().FreqMax = 70;
        fenetre->configPath = QStringLiteral("/srv/tp/");
        fenetre->reglages().IndexVitesse = 2;
        fenetre->reglages().MilliPermis = false;
        fenetre->close();
    }
    auto fenetre = FenetreSansInterface();
    EXPECT_EQ(fenetre->MoyenneCardiaque, 45);
    EXPECT_FALSE(fenetre->reglagesCapteurs().RadarDistance);
    EXPECT_EQ(fenetre->reglagesCapteurs().FotrakPas, 0.0025);
    EXPECT_EQ(fenetre->reglagesCapteurs().FotrakNombre, 20);
    EXPECT_FALSE(fenetre->reglagesCapteurs().FotrakArretAuto);
    EXPECT_EQ(fenetre->reglagesCapteurs().FotrakNom, QStringLiteral("θ"));
    EXPECT_EQ(fenetre->reglagesCapteurs().FotrakUnite, QStringLiteral("rad"));
    EXPECT_TRUE(fenetre->prefs.ZeroCapsule);
    EXPECT_FALSE(fenetre->prefs.CapteurVolt);
    EXPECT_EQ(fenetre->reglages().FreqMin, 3);
    EXPECT_EQ(fenetre->reglages().FreqMax, 70);
    EXPECT_EQ(fenetre->configPath, QStringLiteral("/srv/tp/"));
    EXPECT_EQ(fenetre->reglages().IndexVitesse, 2);
    EXPECT_FALSE(fenetre->reglages().MilliPermis);
    fenetre->close();
    QFile::remove(initiales.chemin());
    QFile::remove(DossierAppli() + QStringLiteral("varnel.P2"));
}

TEST(ConfigFenetre, LeDialogueDitQuoiBrancherSurChaquePrise)
{
    const TreglagesAcquisition reglages;
    TdonneesGraphe graphe(reglages);
    Tvoie &v = graphe.voie(2);
    v.configCharge = true;
    v.indexConfig = 18;
    v.nomConfig = QStringLiteral("T");
    TConfigDialog dialogue;
    dialogue.remplit(graphe);
    EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Configuration"));
    EXPECT_EQ(qobject_cast<QGroupBox *>(dialogue.TexteV[2]->parent())->title(), QStringLiteral("Prise 3"));
    EXPECT_EQ(dialogue.TexteV[2]->text(), QStringLiteral("Branchez \"Température\" : T"));
    EXPECT_EQ(dialogue.TexteV[0]->text(), QStringLiteral("Pas de capsule"));
}

TEST(ConfigFenetre, ChargementDemandeParUnAutreProgramme)
{
    auto fenetre = FenetreSansInterface();
    const QString nom = DossierDocuments() + QStringLiteral("demande.P2");
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Balayage]\r\nDur\xe9" "e=6\r\n");
    f.close();
    // A bare name is in the documents folder.
    fenetre->reglages().DureeAcq = 1;
    QGuiApplication::clipboard()->setText(QStringLiteral("demande"));
    fenetre->ChargeConfigPressePapiers();
    EXPECT_EQ(fenetre->reglages().DureeAcq, 6);
    EXPECT_EQ(fenetre->FichierConfig, nom);

    // A path that leads nowhere changes nothing else.
    fenetre->reglages().DureeAcq = 1;
    QGuiApplication::clipboard()->setText(QStringLiteral("/nulle/part/tp"));
    fenetre->ChargeConfigPressePapiers();
    EXPECT_EQ(fenetre->reglages().DureeAcq, 1);
    EXPECT_EQ(fenetre->FichierConfig, QStringLiteral("/nulle/part/tp.P2"));
    QFile::remove(nom);
}
