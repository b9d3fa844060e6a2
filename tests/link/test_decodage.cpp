// The acquisition decoders fed byte by byte from a line played in memory: pairing, scan
// order, end of the stream, threshold arming and firing, pre-acquisition, block restart,
// memory decimation and streams longer than the series.

#include "MoteurEnMemoire.h"
#include "link/BalayageAcquisition.h"
#include "graph/DonneesGraphe.h"
#include "link/Reglages.h"
#include "model/Voie.h"

#include <QRegularExpression>
#include <random>
#include <utility>
#include <gtest/gtest.h>

namespace {

QByteArray Paire(int r)
{
    QByteArray paire;
    paire.append(char((r & 3) << 6)).append(char(r >> 2));
    return paire;
}

class Decodage : public ::testing::Test {
protected:
    void SetUp() override
    {
        banc.appareils(1);
        banc.ligne->ouvre(QStringLiteral("/dev/mem1"), 9600);
        m.lien.ZelmoPresent = true;
        m.reglages.ModeAcquisition = maTemps;
        m.reglages.ModeSynchro = msRelaxe;
        m.reglages.PeriodeEch = 0.001;
        for (int v = 0; v < 4; ++v)
            banc.graphe.voie(v).setMinMax(0, 1024); // a value is its raw reading
    }
    // Sockets in scan order, as a program would set them.
    void balayage(std::initializer_list<quint8> sockets)
    {
        const std::vector<quint8> s(sockets);
        m.programmation.VoieDebut = s.front();
        for (size_t i = 0; i < s.size(); ++i) {
            m.programmation.VoieSuivante[s[i]] = s[(i + 1) % s.size()];
            banc.graphe.voie(s[i]).active = true;
        }
        m.decodeurs.VoieCourante = m.programmation.VoieDebut;
        m.lien.premierOctet = true;
    }
    void recoit(const QByteArray &octets)
    {
        banc.ligne->recoit(octets, false);
        m.lien.TriggerAvail();
    }
    int commandes(const QString &commande) const
    {
        return int(banc.commandes.count(QStringLiteral("/dev/mem1 ") + commande));
    }
    double point(int voie, int i) { return banc.graphe.voie(voie).vecteurCourant[size_t(i)]; }

    MoteurEnMemoire banc;
    TMoteurAcquisition &m = banc.moteur;
};

TEST_F(Decodage, DeuxOctetsFontUneLecture)
{
    balayage({0});
    banc.graphe.NbreInter() = 10;
    m.lien.etatAvail = eaResul;
    recoit(QByteArray::fromHex("c07f"));
    EXPECT_EQ(point(0, 0), 511);
    EXPECT_EQ(banc.graphe.NbreCourant(), 1);
}

TEST_F(Decodage, LeFluxFinitAuDernierPointEtLaSuiteEstJetee)
{
    for (const TmodeSynchro synchro : {msRelaxe, msSeuil}) {
        SCOPED_TRACE(int(synchro));
        m.reglages.ModeSynchro = synchro;
        banc.commandes.clear();
        balayage({0, 1});
        banc.graphe.NbreCourant() = 0;
        banc.graphe.NbreInter() = 3;
        m.lien.etatAvail = eaResul;
        m.etatAcq = eaAttenteResul;
        recoit(Paire(10) + Paire(20) + Paire(11) + Paire(21) + Paire(12));
        EXPECT_EQ(m.etatAcq, eaAttenteResul);
        recoit(Paire(22) + "\x01");
        EXPECT_EQ(banc.graphe.NbreCourant(), 3);
        EXPECT_EQ(m.etatAcq, eaMajResul);
        EXPECT_EQ(m.lien.etatAvail, eaNone);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(point(0, i), 10 + i);
            EXPECT_EQ(point(1, i), 20 + i);
        }
        EXPECT_EQ(point(0, 3), 0); // the 13th byte went nowhere
        // Only the threshold trigger leaves the interface running: it is stopped once.
        EXPECT_EQ(commandes(QStringLiteral("ZAPR1")), synchro == 1 ? 1 : 0);
    }
}

TEST_F(Decodage, LesEntreesBalayeesInactivesOccupentLeurPlace)
{
    balayage({0, 1, 2});
    banc.graphe.voie(1).active = false;
    banc.graphe.NbreInter() = 2;
    m.lien.etatAvail = eaResul;
    recoit(Paire(1) + Paire(2) + Paire(3) + Paire(4) + Paire(5) + Paire(6));
    EXPECT_EQ(point(0, 1), 4);
    EXPECT_EQ(point(2, 1), 6);
    EXPECT_EQ(m.etatAcq, eaMajResul);
}

TEST_F(Decodage, LectureMemoireDecimee)
{
    balayage({0});
    m.MemoEnCours = true;
    m.decodeurs.pasMemo = 3;
    m.decodeurs.compteurMemo = 0;
    banc.graphe.NbreInter() = 3;
    m.lien.etatAvail = eaResul;
    for (int scan = 1; scan <= 9; ++scan)
        recoit(Paire(100 + scan));
    EXPECT_EQ(banc.graphe.NbreCourant(), 3);
    EXPECT_EQ(point(0, 0), 103);
    EXPECT_EQ(point(0, 1), 106);
    EXPECT_EQ(point(0, 2), 109);
    EXPECT_EQ(m.etatAcq, eaMajResul);
}

TEST_F(Decodage, DosageSansArretDeLInterface)
{
    m.reglages.ModeSynchro = msSeuil;
    balayage({0, 1});
    banc.graphe.NbreInter() = 2;
    m.lien.etatAvail = eaDosage;
    recoit(Paire(5) + Paire(50) + Paire(6) + Paire(60));
    EXPECT_EQ(banc.graphe.NbreCourant(), 2);
    EXPECT_EQ(point(1, 1), 60);
    EXPECT_EQ(m.etatAcq, eaMajResul);
    EXPECT_EQ(commandes(QStringLiteral("ZAPR1")), 0);
}

// A duration typed while a relaxed sweep streams: what the interface had already sent of the
// old sweep (whole pairs, or ending on half a pair) is still on its way when the program writes
// again, and none of it becomes the new sweep's first points.
TEST_F(Decodage, DureeSaisiePendantUnBalayageNeMelangePasLesFlux)
{
    TdonneesGraphe donnees{m.reglages}; // the time channel the sweep sets up
    TbalayageAcquisition &balayageAcq = m.ajouteModule<TbalayageAcquisition>(donnees);
    for (const QByteArray &enRoute : {Paire(300) + Paire(301), Paire(300) + Paire(301).left(1)}) {
        SCOPED_TRACE(enRoute.size());
        banc.commandes.clear();
        balayage({0});
        m.NbreVoie = 1;
        m.reglages.DureeAcq = 1;
        balayageAcq.SetDuree();
        m.programmation.LanceAcq();
        recoit(Paire(100) + Paire(101) + Paire(102));
        ASSERT_EQ(banc.graphe.NbreCourant(), 3);
        // Still on its way: it comes in just after whatever the program writes next.
        const auto repondre = banc.ligne->repond;
        bool enChemin = true;
        banc.ligne->repond = [&](const QByteArray &ecrit) {
            return (std::exchange(enChemin, false) ? enRoute : QByteArray()) + repondre(ecrit);
        };

        balayageAcq.DureeSaisie(2);
        m.programmation.LanceAcq();
        recoit(Paire(700) + Paire(701));
        banc.ligne->repond = repondre;

        EXPECT_EQ(banc.graphe.NbreCourant(), 2);
        EXPECT_EQ(point(0, 0), 700);
        EXPECT_EQ(point(0, 1), 701);
        // The old stream is stopped before the new program is sent.
        const QStringList &c = banc.commandes;
        const qsizetype arret = c.indexOf(QStringLiteral("/dev/mem1 ZAPR1"));
        ASSERT_GE(arret, 0);
        EXPECT_LT(arret, c.lastIndexOf(QRegularExpression(QStringLiteral("/dev/mem1 ZAP\\S+ .*"))));
    }
}

// Streams longer than the series, whatever the counters say: nothing is written past them.
TEST_F(Decodage, UnFluxTropLongNeDebordePasLesSeries)
{
    balayage({0});
    for (const TetatAvail etat : {eaResul, eaDosage, eaAttenteSeuil}) {
        SCOPED_TRACE(int(etat));
        banc.graphe.NbreCourant() = 59990;
        banc.graphe.NbreInter() = 100000;
        m.programmation.NmaxSynchro = 100000;
        m.decodeurs.AttenteSeuil = true;
        banc.graphe.valeurSynchro() = 2000; // never crossed
        m.lien.etatAvail = etat;
        QByteArray flux;
        for (int i = 0; i < 40; ++i)
            flux += Paire(i);
        recoit(flux);
        EXPECT_LE(banc.graphe.NbreCourant(), TailleVecteur);
    }
}

class Seuil : public Decodage {
protected:
    void SetUp() override
    {
        Decodage::SetUp();
        m.reglages.ModeSynchro = msSeuil;
        balayage({0});
        m.reglages.VoieSeuil = 0;
        banc.graphe.valeurSynchro() = 600;
        banc.graphe.montant() = true;
        banc.graphe.NbreInter() = 100;
        m.programmation.NmaxSynchro = 60000;
        m.decodeurs.AttenteSeuil = true;
        m.lien.etatAvail = eaAttenteSeuil;
        m.etatAcq = eaAttenteSynchro;
        Tvoie &temps = banc.graphe.voie(4);
        for (int i = 0; i <= 60000; ++i)
            temps.vecteurCourant[size_t(i)] = i * m.reglages.PeriodeEch;
    }
    // `avant` readings under the threshold, then one beyond it.
    void declenche(int avant)
    {
        for (int i = 0; i < avant; ++i)
            recoit(Paire(100 + i));
        recoit(Paire(700));
    }
};

TEST_F(Seuil, ArmeDuCoteProcheAvantDeDeclencher)
{
    recoit(Paire(700));
    EXPECT_TRUE(m.decodeurs.AttenteSeuil); // beyond from the start: not armed
    recoit(Paire(500));
    EXPECT_FALSE(m.decodeurs.AttenteSeuil);
    EXPECT_EQ(m.lien.etatAvail, eaAttenteSeuil);
    recoit(Paire(650));
    EXPECT_EQ(m.lien.etatAvail, eaResul);
    EXPECT_EQ(m.etatAcq, eaAttenteResul);
    EXPECT_GT(banc.vue.redessins, 0);
}

TEST_F(Seuil, DescendantComparaisonInverse)
{
    banc.graphe.montant() = false;
    recoit(Paire(700) + Paire(650));
    EXPECT_EQ(m.lien.etatAvail, eaAttenteSeuil);
    recoit(Paire(600));
    EXPECT_EQ(m.lien.etatAvail, eaResul);
}

TEST_F(Seuil, PreAcquisitionDeplaceLesPointsEtMetLeDeclenchementATempsZero)
{
    banc.graphe.PreAcq() = 0.25;
    declenche(40);
    // Points 15..40 now sit at 0..25; the trigger point is point 25, at time 0.
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(point(0, i), 115 + i) << i;
    EXPECT_EQ(point(0, 25), 700);
    EXPECT_EQ(banc.graphe.NbreCourant(), 26);
    const Tvoie &temps = banc.graphe.voie(4);
    EXPECT_DOUBLE_EQ(temps.vecteurCourant[25], 0);
    EXPECT_DOUBLE_EQ(temps.vecteurCourant[0], -25 * m.reglages.PeriodeEch);
    EXPECT_DOUBLE_EQ(temps.Mini, -25 * m.reglages.PeriodeEch);
    EXPECT_DOUBLE_EQ(temps.Maxi, 75 * m.reglages.PeriodeEch);
    // The points after the trigger get their times as they come, up to the page's last.
    for (int i = 26; i < 100; ++i)
        recoit(Paire(700 + i % 50));
    EXPECT_EQ(banc.graphe.NbreCourant(), 100);
    EXPECT_EQ(m.lien.etatAvail, eaNone);
    for (int i : {26, 60, 99})
        EXPECT_DOUBLE_EQ(temps.vecteurCourant[size_t(i)], (i - 25) * m.reglages.PeriodeEch) << i;
}

TEST_F(Seuil, PreAcquisitionIncompleteNeDeplaceRien)
{
    banc.graphe.PreAcq() = 0.25;
    declenche(10);
    EXPECT_EQ(point(0, 9), 109);
    EXPECT_EQ(point(0, 10), 700);
    EXPECT_DOUBLE_EQ(banc.graphe.voie(4).vecteurCourant[10], 0);
}

TEST_F(Seuil, SansPreAcquisitionLePointDeDeclenchementOuvreLaPage)
{
    declenche(40);
    EXPECT_EQ(point(0, 0), 700);
    EXPECT_EQ(banc.graphe.NbreCourant(), 1);
    EXPECT_DOUBLE_EQ(banc.graphe.voie(4).vecteurCourant[1], m.reglages.PeriodeEch); // time base kept
    recoit(Paire(701));
    EXPECT_EQ(point(0, 1), 701);
}

TEST_F(Seuil, BlocEpuiseRelanceLeSuivant)
{
    m.programmation.ordreLance = "ZGOI";
    m.programmation.ordreResul = "ZRESUL! 0 5";
    m.programmation.NmaxSynchro = 5;
    for (int i = 0; i < 5; ++i)
        recoit(Paire(100));
    EXPECT_EQ(banc.commandes, (QStringList{QStringLiteral("/dev/mem1 ZGOI"), QStringLiteral("/dev/mem1 ZRESUL! 0 5")}));
    EXPECT_EQ(banc.graphe.NbreCourant(), 0);
    EXPECT_EQ(m.lien.etatAvail, eaAttenteSeuil);
}

// The trigger came 40 points into a 50-point block: 10 points remain (the trigger point
// included), fewer than the page wants, and no more bytes will come.
TEST_F(Seuil, DeclenchementTardifTermineLaPageAvecLesPointsDuBloc)
{
    m.programmation.NmaxSynchro = 50;
    // (pre-acquisition, points before the trigger): 40 leaves 10 points, 49 only the trigger's.
    for (const auto &[preAcq, avant] : {std::pair{0.0, 40}, {0.25, 40}, {0.0, 49}, {0.25, 49}}) {
        SCOPED_TRACE(testing::Message() << preAcq << " " << avant);
        banc.graphe.PreAcq() = preAcq;
        banc.graphe.NbreCourant() = 0;
        m.lien.etatAvail = eaAttenteSeuil;
        m.etatAcq = eaAttenteSynchro;
        m.decodeurs.AttenteSeuil = true;
        declenche(avant);
        const int restants = 50 - avant;
        for (int i = 1; i < restants; ++i)
            recoit(Paire(700 + i));
        const int debut = preAcq > 0 ? 25 : 0;
        EXPECT_EQ(m.etatAcq, eaMajResul);
        EXPECT_EQ(m.lien.etatAvail, eaNone);
        EXPECT_EQ(banc.graphe.NbreCourant(), debut + restants);
        EXPECT_EQ(point(0, debut), 700);
        EXPECT_EQ(point(0, debut + restants - 1), 700 + restants - 1);
    }
}

// A byte lost in a block leaves its last point incomplete: the block would never reach its
// count, so the controller restarts it once the block's time is over.
TEST_F(Seuil, BlocIncompleteRelanceParLeControleur)
{
    m.reglages.ModeAcquisition = maTemps;
    m.programmation.ordreLance = "ZGOI";
    m.programmation.ordreResul = "ZRESUL! 0 5";
    m.programmation.NmaxSynchro = 5;
    m.decodeurs.DebutBloc = QDateTime::currentDateTime();
    recoit(Paire(100) + Paire(100) + QByteArray(1, '\0'));
    m.controleur.TimerTimer();
    EXPECT_EQ(commandes(QStringLiteral("ZGOI")), 0); // still within the block's time
    m.decodeurs.DebutBloc = QDateTime::currentDateTime().addSecs(-int(m.decodeurs.DureeBlocMax()) - 1);
    m.controleur.TimerTimer();
    EXPECT_EQ(commandes(QStringLiteral("ZGOI")), 1);
    EXPECT_EQ(commandes(QStringLiteral("ZRESUL! 0 5")), 1);
    EXPECT_EQ(banc.graphe.NbreCourant(), 0);
    EXPECT_EQ(m.lien.etatAvail, eaAttenteSeuil);
    // The next block is read from its first byte.
    recoit(Paire(500) + Paire(700));
    EXPECT_EQ(m.lien.etatAvail, eaResul);
}

TEST_F(Seuil, ApresDeclenchementLaPageSeRemplitPuisLInterfaceEstArretee)
{
    banc.graphe.NbreInter() = 4;
    declenche(3);
    recoit(Paire(1) + Paire(2) + Paire(3));
    EXPECT_EQ(m.etatAcq, eaMajResul);
    EXPECT_EQ(commandes(QStringLiteral("ZAPR1")), 1);
}

// The decoders take a block of ready bytes whole while its samples only fill the page; the
// byte decoders are the reference. The same streams, cut into the same odd and even events,
// must leave both engines alike: curves, counters, states and the commands written.
struct CasBloc {
    const char *nom;
    TetatAvail etat;
    std::vector<quint8> balayage; // sockets in scan order
    int nbreCourant;
    int nbreInter;
    TmodeSynchro synchro = msRelaxe;
    int pasMemo = 0; // 0: no memory decimation
    double preAcq = 0;
    int nmaxSynchro = 60000;
    int voieSeuil = 0;
    bool montant = true;
    int lectureMaxi = 1023; // readings drawn from 0..lectureMaxi, and a 700 now and then
};

void PrintTo(const CasBloc &c, std::ostream *os)
{
    *os << c.nom;
}

class DecodageParBlocs : public ::testing::TestWithParam<CasBloc> {
protected:
    static void prepare(MoteurEnMemoire &banc, const CasBloc &c)
    {
        TMoteurAcquisition &m = banc.moteur;
        banc.appareils(1);
        banc.ligne->ouvre(QStringLiteral("/dev/mem1"), 9600);
        m.lien.ZelmoPresent = true;
        m.reglages.ModeSynchro = c.synchro;
        m.reglages.PeriodeEch = 0.001;
        m.reglages.VoieSeuil = c.voieSeuil;
        m.MemoEnCours = c.pasMemo > 0;
        m.decodeurs.pasMemo = c.pasMemo;
        m.decodeurs.AttenteSeuil = true;
        m.programmation.NmaxSynchro = c.nmaxSynchro;
        m.programmation.ordreLance = "ZGOI";
        m.programmation.ordreResul = "ZRESUL! 0 5";
        m.programmation.VoieDebut = c.balayage.front();
        for (size_t i = 0; i < c.balayage.size(); ++i)
            m.programmation.VoieSuivante[c.balayage[i]] = c.balayage[(i + 1) % c.balayage.size()];
        m.decodeurs.VoieCourante = c.balayage.front();
        m.lien.premierOctet = true;
        m.lien.etatAvail = c.etat;
        m.etatAcq = c.etat == eaAttenteSeuil ? eaAttenteSynchro : eaAttenteResul;
        banc.graphe.NbreCourant() = c.nbreCourant;
        banc.graphe.NbreInter() = c.nbreInter;
        banc.graphe.PreAcq() = c.preAcq;
        banc.graphe.valeurSynchro() = 600;
        banc.graphe.montant() = c.montant;
        for (int v = 0; v < 4; ++v)
            banc.graphe.voie(v).setMinMax(0, 1024);
        Tvoie &temps = banc.graphe.voie(4);
        for (int i = 0; i < TailleVecteur; ++i)
            temps.vecteurCourant[size_t(i)] = i * m.reglages.PeriodeEch;
    }
    static void parOctets(TMoteurAcquisition &m)
    {
        TdecodeursFlux &d = m.decodeurs;
        m.lien.installeDecodeur(eaResul, [&d](quint8 o) { d.DecodeResul(o); });
        m.lien.installeDecodeur(eaAttenteSeuil, [&d](quint8 o) { d.DecodeAttenteSeuil(o); });
        m.lien.installeDecodeur(eaDosage, [&d](quint8 o) { d.DecodeDosage(o); });
    }
};

TEST_P(DecodageParBlocs, CommeOctetParOctet)
{
    const CasBloc &c = GetParam();
    MoteurEnMemoire blocs, octets;
    prepare(blocs, c);
    prepare(octets, c);
    parOctets(octets.moteur);

    std::minstd_rand alea(7);
    QByteArray flux;
    for (int i = 0; i < 1500; ++i)
        flux += Paire(alea() % 40 == 0 ? 700 : int(alea() % quint32(c.lectureMaxi + 1)));
    const int tailles[] = {1, 2, 3, 64, 5, 301, 8};
    for (qsizetype debut = 0, k = 0; debut < flux.size(); ++k) {
        const QByteArray morceau = flux.mid(debut, tailles[k % 7]);
        debut += morceau.size();
        for (MoteurEnMemoire *banc : {&blocs, &octets}) {
            banc->ligne->recoit(morceau, false);
            banc->moteur.lien.TriggerAvail();
        }
        ASSERT_EQ(blocs.graphe.NbreCourant(), octets.graphe.NbreCourant()) << debut;
        ASSERT_EQ(blocs.moteur.lien.etatAvail, octets.moteur.lien.etatAvail) << debut;
    }

    const TMoteurAcquisition &b = blocs.moteur;
    const TMoteurAcquisition &o = octets.moteur;
    EXPECT_EQ(b.etatAcq, o.etatAcq);
    EXPECT_EQ(b.decodeurs.VoieCourante, o.decodeurs.VoieCourante);
    EXPECT_EQ(b.decodeurs.AttenteSeuil, o.decodeurs.AttenteSeuil);
    EXPECT_EQ(b.decodeurs.compteurMemo, o.decodeurs.compteurMemo);
    EXPECT_EQ(b.decodeurs.FinBlocSeuil, o.decodeurs.FinBlocSeuil);
    EXPECT_EQ(b.decodeurs.PointSeuil, o.decodeurs.PointSeuil);
    EXPECT_EQ(b.lien.premierOctet, o.lien.premierOctet);
    EXPECT_EQ(b.lien.PremierCarac, o.lien.PremierCarac);
    EXPECT_EQ(blocs.ligne->octetsPrets(), octets.ligne->octetsPrets());
    EXPECT_EQ(blocs.commandes, octets.commandes);
    for (int v = 0; v < 5; ++v) {
        SCOPED_TRACE(v);
        const Tvoie &vb = blocs.graphe.voie(v);
        const Tvoie &vo = octets.graphe.voie(v);
        EXPECT_EQ(vb.ValeurCourante, vo.ValeurCourante);
        EXPECT_EQ(vb.Mini, vo.Mini);
        EXPECT_EQ(vb.Maxi, vo.Maxi);
        EXPECT_TRUE(vb.vecteurCourant == vo.vecteurCourant);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flux, DecodageParBlocs,
    ::testing::Values(
        CasBloc{"resulRelaxe", eaResul, {0, 2, 3}, 0, 500},
        CasBloc{"resulSeuilDecime", eaResul, {1, 0}, 0, 300, msSeuil, 3},
        CasBloc{"dosageAuBoutDesSeries", eaDosage, {0}, 59990, 100000},
        CasBloc{"pageDejaComplete", eaResul, {0, 1}, 40, 20},
        CasBloc{"seuilPreAcquisition", eaAttenteSeuil, {0, 1}, 0, 600, msSeuil, 0, 0.25, 60000, 0, true, 599},
        CasBloc{"seuilDescendant", eaAttenteSeuil, {2, 1}, 0, 400, msSeuil, 0, 0.5, 60000, 1, false, 1023},
        CasBloc{"seuilTardifDansLeBloc", eaAttenteSeuil, {0}, 0, 900, msSeuil, 0, 0.1, 450, 0, true, 599},
        CasBloc{"blocsRelances", eaAttenteSeuil, {0, 1, 2, 3}, 0, 100, msSeuil, 0, 0, 7, 0, true, 500},
        CasBloc{"seuilAuBoutDesSeries", eaAttenteSeuil, {0}, 59995, 100000, msSeuil, 0, 0.9, 100000, 0, true, 599}),
    [](const auto &info) { return std::string(info.param.nom); });

} // namespace
