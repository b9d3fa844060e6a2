// Frequency readings of a synchro capsule against the emulator (the method follows the value
// read), and the period replies of the long-duration mode played in memory.

#include "MoteurEnMemoire.h"
#include "VueEnregistreuse.h"
#include "link/GrapheSimple.h"
#include "link/ModeFrequence.h"
#include "link/MoteurAcquisition.h"
#include "link/ReglagesCapteurs.h"
#include "model/Numerique.h"
#include "model/Voie.h"
#include "simulateur_zelmo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace {

struct CasFrequence {
    const char *nom;
    double hertz;            // on the logic input of socket 2
    const char *faute;       // of the emulator, or nullptr
    bool tourMin;            // shown in turns per minute
    QList<QByteArray> commandes; // "+" repeats the previous one
    QList<double> valeurs;       // after each reading
};

void PrintTo(const CasFrequence &c, std::ostream *os)
{
    *os << c.nom;
}

class Frequence : public ::testing::TestWithParam<CasFrequence> {};

TEST_P(Frequence, LaMethodeSuitLaValeurLue)
{
    const CasFrequence &c = GetParam();
    QStringList arguments{QStringLiteral("--fast")};
    if (c.faute)
        arguments << QStringLiteral("--fault") << QString::fromLatin1(c.faute);
    SimulateurZelmo sim(arguments, "[interface]\nmodel = graphic\n[socket2]\nfamily = 0\nrecognition = 30\nfrequency = "
                                       + QByteArray::number(c.hertz) + "\n");
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    TreglagesAcquisition reglages;
    VueEnregistreuse vue;
    GrapheSimple graphe{reglages};
    TMoteurAcquisition moteur{vue, graphe, reglages};
    TreglagesCapteurs capteurs;
    capteurs.FreqTourMin = c.tourMin;
    TmesureFrequence &mesure = moteur.ajouteModule<TmesureFrequence>(capteurs);
    const QString peripherique = sim.peripherique();
    moteur.session.enumerePorts = [&] { return QStringList{peripherique}; };
    moteur.session.memoVerifie = true;
    moteur.session.DetecteInterface();
    ASSERT_TRUE(moteur.lien.ZelmoPresent);
    ASSERT_TRUE(moteur.session.PeriodePermis);
    const QDeadlineTimer fin(5000);
    while (moteur.lien.etatAvail != eaNone && !fin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    reglages.VoieSynchro = 2;
    const qsizetype avant = sim.commandesRecues().size();
    for (int i = 0; i < c.valeurs.size(); ++i) {
        moteur.crochets.MesureFrequence();
        EXPECT_NEAR(moteur.reconnaissance.ValeurFrequence, c.valeurs[i], 1e-9) << i;
    }
    moteur.lien.ecritZelmo("ZVERSION", true); // the last command is in the transcript once this one is
    QList<QByteArray> recues;
    for (int essai = 0; essai < 100 && !recues.contains("ZVERSION"); ++essai) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        recues = sim.commandesRecues().mid(avant);
    }
    recues.removeAll("ZVERSION");
    EXPECT_EQ(recues, c.commandes);
    EXPECT_EQ(mesure.ModeFrequence, ModeFrequenceSuivant(c.valeurs.last() / (c.tourMin ? 60 : 1), true));
}

INSTANTIATE_TEST_SUITE_P(
    Sim, Frequence,
    ::testing::Values(
        CasFrequence{"Rapide", 1000, nullptr, false, {"ZFREQ 2 0", "+"}, {1000, 1000}},
        CasFrequence{"Moyenne", 250, nullptr, false, {"ZFREQ 2 0", "ZFREQ 2 1", "+"}, {250, 250, 250}},
        CasFrequence{"Lente", 50, nullptr, false, {"ZFREQ 2 0", "ZPER 100 50000 1 2", "+"}, {50, 50, 50}},
        CasFrequence{"ToursParMinute", 250, nullptr, true, {"ZFREQ 2 0", "ZFREQ 2 1"}, {15000, 15000}},
        // No reply: nothing counted, the period method is tried next.
        CasFrequence{"SansReponse", 250, "ZFREQ#1:silent", false, {"ZFREQ 2 0", "ZPER 100 50000 1 2", "ZFREQ 2 1"},
                     {0, 250, 250}},
        CasFrequence{"ReponseCoupee", 250, "ZFREQ#1:truncate=1", false, {"ZFREQ 2 0", "ZPER 100 50000 1 2"}, {250, 250}},
        CasFrequence{"SansSignal", 0, nullptr, false, {"ZFREQ 2 0", "ZPER 100 50000 1 2"}, {0, 0}}),
    [](const ::testing::TestParamInfo<CasFrequence> &info) { return std::string(info.param.nom); });

// The period replies of the long-duration mode: synchro capsules on sockets 0 and 2, a
// thermometer on 1 that the replies never touch.
struct CasPeriode {
    const char *nom;
    QByteArray octets;
    double voie0, voie2; // values after the reply (valeurAbsente: none)
    bool finDuFlux;      // the reply ends the stream (no signal)
};

void PrintTo(const CasPeriode &c, std::ostream *os)
{
    *os << c.nom;
}

class Periodes : public ::testing::TestWithParam<CasPeriode> {};

TEST_P(Periodes, ChaqueVoieDeFrequencePrendSaPeriode)
{
    const CasPeriode &c = GetParam();
    MoteurEnMemoire e;
    e.appareils(1);
    e.ligne->ouvre(QStringLiteral("/dev/mem1"), 9600);
    TreglagesCapteurs capteurs;
    e.moteur.ajouteModule<TmesureFrequence>(capteurs);
    for (int v : {0, 1, 2}) {
        Tvoie &voie = e.graphe.voie(v);
        voie.active = true;
        voie.indexCapsule = v == 1 ? 19 : 3;
        voie.ValeurCourante = 7;
        voie.Maxi = 60;
    }
    e.moteur.reconnaissance.NbreEF = 2;
    e.moteur.lien.etatAvail = eaPeriode;
    e.moteur.programmation.indexPeriode = 0;
    e.ligne->recoit(c.octets, false);
    e.moteur.lien.TriggerAvail();
    EXPECT_DOUBLE_EQ(e.graphe.voie(0).ValeurCourante, c.voie0);
    EXPECT_EQ(e.graphe.voie(1).ValeurCourante, 7);
    EXPECT_DOUBLE_EQ(e.graphe.voie(2).ValeurCourante, c.voie2);
    EXPECT_EQ(e.moteur.lien.etatAvail == eaNone, c.finDuFlux);
    // A frequency above the display range widens it.
    const bool auDela = c.voie0 != valeurAbsente && c.voie0 > 60;
    EXPECT_EQ(e.graphe.voie(0).Maxi, auDela ? 1.1 * c.voie0 : 60);
    EXPECT_EQ(e.moteur.controleur.FaireMajEchelle, auDela);
}

INSTANTIATE_TEST_SUITE_P(
    Memoire, Periodes,
    ::testing::Values(
        // 100 and 200 counts of 100 µs: 100 Hz and 50 Hz.
        CasPeriode{"DeuxPeriodes", QByteArray::fromHex("6400C800"), 100, 50, false},
        CasPeriode{"AucunSignal", QByteArray::fromHex("0000"), valeurAbsente, valeurAbsente, true},
        CasPeriode{"UneVoieSansSignal", QByteArray::fromHex("C8000000"), 50, valeurAbsente, false},
        CasPeriode{"ReponseCoupee", QByteArray::fromHex("6400C8"), 7, 7, false},
        CasPeriode{"OctetsEnTrop", QByteArray::fromHex("6400C80001020304050607"), 100, 50, false},
        CasPeriode{"PeriodeMaximale", QByteArray::fromHex("FFFFFFFF"), 10000.0 / 65535, 10000.0 / 65535, false}),
    [](const ::testing::TestParamInfo<CasPeriode> &info) { return std::string(info.param.nom); });

} // namespace
