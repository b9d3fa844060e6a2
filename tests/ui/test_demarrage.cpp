// Start-up: one copy per user, the configuration file of the command line, preferences, the
// absent interface, the window's limits and keys.
#include "OutilsUi.h"

#include "channels/PanneauVoies.h"
#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "platform/Dossiers.h"
#include "platform/Preferences.h"
#include "shell/InstanceUnique.h"
#include "shell/Oscillo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(InstanceUnique, LaSecondeCopieFaitVenirLaPremiereEtSArrete)
{
    TInstanceUnique premiere(QStringLiteral("essai-instance"));
    ASSERT_TRUE(premiere.demarre());
    QSignalSpy activation(&premiere, &TInstanceUnique::activationDemandee);
    // The second copy blocks while it asks: the first answers from a helper thread's loop.
    bool seconde = true;
    QThread *fil = QThread::create([&] {
        TInstanceUnique autre(QStringLiteral("essai-instance"));
        seconde = autre.demarre();
    });
    fil->start();
    EXPECT_TRUE(Attend([&] { return fil->isFinished(); }));
    delete fil;
    EXPECT_FALSE(seconde);
    EXPECT_TRUE(Attend([&] { return activation.count() == 1; }));

    // Another name is another program: it runs alone.
    TInstanceUnique ailleurs(QStringLiteral("essai-autre"));
    EXPECT_TRUE(ailleurs.demarre());
}

TEST(InstanceUnique, UneSocketAbandonneeNEmpechePasDeDemarrer)
{
    const QString chemin = TInstanceUnique::chemin(QStringLiteral("essai-reste"));
    QFile reste(chemin);
    ASSERT_TRUE(reste.open(QIODevice::WriteOnly)); // left by a copy that crashed
    reste.close();
    TInstanceUnique copie(QStringLiteral("essai-reste"));
    EXPECT_TRUE(copie.demarre());
}

TEST(Demarrage, FichierDeConfigurationDeLaLigneDeCommande)
{
    QTemporaryDir dossier;
    QDir().mkpath(dossier.path() + QStringLiteral("/Mes TP"));
    const QString essai = dossier.path() + QStringLiteral("/Mes TP/essai.P2");
    QFile(essai).open(QIODevice::WriteOnly);
    const QString documents = DossierDocuments() + QStringLiteral("tp1.P2");
    QFile(documents).open(QIODevice::WriteOnly);

    const struct { QStringList arguments; QString attendu; } cas[] = {
        // A path with a blank arrives as two arguments.
        {{dossier.path() + QStringLiteral("/Mes"), QStringLiteral("TP/essai")}, essai},
        {{dossier.path() + QStringLiteral("/Mes TP/essai.txt")}, essai}, // the extension becomes .P2
        {{QStringLiteral("tp1")}, documents},                            // a bare name: the documents folder
        {{QStringLiteral("absent")}, DossierAppli() + QStringLiteral("varnel.P2")},
        {{}, DossierAppli() + QStringLiteral("varnel.P2")},
    };
    for (const auto &c : cas) {
        OptionsFenetre options;
        options.arguments = c.arguments;
        options.seulementCheminPort = true;
        QStringList lus;
        TVarnelMainForm fenetre(std::move(options));
        EXPECT_EQ(fenetre.FichierConfig, c.attendu) << qPrintable(c.arguments.join(u'|'));
    }
}

TEST(Demarrage, SansInterfaceLePanneauNonTrouve)
{
    auto fenetre = FenetreSansInterface();
    fenetre->show();
    ASSERT_TRUE(Attend([&] { return !fenetre->premiereFois; }));
    EXPECT_TRUE(fenetre->PanelAbsent->isVisible());
    EXPECT_EQ(fenetre->StatusPanels[2]->text(), QStringLiteral("Zelmo Varnel II non détecté : aucun port série"));
    EXPECT_FALSE(fenetre->AcquisitionBtn->isEnabled());
    EXPECT_EQ(fenetre->minimumSize(), QSize(550, 380));
    // "Vérifier puis cliquer ici" searches again and finds nothing again.
    fenetre->ComBtn->click();
    EXPECT_TRUE(fenetre->PanelAbsent->isVisible());
    QTest::mouseClick(fenetre->AbandonBtn, Qt::LeftButton);
    EXPECT_FALSE(fenetre->isVisible());
}

// A newcomer's first start, with no set-up file, draws the vertical axis, as a set-up file
// without the key does.
TEST(Demarrage, LeGrapheALAxeVerticalSansFichierDeConfiguration)
{
    QTemporaryDir dossier;
    const QString sansCle = dossier.filePath(QStringLiteral("sans-axe.P2"));
    QFile fichier(sansCle);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("[Affichage]\r\nGrille=0\r\n");
    fichier.close();
    for (const QString &config : {QString(), sansCle}) {
        SCOPED_TRACE(config.toStdString());
        auto fenetre = FenetreSansInterface();
        if (!config.isEmpty())
            fenetre->LitConfig(config, false);
        BrancheVoies(*fenetre, {{0, QStringLiteral("V")}});
        fenetre->AfficheReglage();
        fenetre->show();
        fenetre->Oscillo->redessine();
        EXPECT_TRUE(fenetre->graphe().avecAxeY);
    }
}

TEST(Demarrage, PreferencesRelues)
{
    {
        TPreferences p;
        p.ouvre();
        p.ecritReel(QStringLiteral("FrequenceZper"), QStringLiteral("Mini"), 0.05);
        p.ecritEntier(QStringLiteral("Cardiaque"), QStringLiteral("Moyenne"), 40);
        p.ecritBooleen(QStringLiteral("Periode"), QStringLiteral("Active"), true);
        p.ecritChaine(QStringLiteral("Fotrak"), QStringLiteral("Pas"), QStringLiteral("mauvais type"));
        p.ecritReel(QStringLiteral("FrequenceZper"), QStringLiteral("Maxi"), 50);
        p.enregistre();
    }
    auto fenetre = FenetreSansInterface();
    // Read up to the value of the wrong type; the rest keeps its defaults.
    EXPECT_EQ(fenetre->MoyenneCardiaque, 40);
    EXPECT_EQ(fenetre->reglagesCapteurs().FotrakPas, 0.0018);
    EXPECT_EQ(fenetre->reglages().FreqMin, 1);
    EXPECT_EQ(fenetre->reglages().FreqMax, 100);

    // Closing in the long-duration mode says so for the next start.
    fenetre->reglages().ModeAcquisition = maLongueDuree;
    fenetre->close();
    TPreferences p;
    p.ouvre();
    EXPECT_TRUE(p.litBooleen(QStringLiteral("Periode"), QStringLiteral("Active"), false));
    EXPECT_EQ(p.litReel(QStringLiteral("Fotrak"), QStringLiteral("Pas"), 0), 0.0018);
    QFile::remove(p.chemin());
}

TEST(Demarrage, BoutonDeVoieDeposeSurLeGraphe)
{
    auto fenetre = FenetreSansInterface();
    BrancheVoies(*fenetre, {{0, QStringLiteral("A")}, {1, QStringLiteral("B")}});
    fenetre->AfficheReglage();
    // What the surface reports once a dragged button is dropped on it.
    emit fenetre->Oscillo->boutonDepose(QStringLiteral("VoieBtn1"));
    EXPECT_EQ(fenetre->reglages().ModeAcquisition, maPoint);
    EXPECT_EQ(fenetre->graphe().voieAbscisse, 1);
}

TEST(Demarrage, SuppressionDuDernierPointAuClavierEnPointParPoint)
{
    auto fenetre = FenetreSansInterface();
    BrancheVoies(*fenetre, {{0, QStringLiteral("A")}, {1, QStringLiteral("B")}});
    fenetre->reglages().ModeAcquisition = maPoint;
    fenetre->AfficheReglage();
    fenetre->graphe().NbreAff = 3;
    fenetre->show();
    QTest::keyClick(fenetre.get(), Qt::Key_Delete);
    EXPECT_EQ(fenetre->graphe().NbreAff, 2);
}

TEST(PanneauVoies, TaillesDesPanneaux)
{
    // Two short captions in a tall column: the height is shared; the read-out fits the width.
    TailleVoies t = CalculeTailleVoies(600, 180, {{10, 8}, {12, 8}});
    EXPECT_EQ(t.H, 3 * std::max(std::min(2 * 180 / 15, 180 / 5), 11)); // 72, less than 300
    EXPECT_EQ(t.F, 32);                                                  // 3 × 180 / 16 = 33.75 -> 32
    // A long read-out in a narrow column falls back to 8.
    t = CalculeTailleVoies(400, 30, {{15, 12}});
    EXPECT_EQ(t.F, 8);
    EXPECT_EQ(CalculeTailleVoies(400, 180, {}).H, 0);
    // The read-outs full screen on a projector: the width would give 270-pixel digits, taller
    // than the 187 pixels under the caption; the height decides.
    t = CalculeTailleVoies(560, 1260, {{20, 7}, {20, 7}});
    EXPECT_EQ(t.H, 280);
    EXPECT_EQ(t.F, 148);
}

TEST(Demarrage, LaBarreDeTitreSertDeLigneDAide)
{
    auto fenetre = FenetreSansInterface();
    fenetre->setTitre(QStringLiteral("Acquisition par Zelmo Varnel 2+ -V2.26 pour Tabulor"));
    QStatusTipEvent survol(QStringLiteral("Durée de l'acquisition"));
    QCoreApplication::sendEvent(fenetre.get(), &survol);
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Durée de l'acquisition"));
    QStatusTipEvent sortie{QString()};
    QCoreApplication::sendEvent(fenetre.get(), &sortie);
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Acquisition par Zelmo Varnel 2+ -V2.26 pour Tabulor"));
}

TEST(Demarrage, RetourALaFenetreApresUnEnvoiRelanceLesMesures)
{
    auto fenetre = FenetreSansInterface();
    BrancheVoies(*fenetre, {{0, QStringLiteral("A")}});
    fenetre->AfficheReglage();
    TMoteurAcquisition &m = fenetre->moteur();
    m.controleur.Reactiver = true;
    fenetre->graphe().voie(voieTemps).ValeurCourante = 3;
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(fenetre.get(), &activation);
    EXPECT_FALSE(m.controleur.Reactiver);
    EXPECT_EQ(fenetre->graphe().voie(voieTemps).ValeurCourante, 0);
    // Only once: a later activation leaves the time alone.
    fenetre->graphe().voie(voieTemps).ValeurCourante = 3;
    QCoreApplication::sendEvent(fenetre.get(), &activation);
    EXPECT_EQ(fenetre->graphe().voie(voieTemps).ValeurCourante, 3);
}
