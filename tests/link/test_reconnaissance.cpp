// Capsule recognition: the reply applied to the four channels, the roles of the fixed
// capsules, and the watchdog.

#include <ostream>
#include "MoteurEnMemoire.h"
#include "link/Reglages.h"
#include "model/Voie.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

namespace {
struct Prises {
    int reco[4] = {};
    int gamme[4] = {};
    int ea[8] = {};
    quint8 front = 0;
};

QByteArray Binaire(const Prises &p)
{
    QByteArray r(8, '\0');
    r[0] = char(p.front);
    for (int g : p.gamme)
        r += char(g);
    for (int v : p.reco)
        r += char(v);
    for (int m : p.ea) {
        r += char((m & 3) << 6);
        r += char(m >> 2);
    }
    return r;
}

QByteArray Texte(const Prises &p)
{
    QByteArray r = QByteArray::number(p.front) + ",0,0,0\n";
    for (int g : p.gamme)
        r += QByteArray::number(g) + ',';
    for (int v : p.reco)
        r += QByteArray::number(v) + ',';
    for (int m : p.ea)
        r += QByteArray::number(m) + ',';
    return r + '\r';
}

class Reconnaissance : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.appareils(1);
        ASSERT_EQ(m.ligne->ouvre(QStringLiteral("/dev/mem1"), 9600), PortSerie::Ouverture::Ouvert);
        m.moteur.lien.ZelmoPresent = true;
        m.moteur.lien.BinaireActif = true;
        m.moteur.reglages.ModeAcquisition = maPoint;
        m.moteur.reglages.ModeSynchro = msRelaxe;
        auto &c = m.moteur.crochets;
        c.EffaceDonnees = [this] { appels << "EffaceDonnees"; };
        c.AfficheReglage = [this] { appels << "AfficheReglage"; };
        c.AfficheMesures = [this] { appels << "AfficheMesures"; };
        c.LanceAcq = [this] { appels << "LanceAcq"; };
        c.SortieBinaire = [this](bool actif, int v) { appels << QStringLiteral("SortieBinaire %1 %2").arg(actif).arg(v); };
    }

    void Reconnait(const Prises &p, bool binaire = true)
    {
        m.moteur.lien.BinaireActif = binaire;
        m.moteur.reconnaissance.LanceReconnaissance();
        m.ligne->recoit(binaire ? Binaire(p) : Texte(p));
        QCoreApplication::processEvents(); // posted messages
    }
    Tvoie &voie(int v) { return m.graphe.voie(v); }

    MoteurEnMemoire m;
    QStringList appels;
};

Prises DeuxVoltmetresEtUnThermometre()
{
    Prises p;
    p.reco[0] = 80; // ±6 V
    p.reco[1] = 80;
    p.reco[2] = 179; // 0..100 °C
    p.ea[0] = 512;
    p.ea[1] = 768;
    p.ea[2] = 256;
    return p;
}

class DeuxModes : public Reconnaissance, public ::testing::WithParamInterface<bool> {};

TEST_P(DeuxModes, LesCapsulesDonnentUniteNomEtGamme)
{
    Reconnait(DeuxVoltmetresEtUnThermometre(), GetParam());
    EXPECT_EQ(m.moteur.lien.etatAvail, eaNone);
    ASSERT_TRUE(voie(0).active && voie(1).active && voie(2).active);
    EXPECT_FALSE(voie(3).active);
    EXPECT_EQ(voie(0).indexCapsule, 9);
    EXPECT_EQ(voie(0).nomUnite(), QStringLiteral("V"));
    EXPECT_EQ(voie(0).nom, QStringLiteral("V0"));
    EXPECT_EQ(voie(1).nom, QStringLiteral("V1"));
    EXPECT_DOUBLE_EQ(voie(0).Mini, -6);
    EXPECT_DOUBLE_EQ(voie(0).Maxi, 6);
    EXPECT_DOUBLE_EQ(voie(1).ValeurCourante, 3.0); // -6 + 12 × 768 / 1024
    EXPECT_EQ(voie(2).indexCapsule, 19);
    EXPECT_EQ(voie(2).nomUnite(), QStringLiteral("°C"));
    EXPECT_DOUBLE_EQ(voie(2).Maxi, 100);
    EXPECT_DOUBLE_EQ(voie(2).ValeurCourante, 25);
    EXPECT_EQ(voie(2).ValeurHard, 256);
    EXPECT_TRUE(m.moteur.reconnaissance.ModifReconnaissance);
    EXPECT_EQ(appels, (QStringList{"EffaceDonnees", "AfficheReglage"}));
    EXPECT_TRUE(m.vue.actives.value(VueMoteur::cmdReco));
    EXPECT_EQ(m.moteur.NbreVoie, 3);
}

INSTANTIATE_TEST_SUITE_P(Reponses, DeuxModes, ::testing::Values(true, false),
                         [](const auto &info) { return std::string(info.param ? "binaire" : "texte"); });

TEST_F(Reconnaissance, SansChangementLesMesuresOuLAcquisitionSuivent)
{
    Reconnait(DeuxVoltmetresEtUnThermometre());
    appels.clear();
    Reconnait(DeuxVoltmetresEtUnThermometre());
    EXPECT_FALSE(m.moteur.reconnaissance.ModifReconnaissance);
    EXPECT_EQ(appels, QStringList{"AfficheMesures"});
    appels.clear();
    m.moteur.reconnaissance.LancerFinReco = true;
    Reconnait(DeuxVoltmetresEtUnThermometre());
    EXPECT_EQ(appels, QStringList{"LanceAcq"});
}

// A page is shown: one reply with other capsules (a noisy byte, or a capsule really changed)
// is asked again before the page goes; only two replies in a row change the channels.
TEST_F(Reconnaissance, SousUnePageUnChangementDeCapsulesAttendUneSecondeReponse)
{
    Reconnait(DeuxVoltmetresEtUnThermometre());
    m.graphe.NbreAff() = 12;
    Prises bruit = DeuxVoltmetresEtUnThermometre();
    bruit.reco[0] = 80 ^ 0xFF; // a corrupted byte: no capsule on socket 0
    Prises autre = DeuxVoltmetresEtUnThermometre();
    autre.reco[1] = 179;       // a thermometer really plugged on socket 1
    const struct { const char *cas; Prises premiere, seconde; bool applique; } cas[] = {
        {"bruit", bruit, DeuxVoltmetresEtUnThermometre(), false},
        {"changement", autre, autre, true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.cas);
        appels.clear();
        m.commandes.clear();
        Reconnait(c.premiere);
        EXPECT_TRUE(appels.isEmpty());
        EXPECT_TRUE(voie(0).active);
        EXPECT_EQ(voie(1).indexCapsule, 9);
        EXPECT_EQ(m.commandes, (QStringList{"/dev/mem1 ZRECO", "/dev/mem1 ZRECO"})); // asked again at once
        EXPECT_EQ(m.moteur.lien.etatAvail, eaReco);
        m.ligne->recoit(Binaire(c.seconde));
        QCoreApplication::processEvents();
        EXPECT_EQ(appels.contains("EffaceDonnees"), c.applique);
        EXPECT_EQ(voie(1).indexCapsule, c.applique ? 19 : 9);
    }
}

TEST_F(Reconnaissance, UneConfigurationChargeeGardeSesNoms)
{
    for (int v : {0, 1}) {
        voie(v).configCharge = true;
        voie(v).indexConfig = 9;
        voie(v).nomConfig = QStringLiteral("U%1").arg(v + 1);
    }
    Reconnait(DeuxVoltmetresEtUnThermometre());
    EXPECT_EQ(voie(0).nom, QStringLiteral("U1"));
    EXPECT_EQ(voie(1).nom, QStringLiteral("U2"));
    EXPECT_EQ(voie(2).nom.size(), 1); // the thermometer's own symbol
}

struct CasRole {
    const char *nom;
    int socket, reco, gamme;
    TmodeAcquisition mode;
    TmodeSynchro synchro;
    quint8 voieSynchro;
    bool panneauMode;
};

void PrintTo(const CasRole &c, std::ostream *os)
{
    *os << c.nom;
}

class Role : public Reconnaissance, public ::testing::WithParamInterface<CasRole> {};

TEST_P(Role, LaCapsuleFixeLeModeEtLaSynchro)
{
    const CasRole &c = GetParam();
    Prises p;
    p.reco[c.socket] = c.reco;
    p.gamme[c.socket] = c.gamme;
    Reconnait(p);
    EXPECT_EQ(m.moteur.reglages.ModeAcquisition, c.mode);
    EXPECT_EQ(m.moteur.reglages.ModeSynchro, c.synchro);
    EXPECT_EQ(m.moteur.reglages.VoieSynchro, c.voieSynchro);
    EXPECT_EQ(m.vue.panneauxVisibles.value(VueMoteur::pnMode), c.panneauMode);
}

INSTANTIATE_TEST_SUITE_P(
    Capsules, Role,
    ::testing::Values(CasRole{"cardiaque", 1, 127, 0, maCardiaque, msUtilisateur, 1, false},
                      CasRole{"synchroParAlias", 2, 234, 0, maTemps, msFront, 2, false},
                      CasRole{"synchroAnalogique", 3, 54, 1, maTemps, msAnalogique, 0, false},
                      CasRole{"fourcheSurZero", 0, 220, 0, maFourchette, msRelaxe, 0, false},
                      CasRole{"fourcheAilleurs", 1, 220, 0, maTemps, msRelaxe, 0, false},
                      CasRole{"stimulation", 3, 80, 1, maTemps, msUtilisateur, 3, false},
                      CasRole{"radarSeul", 0, 85, 0, maRadar, msRelaxe, 4, false},
                      CasRole{"voltmetre", 0, 80, 0, maPoint, msRelaxe, 4, true}),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(Reconnaissance, EffetsDesCapsulesARole)
{
    Prises p;
    p.reco[0] = 220; // optical fork
    p.reco[1] = 127; // heart rate, found as 1
    p.reco[3] = 80;  // stimulation
    p.gamme[3] = 1;
    Reconnait(p);
    EXPECT_EQ(voie(0).nom, QStringLiteral("x"));
    EXPECT_EQ(voie(0).nomUnite(), QStringLiteral("m"));
    EXPECT_DOUBLE_EQ(voie(0).Mini, -0.25);
    EXPECT_EQ(voie(4).nom, QStringLiteral("t"));
    EXPECT_DOUBLE_EQ(voie(4).Maxi, 1);
    EXPECT_TRUE(m.graphe.CapsuleCardiaque());
    EXPECT_TRUE(m.graphe.CapsuleStimul());
    EXPECT_EQ(m.moteur.reconnaissance.ValeurFrequence, 60);
    EXPECT_EQ(appels.filter("SortieBinaire"), (QStringList{"SortieBinaire 0 1", "SortieBinaire 1 3"}));
}

TEST_F(Reconnaissance, UneSynchroEnFrequencePrendLUniteVoulueEtSaPrise)
{
    m.moteur.reconnaissance.mesureFreqGlb = true;
    m.moteur.reconnaissance.uniteFreq = QStringLiteral("Hz");
    Prises p;
    p.reco[2] = 30; // synchro
    Reconnait(p);
    EXPECT_TRUE(voie(2).mesureFreq);
    EXPECT_EQ(voie(2).nomUnite(), QStringLiteral("Hz"));
    // The socket whose pulses are counted.
    EXPECT_EQ(m.moteur.reglages.VoieSynchro, 2);
    EXPECT_EQ(m.moteur.reconnaissance.NbreEF, 1);
}

TEST_F(Reconnaissance, SansCapsuleLesCommandesSontDesactiveesEtLaReconnaissanceRepart)
{
    Reconnait(Prises{});
    EXPECT_EQ(m.moteur.NbreVoie, 0);
    EXPECT_FALSE(m.vue.actives.value(VueMoteur::cmdAcquisition, true));
    EXPECT_TRUE(m.vue.actives.value(VueMoteur::cmdReco));
    EXPECT_TRUE(m.moteur.Timer.isActive());
    EXPECT_EQ(m.moteur.Timer.interval(), 1000);
    EXPECT_TRUE(appels.isEmpty());
}

TEST_F(Reconnaissance, UneReponseAvecDonneesDeFrontEstIgnoreeQuandOnLeDemande)
{
    Prises p = DeuxVoltmetresEtUnThermometre();
    p.front = 1;
    m.moteur.reconnaissance.erreurSiFront = true;
    Reconnait(p);
    EXPECT_EQ(m.moteur.lien.etatAvail, eaReco);
    EXPECT_FALSE(voie(0).active);
    EXPECT_FALSE(m.moteur.reconnaissance.TimerReco.isActive());
    m.moteur.reconnaissance.erreurSiFront = false;
    Reconnait(p);
    EXPECT_TRUE(voie(0).active);
    EXPECT_TRUE(m.moteur.reconnaissance.erreurSiFront); // no capsule of this reply has edge data
}

class ChienDeGarde : public Reconnaissance, public ::testing::WithParamInterface<bool> {};

TEST_P(ChienDeGarde, UneReponseIncompleteLaisseLeChienDeGardeLiberer)
{
    const bool voiesActives = GetParam();
    if (voiesActives) {
        Reconnait(DeuxVoltmetresEtUnThermometre());
        appels.clear();
        m.moteur.reconnaissance.LancerFinReco = true;
    }
    m.moteur.lien.oldOrdre = "ZRECO";
    m.moteur.reconnaissance.LanceReconnaissance();
    m.ligne->recoit(Binaire(DeuxVoltmetresEtUnThermometre()).left(31));
    EXPECT_EQ(m.moteur.lien.etatAvail, eaReco);
    QElapsedTimer attente;
    attente.start();
    while (m.moteur.reconnaissance.TimerReco.isActive() && attente.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m.moteur.reconnaissance.TimerReco.isActive());
    EXPECT_GE(attente.elapsed(), 900);
    EXPECT_TRUE(m.moteur.lien.oldOrdre.isEmpty());
    EXPECT_TRUE(m.vue.actives.value(VueMoteur::cmdReco));
    if (voiesActives) {
        EXPECT_EQ(appels, QStringList{"LanceAcq"});
    } else {
        EXPECT_TRUE(appels.isEmpty());
        EXPECT_FALSE(m.vue.actives.value(VueMoteur::cmdAcquisition, true));
        EXPECT_TRUE(m.moteur.Timer.isActive());
    }
    m.ligne->ecrits.clear();
    m.moteur.reconnaissance.LanceReconnaissance();
    EXPECT_EQ(m.ligne->ecrits, QByteArray("ZRECO\r")); // in full again
}

INSTANTIATE_TEST_SUITE_P(Voies, ChienDeGarde, ::testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "actives" : "aucune"); });

TEST_F(Reconnaissance, LeBoutonRecoPasseEnBinaireEtNAttendQueSansVoie)
{
    m.moteur.lien.BinaireActif = false;
    m.moteur.reconnaissance.RecoBtnClick();
    EXPECT_EQ(m.ligne->ecrits, QByteArray("ZBIN\rZRECO\r"));
    EXPECT_FALSE(m.vue.actives.value(VueMoteur::cmdReco, true));
    m.ligne->recoit(Binaire(DeuxVoltmetresEtUnThermometre()));
    m.moteur.reglages.ModeAcquisition = maTemps;
    m.ligne->ecrits.clear();
    m.moteur.reconnaissance.RecoBtnClick();
    EXPECT_TRUE(m.ligne->ecrits.isEmpty()); // the next live reading recognises
    EXPECT_TRUE(m.moteur.reconnaissance.LectureReco);
}
} // namespace
