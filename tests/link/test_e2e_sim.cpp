// The engine against zelmo-sim on a pseudo-terminal: what goes on the line, read back from
// the emulator's transcript, and what the engine concludes.

#include <ostream>
#include "VueEnregistreuse.h"
#include "link/GrapheSimple.h"
#include "link/MoteurAcquisition.h"
#include "link/PortQt.h"
#include "model/Voie.h"
#include "simulateur_zelmo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QSerialPort>
#include <gtest/gtest.h>

namespace {
using Commandes = QList<QByteArray>;

template <typename Condition>
bool Attend(Condition condition, int ms = 5000)
{
    const QDeadlineTimer fin(ms);
    while (!condition() && !fin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

QByteArray Scenario(const char *interface, const char *douilles = "")
{
    return QByteArray("[interface]\n") + interface + "\n" + douilles;
}

// The engine with a recording view, searching only the emulators it is given.
struct Banc {
    explicit Banc(QList<SimulateurZelmo *> sims)
    {
        for (SimulateurZelmo *sim : sims)
            peripheriques << sim->peripherique();
        moteur.session.enumerePorts = [this] { return peripheriques; };
        moteur.session.memoVerifie = true; // no memory directory: straight to the recognition
    }
    QStringList peripheriques;
    TreglagesAcquisition reglages;
    VueEnregistreuse vue;
    GrapheSimple graphe{reglages};
    TMoteurAcquisition moteur{vue, graphe, reglages};
};

// The link alone on an emulator, in text mode as after a detection.
class SimLigne : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
        ASSERT_EQ(port.ouvre(sim.peripherique(), 9600), PortSerie::Ouverture::Ouvert);
        lien.ZelmoPresent = true;
    }

    // Commands the emulator took, once it has seen `nombre` of them.
    Commandes Recues(int nombre)
    {
        Attend([&] { return sim.commandesRecues().size() >= nombre; }, 3000);
        return sim.commandesRecues();
    }

    SimulateurZelmo sim{{QStringLiteral("--fast")}};
    PortQt port;
    TlienZelmo lien{port};
};

TEST_F(SimLigne, UneCommandeRepeteeNePasseQuUnPlus)
{
    lien.ecritZelmo("ZEA 0", true);
    lien.ecritZelmo("ZEA 0", true);
    EXPECT_EQ(Recues(2), (Commandes{"ZEA 0", "+"}));
    EXPECT_EQ(sim.octetsRecus(), QByteArray("ZEA 0\r+"));
}

TEST_F(SimLigne, DesCommandesAlterneesPassentEnEntier)
{
    for (const char *ordre : {"ZEA 0", "ZEA 1", "ZEA 0"})
        lien.ecritZelmo(ordre, true);
    EXPECT_EQ(Recues(3), (Commandes{"ZEA 0", "ZEA 1", "ZEA 0"}));
}

TEST_F(SimLigne, ModeBinaireUneFoisModeTexteToujours)
{
    lien.SetBinaire();
    lien.SetBinaire();
    lien.ForceAscii();
    lien.ForceAscii();
    EXPECT_EQ(Recues(3), (Commandes{"ZBIN", "ZASC", "+"}));
}

TEST_F(SimLigne, LaLectureDUneEntreeSuitLeModeDesReponses)
{
    lien.SetBinaire();
    const quint16 binaire = lien.GetWord("ZEA 1"); // the thermometer, about 21 °C of 100
    EXPECT_NEAR(binaire, 215, 5);
    lien.ForceAscii();
    QByteArray ligne;
    ASSERT_TRUE(lien.WaitCRLF("ZEA 1", ligne, 3));
    EXPECT_NEAR(ligne.toInt(), 215, 5);
}

TEST_F(SimLigne, LaVitesseNeChangeQueSiElleDiffere)
{
    lien.ChangeVitesse(0);
    lien.ChangeVitesse(2);
    EXPECT_EQ(port.vitesse(), 38400);
    // Both ends now talk at 38400: the interface still answers.
    QByteArray version;
    EXPECT_TRUE(lien.WaitCRLF("ZVERSION", version, 18));
    EXPECT_TRUE(version.contains("Varnel"));
    EXPECT_EQ(Recues(2), (Commandes{"ZBAUDS 2", "ZVERSION"}));
}

struct CasModeleSim {
    const char *nom;
    const char *interface;
    TzelmoVarnel modele;
    bool periodePermis, messageMaj, identDemande;
};

void PrintTo(const CasModeleSim &c, std::ostream *os)
{
    *os << c.nom;
}

class SimModele : public ::testing::TestWithParam<CasModeleSim> {};

TEST_P(SimModele, LaDetectionIdentifieLeModele)
{
    const CasModeleSim &c = GetParam();
    SimulateurZelmo sim({QStringLiteral("--fast")}, Scenario(c.interface));
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    Banc banc({&sim});
    banc.moteur.session.DetecteInterface();
    ASSERT_TRUE(banc.moteur.lien.ZelmoPresent);
    EXPECT_EQ(banc.moteur.session.zelmoVarnel, c.modele);
    EXPECT_EQ(banc.moteur.session.PeriodePermis, c.periodePermis);
    EXPECT_EQ(banc.moteur.session.messageMaj, c.messageMaj);
    EXPECT_EQ(banc.vue.statut[2], QStringLiteral("Zelmo Varnel II présent"));
    EXPECT_EQ(banc.moteur.session.NumeroCom, 1);
    const Commandes recues = sim.commandesRecues();
    ASSERT_GE(recues.size(), 1);
    EXPECT_EQ(recues.first(), "ZVERSION");
    EXPECT_EQ(recues.contains("ZIDENT"), c.identDemande);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, SimModele,
    ::testing::Values(CasModeleSim{"graphique", "model = graphic\nfirmware = 2.26", zvGraphique, true, false, true},
                      CasModeleSim{"graphiqueAncien", "model = graphic\nfirmware = 2.20", zvGraphique, false, true, true},
                      CasModeleSim{"numerique", "model = numeric\nfirmware = 1.20", zvNumerique, false, true, false},
                      CasModeleSim{"rando", "model = rando\nfirmware = 1.07", zvRando, true, false, true},
                      CasModeleSim{"micro", "model = micro\nfirmware = 1.10", zvMicro, false, true, true},
                      CasModeleSim{"microUsb", "model = micro-usb\nfirmware = 1.23", zvMicroUSB, true, false, true}),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(SimDetection, UnPortMuetOuEtrangerEstPasse)
{
    SimulateurZelmo muet({QStringLiteral("--fast"), QStringLiteral("--fault"), QStringLiteral("ZVERSION:silent")});
    SimulateurZelmo etranger({QStringLiteral("--fast"), QStringLiteral("--fault"), QStringLiteral("foreign")});
    SimulateurZelmo varnel({QStringLiteral("--fast")});
    for (SimulateurZelmo *sim : {&muet, &etranger, &varnel})
        ASSERT_TRUE(sim->demarre()) << qPrintable(sim->erreur());
    Banc banc({&muet, &etranger, &varnel});
    banc.moteur.session.DetecteInterface();
    ASSERT_TRUE(banc.moteur.lien.ZelmoPresent);
    EXPECT_EQ(banc.moteur.session.NumeroCom, 3);
    EXPECT_EQ(banc.moteur.session.cheminCom, varnel.peripherique());
    EXPECT_EQ(muet.commandesRecues(), Commandes{"ZVERSION"});
    EXPECT_EQ(etranger.commandesRecues(), Commandes{"ZVERSION"});
}

TEST(SimDetection, UnPortTenuParUnAutreProgrammeDonneLErreurDeVoie)
{
    SimulateurZelmo sim({QStringLiteral("--fast")});
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    QSerialPort autreProgramme(sim.peripherique());
    ASSERT_TRUE(autreProgramme.open(QIODevice::ReadWrite));
    Banc banc({&sim});
    banc.moteur.session.DetecteInterface();
    EXPECT_FALSE(banc.moteur.lien.ZelmoPresent);
    EXPECT_TRUE(banc.vue.journal.contains(QStringLiteral("statut 2 Erreur  gestion voie série")));
    EXPECT_EQ(banc.vue.statut[2], QStringLiteral("Zelmo Varnel II non détecté sur ") + sim.peripherique());
    EXPECT_TRUE(sim.commandesRecues().isEmpty());
}

// Recognition of the built-in scenario: a ±6 V voltmeter on socket 0 (a 50 Hz sine of ±4 V)
// and a 0..100 °C thermometer on socket 1 (about 21 °C).
void VerifieCapsulesDuScenario(GrapheSimple &graphe)
{
    const Tvoie &volt = graphe.voie(0);
    const Tvoie &thermo = graphe.voie(1);
    ASSERT_TRUE(volt.active);
    ASSERT_TRUE(thermo.active);
    EXPECT_FALSE(graphe.voie(2).active);
    EXPECT_FALSE(graphe.voie(3).active);
    EXPECT_EQ(volt.indexCapsule, 9);
    EXPECT_EQ(volt.nomUnite(), QStringLiteral("V"));
    EXPECT_EQ(volt.nom, QStringLiteral("V"));
    EXPECT_DOUBLE_EQ(volt.Mini, -6);
    EXPECT_DOUBLE_EQ(volt.Maxi, 6);
    EXPECT_LE(std::abs(volt.ValeurCourante), 4.2);
    EXPECT_EQ(thermo.indexCapsule, 19);
    EXPECT_EQ(thermo.nomUnite(), QStringLiteral("°C"));
    EXPECT_DOUBLE_EQ(thermo.Mini, 0);
    EXPECT_DOUBLE_EQ(thermo.Maxi, 100);
    EXPECT_NEAR(thermo.ValeurCourante, 21, 2);
}

class SimReconnaissance : public ::testing::Test {
protected:
    void Detecte(QStringList arguments = {})
    {
        sim = std::make_unique<SimulateurZelmo>(QStringList{QStringLiteral("--fast")} + arguments);
        ASSERT_TRUE(sim->demarre()) << qPrintable(sim->erreur());
        banc = std::make_unique<Banc>(QList<SimulateurZelmo *>{sim.get()});
        banc->moteur.crochets.AfficheReglage = [this] { ++reglages; };
        banc->moteur.session.DetecteInterface();
        ASSERT_TRUE(banc->moteur.lien.ZelmoPresent);
    }
    bool RecoFinie()
    {
        return Attend([&] { return banc->moteur.lien.etatAvail == eaNone; });
    }

    std::unique_ptr<SimulateurZelmo> sim;
    std::unique_ptr<Banc> banc;
    int reglages = 0;
};

TEST_F(SimReconnaissance, CapsulesDuScenarioEnTexteEtEnBinaire)
{
    Detecte();
    // The detection leaves the link in text mode and asks at once.
    ASSERT_TRUE(RecoFinie());
    VerifieCapsulesDuScenario(banc->graphe);
    EXPECT_EQ(reglages, 1);

    for (int v : {0, 1}) { // as if unplugged meanwhile: everything comes from the new reply
        Tvoie &voie = banc->graphe.voie(v);
        voie.active = false;
        voie.indexCapsule = 0;
        voie.setNomUnite(QString());
        voie.setMinMax(-5, 5);
    }
    banc->moteur.reconnaissance.RecoBtnClick();
    ASSERT_TRUE(RecoFinie());
    VerifieCapsulesDuScenario(banc->graphe);
    EXPECT_EQ(reglages, 2);
    const Commandes recues = sim->commandesRecues();
    EXPECT_EQ(recues, (Commandes{"ZVERSION", "ZIDENT", "ZASC", "ZRECO", "ZBIN", "ZRECO"}));
}

TEST_F(SimReconnaissance, UneReponseDeTrenteEtUnOctetsLaisseLeChienDeGardeAgir)
{
    Detecte({QStringLiteral("--fault"), QStringLiteral("ZRECO#2:truncate=31")});
    ASSERT_TRUE(RecoFinie());
    banc->moteur.lien.SetBinaire();
    banc->moteur.reconnaissance.LanceReconnaissance();
    ASSERT_TRUE(Attend([&] { return !banc->moteur.reconnaissance.TimerReco.isActive(); }, 3000));
    EXPECT_EQ(banc->moteur.lien.etatAvail, eaReco); // never completed
    EXPECT_EQ(banc->moteur.reconnaissance.reco.IndexReco, 31);
    EXPECT_TRUE(banc->moteur.lien.oldOrdre.isEmpty());
    EXPECT_TRUE(banc->vue.actives.value(VueMoteur::cmdReco));
    // The next request goes in full and completes.
    banc->moteur.reconnaissance.LanceReconnaissance();
    ASSERT_TRUE(RecoFinie());
    EXPECT_EQ(sim->commandesRecues().last(), "ZRECO");
    VerifieCapsulesDuScenario(banc->graphe);
}

struct CasDefaut {
    const char *nom;
    const char *defaut;
};

void PrintTo(const CasDefaut &c, std::ostream *os)
{
    *os << c.nom;
}

class DefautDeLigne : public SimReconnaissance, public ::testing::WithParamInterface<CasDefaut> {};

TEST_P(DefautDeLigne, LeMoteurSeRemetDesOctetsMauvais)
{
    Detecte({QStringLiteral("--fault"), QString::fromLatin1(GetParam().defaut)});
    // Whatever arrives, the watchdog or the lost line ends the recognition within a second.
    ASSERT_TRUE(Attend([&] { return !banc->moteur.reconnaissance.TimerReco.isActive(); }, 3000));
    QCoreApplication::processEvents();
    if (!banc->moteur.lien.ZelmoPresent) {
        EXPECT_TRUE(banc->vue.panneauxVisibles.value(VueMoteur::pnZelmoAbsent));
        return;
    }
    // The link still works afterwards.
    QByteArray version;
    EXPECT_TRUE(banc->moteur.lien.WaitCRLF("ZVERSION", version, 18));
}

INSTANTIATE_TEST_SUITE_P(Defauts, DefautDeLigne,
                         ::testing::Values(CasDefaut{"octetPerdu", "ZRECO:drop=5"},
                                           CasDefaut{"octetsFaux", "ZRECO:corrupt=3"},
                                           CasDefaut{"tronquee", "ZRECO:truncate=10"},
                                           CasDefaut{"enRetard", "ZRECO:delay=1500"},
                                           CasDefaut{"muette", "ZRECO:silent"},
                                           CasDefaut{"raccrocheEnCours", "ZRECO:hangup=6"}),
                         [](const auto &info) { return std::string(info.param.nom); });

TEST(SimLignePerdue, UnRaccrochePendantLaSondeNeBloqueRien)
{
    SimulateurZelmo sim({QStringLiteral("--fast"), QStringLiteral("--fault"), QStringLiteral("ZVERSION:hangup=5")});
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    Banc banc({&sim});
    banc.moteur.session.DetecteInterface();
    QCoreApplication::processEvents();
    EXPECT_FALSE(banc.moteur.lien.ZelmoPresent);
    EXPECT_TRUE(banc.vue.panneauxVisibles.value(VueMoteur::pnZelmoAbsent));
}

// An adapter pulled and plugged back comes under another device name: the search finds it
// on whichever port it now is.
TEST(SimLignePerdue, VerifierRetrouveLInterfaceSurUnAutrePort)
{
    // The first adapter under a name that goes with it, as a pulled adapter's device node does.
    // A dead emulator's /dev/pts name may already be another test's emulator when it is tried.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString premierNom = dossier.filePath(QStringLiteral("ttyUSB0"));
    SimulateurZelmo avant({QStringLiteral("--fast"), QStringLiteral("--link"), premierNom});
    ASSERT_TRUE(avant.demarre()) << qPrintable(avant.erreur());
    Banc banc(QList<SimulateurZelmo *>{});
    banc.peripheriques << premierNom;
    banc.moteur.session.DetecteInterface();
    ASSERT_TRUE(Attend([&] { return banc.moteur.lien.etatAvail != eaReco && banc.moteur.NbreVoie > 0; }));
    // Started first, so that the system cannot give it the device name the first one had.
    SimulateurZelmo apres({QStringLiteral("--fast")});
    ASSERT_TRUE(apres.demarre()) << qPrintable(apres.erreur());
    avant.tue();
    QFile::remove(premierNom);
    ASSERT_TRUE(Attend([&] { return banc.vue.panneauxVisibles.value(VueMoteur::pnZelmoAbsent); }));

    banc.peripheriques << apres.peripherique();
    banc.moteur.session.VerifierBtnClick();
    ASSERT_TRUE(banc.moteur.lien.ZelmoPresent);
    EXPECT_EQ(banc.moteur.session.cheminCom, apres.peripherique());
    EXPECT_EQ(banc.moteur.session.NumeroCom, 2);
    EXPECT_FALSE(banc.vue.panneauxVisibles.value(VueMoteur::pnZelmoAbsent));
    EXPECT_EQ(banc.vue.statut[2], QStringLiteral("Zelmo Varnel II présent"));
    ASSERT_TRUE(Attend([&] { return apres.commandesRecues().contains("ZRECO"); }));
}
} // namespace
