// The display setup: mode corrections, abscissa, channel panels, trigger line and commands.
#include "OutilsUi.h"

#include "channels/PanneauVoies.h"
#include "graph/Graphe.h"
#include "link/PortMemoire.h"
#include "link/Reglages.h"
#include "shell/Grille.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Each test builds its own window with no interface. Its port is an in-memory line, opened and
// marked present, so the commands that AfficheReglage sends can be read back from port->ecrits.
class Reglage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fenetre = FenetreSansInterface(&dialogues);
        // An open line, so what the setup sends can be read back.
        port = static_cast<PortMemoire *>(fenetre->moteur().port.get());
        port->cheminsExistants << QStringLiteral("mem");
        port->ouvre(QStringLiteral("mem"), 9600);
        fenetre->moteur().lien.ZelmoPresent = true;
        // Replaced by a callable that ignores its int and returns at once, so no call made during
        // the setup waits.
        fenetre->moteur().lien.attend = [](int) {};
    }

    // Plugs the (socket index, name) pairs through BrancheVoies, then sets the mode. Tests call it
    // before AfficheReglage, which reads both.
    void branche(const QList<QPair<int, QString>> &voies, TmodeAcquisition mode)
    {
        BrancheVoies(*fenetre, voies);
        fenetre->reglages().ModeAcquisition = mode;
    }

    DialoguesEnregistres dialogues;
    std::unique_ptr<TVarnelMainForm> fenetre;
    PortMemoire *port = nullptr;
};

} // namespace

// A stimulation capsule overrides the point-by-point choice: AfficheReglage leaves the mode at
// maTemps.
TEST_F(Reglage, CapsuleDeStimulationRameneAuModeTemporel)
{
    branche({{0, QStringLiteral("V")}, {1, QStringLiteral("S")}}, maPoint);
    fenetre->graphe().CapsuleStimul = true;
    fenetre->AfficheReglage();
    EXPECT_EQ(fenetre->reglages().ModeAcquisition, maTemps);
    fenetre->graphe().CapsuleStimul = false;
}

// Channels 0, 2 and 3 are plugged, channel 0 is made a synchro input, and channel 1 is absent. The
// abscissa therefore lands on 2, the only remaining plugged channel below 3.
TEST_F(Reglage, AbscisseQuittantUneVoieInactive)
{
    branche({{0, QStringLiteral("S")}, {2, QStringLiteral("B")}, {3, QStringLiteral("C")}}, maPoint);
    fenetre->graphe().voie(0).indexCapsule = 3; // a synchro input cannot be the abscissa
    fenetre->graphe().voieAbscisse = 1;         // channel 1 was, and is gone
    fenetre->AfficheReglage();
    EXPECT_EQ(fenetre->graphe().voieAbscisse, 2);
}

// With one channel plugged, that channel cannot also be the abscissa. Time takes its place,
// leaving a single curve named "t".
TEST_F(Reglage, UneSeuleVoieAbscisseDevientLeTemps)
{
    branche({{1, QStringLiteral("V")}}, maTemps);
    fenetre->graphe().voieAbscisse = 1;
    fenetre->AfficheReglage();
    EXPECT_EQ(fenetre->graphe().voieAbscisse, voieTemps);
    EXPECT_EQ(fenetre->graphe().NbreCourbe, 1);
    EXPECT_EQ(fenetre->graphe().voie(voieTemps).nom, QStringLiteral("t"));
}

// Equal names get the channel index plus one appended: channel 1 becomes U2 and channel 2 becomes
// U3. The buttons show the same names as the graph.
TEST_F(Reglage, NomsEnDoubleRecoiventLeNumeroDeLaVoie)
{
    branche({{1, QStringLiteral("U")}, {2, QStringLiteral("U")}}, maTemps);
    fenetre->AfficheReglage();
    EXPECT_EQ(fenetre->graphe().voie(1).nom, QStringLiteral("U2"));
    EXPECT_EQ(fenetre->graphe().voie(2).nom, QStringLiteral("U3"));
    EXPECT_EQ(fenetre->VoieBtn[1]->text(), QStringLiteral("U2"));
    EXPECT_EQ(fenetre->VoieBtn[2]->text(), QStringLiteral("U3"));
}

// The status bar numbers the synchro channel from 1 (index 2 shows as "Front 3"). A rising edge on
// channel 2 is sent as "ZCONFEF 2 M\r".
TEST_F(Reglage, DeclenchementSurFrontDeLaCapsuleSynchro)
{
    branche({{0, QStringLiteral("V")}, {2, QStringLiteral("S")}}, maTemps);
    fenetre->graphe().voie(2).indexCapsule = 3;
    fenetre->reglages().ModeSynchro = msFront;
    fenetre->reglages().VoieSynchro = 2;
    fenetre->graphe().montant = true;
    fenetre->AfficheReglage();
    EXPECT_EQ(fenetre->StatusPanels[0]->text(), QStringLiteral("Synchro=Front 3"));
    EXPECT_TRUE(port->ecrits.contains("ZCONFEF 2 M\r"));
    EXPECT_EQ(fenetre->graphe().voie(2).signif, QStringLiteral("Synchro"));
    fenetre->reglages().VoieSynchro = AucuneVoieSynchro;
}

// 320 intervals of 1/64 s make 5 s, above two seconds, so repeated acquisition is refused. One
// error is shown, monocoup is forced on, and its check box stays checked and disabled.
TEST_F(Reglage, PlusDeDeuxSecondesMonocoupObligatoire)
{
    branche({{0, QStringLiteral("V")}}, maTemps);
    fenetre->reglages().ModeSynchro = msRelaxe;
    fenetre->graphe().monocoup = false;
    fenetre->reglages().DureeAcq = 5;
    fenetre->graphe().NbreInter = 320;
    fenetre->reglages().PeriodeEch = 1.0 / 64;
    fenetre->AfficheReglage();
    EXPECT_EQ(dialogues.erreurs, QStringList{QStringLiteral("Monocoup obligatoire")});
    EXPECT_TRUE(fenetre->graphe().monocoup);
    EXPECT_TRUE(fenetre->MonocoupCB->isChecked());
    EXPECT_FALSE(fenetre->MonocoupCB->isEnabled());
}

// In both cases the third ZPER number is ten times the timer interval (11000 and 1100, 55000 and
// 5500). FreqMin 0.1 is raised to 0.2, the 1 s period is raised to at least periodeMin, and the
// trigger becomes msUtilisateur.
TEST_F(Reglage, LongueDureeCommandeDePeriodeEtCadence)
{
    const struct { double freqMin; double freqMinApres; QByteArray commande; int intervalle; double periodeMin; } cas[] = {
        {1, 1, "ZPER 100 11000 1 0", 1100, 2},
        {0.1, 0.2, "ZPER 100 55000 1 0", 5500, 6},
    };
    // The second case runs on the window the first case left, with its channels and mode set again
    // by branche.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.freqMin);
        branche({{0, QStringLiteral("F")}}, maLongueDuree);
        fenetre->graphe().voie(0).indexCapsule = 3; // counted as a frequency
        fenetre->reglages().FreqMin = c.freqMin;
        fenetre->reglages().PeriodeEch = 1;
        fenetre->AfficheReglage();
        EXPECT_EQ(fenetre->reglages().FreqMin, c.freqMinApres);
        EXPECT_EQ(fenetre->moteur().programmation.CommandeZper, c.commande);
        EXPECT_EQ(fenetre->moteur().Timer.interval(), c.intervalle);
        EXPECT_GE(fenetre->reglages().PeriodeEch, c.periodeMin);
        EXPECT_EQ(fenetre->reglages().ModeSynchro, msUtilisateur);
    }
}

// In keyboard mode the grid's columns are X and then the plugged channels by name. Only the text
// before the first newline of each header is compared.
TEST_F(Reglage, TableauDuModeClavier)
{
    branche({{1, QStringLiteral("V1")}, {3, QStringLiteral("V3")}}, maClavier);
    fenetre->AfficheReglage();
    TModeleGrille *grille = fenetre->modeleGrille;
    ASSERT_EQ(grille->columnCount(), 3);
    QStringList entetes;
    for (int c = 0; c < 3; ++c)
        entetes << grille->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().section(u'\n', 0, 0);
    EXPECT_EQ(entetes, (QStringList{QStringLiteral("X"), QStringLiteral("V1"), QStringLiteral("V3")}));
    // isVisibleTo judges visibility against the window, whether or not the window itself is on
    // screen.
    EXPECT_TRUE(fenetre->Grid->isVisibleTo(fenetre.get()));
    EXPECT_TRUE(fenetre->PanelClavier->isVisibleTo(fenetre.get()));
    EXPECT_FALSE(fenetre->PanelBalayage->isVisibleTo(fenetre.get()));

    // Point by point: the channels from column 0.
    fenetre->reglages().ModeAcquisition = maPoint;
    // Point by point drops the X column, so V1 moves to column 0.
    fenetre->AfficheReglage();
    EXPECT_EQ(grille->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().section(u'\n', 0, 0),
              QStringLiteral("V1"));
}
