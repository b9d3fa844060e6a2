// The controller on a line played in memory: single points, automatic recording, undo,
// long-duration points and command states.

#include "MoteurEnMemoire.h"
#include "link/Reglages.h"
#include "model/Numerique.h"
#include "model/Voie.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class Controleur : public ::testing::Test {
protected:
    void SetUp() override
    {
        banc.appareils(1);
        banc.ligne->ouvre(QStringLiteral("/dev/mem1"), 9600);
        m.reglages.ModeAcquisition = maPoint;
        m.reglages.ModeSynchro = msRelaxe;
    }
    Tvoie &voie(int v) { return banc.graphe.voie(v); }
    void mesure(int v, double valeur)
    {
        voie(v).ValeurCourante = valeur;
        voie(v).valeurAff = valeur;
    }
    MoteurEnMemoire banc;
    TMoteurAcquisition &m = banc.moteur;
};

TEST_F(Controleur, EnregistrementAutomatiqueSurEcartSignificatif)
{
    voie(0).active = true;
    voie(0).setMinMax(0, 10);
    voie(1).active = true;
    voie(1).setMinMax(0, 100);
    banc.graphe.PointAuto() = true;
    m.commandes.AutoEnCours = true;
    m.reglages.EcartAuto = 2;
    mesure(0, 5);
    mesure(1, 50);
    m.controleur.TimerTimer(); // the first point is always recorded
    ASSERT_EQ(banc.graphe.NbreAff(), 1);

    mesure(0, 5.1); // 1 % + 1 %: not more than 2 %
    mesure(1, 51);
    m.controleur.TimerTimer();
    EXPECT_EQ(banc.graphe.NbreAff(), 1);

    mesure(0, 5.3);
    mesure(1, 50);
    m.controleur.TimerTimer();
    ASSERT_EQ(banc.graphe.NbreAff(), 2);
    EXPECT_DOUBLE_EQ(voie(0).vecteurAff[1], 5.3);
}

TEST_F(Controleur, PointRefuseQuandUneVoieNALaPasDeValeur)
{
    m.reglages.ModeAcquisition = maClavier;
    voie(0).active = true;
    voie(1).active = true;
    mesure(0, 1);
    mesure(1, valeurAbsente);
    m.commandes.EnregistreBtnClick();
    EXPECT_EQ(banc.graphe.NbreAff(), 0);
    EXPECT_EQ(banc.vue.voltmetres.value(1), QStringLiteral("Erreur d'acquisition sur une voie"));
    EXPECT_FALSE(banc.vue.voltmetres.contains(0));
}

TEST_F(Controleur, DefaireRetireLeDernierPoint)
{
    voie(0).active = true;
    m.commandes.UndoBtnClick();
    EXPECT_EQ(banc.graphe.NbreAff(), 0);
    EXPECT_EQ(banc.vue.redessins, 0);

    mesure(0, 1);
    m.commandes.EnregistrePoint();
    mesure(0, 2);
    m.commandes.EnregistrePoint();
    m.commandes.UndoBtnClick();
    EXPECT_EQ(banc.graphe.NbreAff(), 1);
    EXPECT_TRUE(banc.vue.actives.value(VueMoteur::cmdDefaire));
    m.commandes.UndoBtnClick();
    EXPECT_FALSE(banc.vue.actives.value(VueMoteur::cmdDefaire));
}

TEST_F(Controleur, LaSerieDePointsNeDepassePasSaTaille)
{
    voie(0).active = true;
    mesure(0, 1);
    banc.graphe.NbreAff() = TailleVecteur;
    m.commandes.EnregistrePoint();
    EXPECT_EQ(banc.graphe.NbreAff(), TailleVecteur);
}

// Long duration: the readings of the ticks between two periods overwrite the point, which is
// committed at the first tick a period after the previous one.
TEST_F(Controleur, LongueDureeValideUnPointParPeriode)
{
    m.reglages.ModeAcquisition = maLongueDuree;
    m.reglages.PeriodeEch = 2;
    m.lien.ZelmoPresent = true;
    m.lien.BinaireActif = true;
    voie(0).active = true;
    voie(0).setMinMax(0, 1024);
    banc.graphe.NbreInter() = 3;
    m.etatAcq = eaAttenteResul;
    const QDateTime debut = QDateTime::currentDateTime();
    const auto tick = [&](double secondes, int lecture) {
        banc.reponses["ZEA 0"] = QByteArray().append(char((lecture & 3) << 6)).append(char(lecture >> 2));
        m.InstantDebut = debut.addMSecs(-qint64(secondes * 1000));
        m.controleur.TimerTimer();
    };
    tick(0, 100);
    EXPECT_EQ(banc.graphe.NbreCourant(), 1);
    tick(1, 200);
    EXPECT_EQ(banc.graphe.NbreCourant(), 1);
    EXPECT_EQ(voie(0).vecteurCourant[1], 200);
    tick(1.5, 300);
    EXPECT_EQ(banc.graphe.NbreCourant(), 1);
    tick(2.1, 400);
    EXPECT_EQ(banc.graphe.NbreCourant(), 2);
    EXPECT_EQ(voie(0).vecteurAff[1], 400);
    EXPECT_NEAR(voie(4).vecteurAff[1], 2.1, 0.05);
    tick(4.2, 500);
    EXPECT_EQ(m.etatAcq, eaTerminee);
    EXPECT_EQ(banc.graphe.NbreAff(), 3);
    EXPECT_EQ(banc.vue.statut[2], QStringLiteral("Acquisition terminée"));
}

// Long duration: a reading short of a byte is missing on its point, not a value made of half
// a reading; when the line goes during the readings, the point they were for is not committed
// and the page keeps the complete ones.
TEST_F(Controleur, LongueDureeUneLectureCoupeeNEstPasUneValeur)
{
    for (const bool perte : {false, true}) {
        SCOPED_TRACE(perte ? "ligne perdue" : "octet manquant");
        MoteurEnMemoire b;
        b.appareils(1);
        b.ligne->ouvre(QStringLiteral("/dev/mem1"), 9600);
        TMoteurAcquisition &e = b.moteur;
        e.reglages.ModeAcquisition = maLongueDuree;
        e.reglages.PeriodeEch = 1;
        e.lien.ZelmoPresent = true;
        e.lien.BinaireActif = true;
        b.graphe.voie(0).active = true;
        b.graphe.voie(0).setMinMax(0, 1024);
        b.graphe.NbreInter() = 5;
        e.etatAcq = eaAttenteResul;
        const QDateTime debut = QDateTime::currentDateTime();
        b.reponses["ZEA 0"] = QByteArray("\x40\x7D", 2); // 501
        e.controleur.TimerTimer();
        ASSERT_EQ(b.graphe.NbreAff(), 1);
        ASSERT_EQ(b.graphe.voie(0).vecteurAff[0], 501);

        b.reponses["ZEA 0"] = QByteArray("\x40", 1);
        if (perte) {
            const auto repond = b.ligne->repond;
            b.ligne->repond = [&b, repond](const QByteArray &ecrit) {
                const QByteArray reponse = repond(ecrit);
                b.ligne->coupe();
                return reponse;
            };
        }
        e.InstantDebut = debut.addMSecs(-1100);
        e.controleur.TimerTimer();
        QCoreApplication::processEvents();
        if (perte) {
            EXPECT_EQ(b.graphe.NbreAff(), 1);
            EXPECT_EQ(e.etatAcq, eaTerminee);
            EXPECT_EQ(b.vue.statut[2], QStringLiteral("Liaison perdue sur /dev/mem1 : 1 point conservé"));
        } else {
            ASSERT_EQ(b.graphe.NbreAff(), 2);
            EXPECT_EQ(b.graphe.voie(0).vecteurAff[1], valeurAbsente);
        }
        EXPECT_EQ(b.graphe.voie(0).vecteurAff[0], 501);
    }
}

TEST_F(Controleur, EtatsDesCommandesEnModeTemporel)
{
    m.reglages.ModeAcquisition = maTemps;
    m.reglages.ModeSynchro = msUtilisateur;
    voie(0).active = true;
    m.etatAcq = eaAttenteSynchro;
    m.commandes.MajCommandes();
    EXPECT_TRUE(banc.vue.actives.value(VueMoteur::cmdAcquisition));
    EXPECT_FALSE(banc.vue.actives.value(VueMoteur::cmdArret));
    EXPECT_EQ(banc.vue.statut[2], QStringLiteral(" Cliquer \"Acquisition\" ou frapper la barre pour démarrer l'enregistrement"));

    m.etatAcq = eaAttenteResul;
    m.commandes.MajCommandes();
    EXPECT_FALSE(banc.vue.actives.value(VueMoteur::cmdAcquisition));
    EXPECT_TRUE(banc.vue.actives.value(VueMoteur::cmdArret));
    EXPECT_FALSE(banc.vue.actives.value(VueMoteur::cmdMode));
    EXPECT_EQ(banc.vue.statut[2], QStringLiteral("Attente de synchronisation")); // no point yet
}

TEST_F(Controleur, SansVoieActiveSeulReco)
{
    m.commandes.MajCommandes();
    EXPECT_TRUE(banc.vue.actives.value(VueMoteur::cmdReco));
    EXPECT_FALSE(banc.vue.actives.value(VueMoteur::cmdAcquisition));
}

} // namespace

namespace {
// A subsystem beside the engine's parts, as the special sensors will come: it takes the tick
// of its mode and the bytes of its reception state, and lets go of them when it ends.
class ModuleTemoin : public TpartieMoteur {
public:
    ModuleTemoin(TMoteurAcquisition &moteur, QStringList &journal) : TpartieMoteur(moteur), journal(journal)
    {
        m.crochets.TickRadar = [this] { this->journal << QStringLiteral("tick"); };
        lien.installeDecodeur(eaRadarAuto, [this](quint8 octet) { this->journal << QString::number(octet); });
    }
    ~ModuleTemoin() override
    {
        m.crochets.TickRadar = nullptr;
        lien.installeDecodeur(eaRadarAuto, nullptr);
        journal << QStringLiteral("fin");
    }

private:
    QStringList &journal;
};
} // namespace

TEST(ModuleMoteur, BrancheSurLesCrochetsEtDetruitAvantLesParties)
{
    QStringList journal;
    auto banc = std::make_unique<MoteurEnMemoire>();
    TMoteurAcquisition &m = banc->moteur;
    banc->appareils(1);
    banc->ligne->ouvre(QStringLiteral("/dev/mem1"), 9600);
    m.lien.ZelmoPresent = true;
    m.reglages.ModeAcquisition = maRadar;
    banc->graphe.voie(0).active = true;
    m.ajouteModule<ModuleTemoin>(journal);

    m.controleur.TimerTimer();
    m.lien.etatAvail = eaRadarAuto;
    banc->ligne->recoit(QByteArray("\x05\x07"), false);
    m.lien.TriggerAvail();
    banc.reset();
    EXPECT_EQ(journal, (QStringList{QStringLiteral("tick"), QStringLiteral("5"), QStringLiteral("7"),
                                    QStringLiteral("fin")}));
}

namespace {
// The live readings and the sweeps go through messages the engine posts to itself; one posted
// just before a dialog suspends the acquisition, or just before "Arrêt", would run inside the
// dialog's event loop or after the stop.
class MessagesPostes : public Controleur {
protected:
    void SetUp() override
    {
        Controleur::SetUp();
        m.reglages.ModeAcquisition = maTemps;
        m.lien.ZelmoPresent = true;
        voie(0).active = true;
        voie(0).setMinMax(0, 10);
        m.NbreVoie = 1;
    }
};

TEST_F(MessagesPostes, UnAffichagePosteAvantLaSuspensionAttendLaReprise)
{
    m.reglages.ModeSynchro = msUtilisateur;
    m.etatAcq = eaAttenteSynchro;
    m.Timer.stop();
    m.PosteAfficheMesures(); // a reply decoded: its display will restart the timer
    m.commandes.SuspendAcquisition();
    QCoreApplication::processEvents(); // the dialog's event loop
    EXPECT_FALSE(m.Timer.isActive()) << "live readings while the dialog is open";
    m.commandes.ReprendAcquisition();
    EXPECT_TRUE(m.Timer.isActive()) << "live readings stopped for good after the dialog";
}

TEST_F(MessagesPostes, ArretAnnuleLeBalayageDontLeDepartEstPoste)
{
    m.reglages.ModeSynchro = msRelaxe;
    m.etatAcq = eaTerminee;
    banc.graphe.NbreInter() = 10;
    m.reglages.PeriodeEch = 0.001;
    m.PosteLanceAcq(); // the end of a repeated sweep starts the next
    m.commandes.StopBtnClick();
    const QByteArray avant = banc.ligne->ecrits;
    QCoreApplication::processEvents();
    EXPECT_EQ(banc.ligne->ecrits.mid(avant.size()), QByteArray());
    EXPECT_EQ(m.etatAcq, eaTerminee);
}

TEST_F(MessagesPostes, UnBalayagePosteAttendLaFinDeLaVidangeDeLEntree)
{
    // Emptying the input before "ZRECO" lets the window's events run, as in the program.
    m.lien.traiteMessages = [] { QCoreApplication::processEvents(); };
    m.reglages.ModeSynchro = msRelaxe;
    m.etatAcq = eaTerminee;
    banc.graphe.NbreInter() = 10;
    m.reglages.PeriodeEch = 0.001;
    m.PosteLanceAcq(); // the end of a recognition starts the next sweep...
    m.reconnaissance.LanceReconnaissance(); // ...but a tick's recognition comes first
    EXPECT_EQ(banc.commandes.join(u'|').toStdString(), "/dev/mem1 ZRECO");
    EXPECT_EQ(m.lien.etatAvail, eaReco);
    EXPECT_EQ(m.etatAcq, eaTerminee);
    // Once it runs, the sweep waits for the end of the recognition, which starts it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.reconnaissance.LancerFinReco);
    EXPECT_EQ(banc.commandes.join(u'|').toStdString(), "/dev/mem1 ZRECO");
}
} // namespace
