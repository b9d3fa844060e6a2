// The interface's own recordings read back from zelmo-sim: the directory at detection, each
// exercise's page turned into channels, a time base, a date and values, the way back to live
// readings, and what a cut, overlong or garbled memory leaves.

#include "BancMemoire.h"
#include "link/Memoire.h"
#include "model/Voie.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {
using Commandes = QList<QByteArray>;

// The minimal emulator header: a graphic interface with one socket whose capsule is recognised as
// 80.
const char *const Interface = "[interface]\nmodel = graphic\n[socket0]\nfamily = 0\nrecognition = 80\n";

// The extra sections go between the interface header and the pages.
QByteArray Scenario(const QByteArray &pages, const QByteArray &extra = {})
{
    return QByteArray(Interface) + extra + pages;
}

// How many times command c was received, to check a command went out once or never.
int Compte(const Commandes &commandes, const QByteArray &c)
{
    return int(commandes.count(c));
}

// ---- Pure decoders

TEST(RepertoireMemoire, ChampsPagesEtFinDeReponse)
{
    // A directory reply, the complete pages it must give, and the values expected at positions 0
    // and 5 of page 1.
    struct Cas {
        const char *nom;
        QByteArray texte;
        int pages;
        int page1Position0, page1Position5;
    };
    // n comma-ended fields: premier, then 1 to n-1, so position 5 holds 5 whatever premier is.
    const auto champs = [](int n, const char *premier = "7") {
        QByteArray t = QByteArray(premier) + ',';
        for (int i = 1; i < n; ++i)
            t += QByteArray::number(i) + ',';
        return t;
    };
    // 76 fields make 2 pages and 75 only 1, so a page is 38 fields and an incomplete one is
    // dropped. An empty field stores nothing but still moves the position. Eleven digits or
    // 2147483648 store 0, while 2147483647 is kept. Line feeds separate like commas, and a stray
    // "x" is skipped. A field still open at the carriage return is lost, and with it the page it
    // would complete: 37 fields plus "12" give 0 pages.
    const Cas cas[] = {
        {"76 champs : 2 pages", champs(76) + '\r', 2, 7, 5},
        {"75 champs : la page incomplète ne compte pas", champs(75) + '\r', 1, 7, 5},
        {"deux virgules : rien de stocké, la position avance", "7,,,,,,9," + champs(32).mid(2) + '\r', 1, 7, 0},
        {"champ illisible : 0", champs(38, "99999999999") + '\r', 1, 0, 5},
        {"dix chiffres au-delà d'un int : 0", champs(38, "2147483648") + '\r', 1, 0, 5},
        {"dix chiffres dans un int", champs(38, "2147483647") + '\r', 1, 2147483647, 5},
        {"sauts de ligne et octets parasites", champs(38).replace(',', "\n").replace("5\n", "5x\n") + '\r', 1, 7, 5},
        {"champ ouvert au retour chariot : perdu, la page avec", champs(37) + "12\r", 0, 7, 5},
    };
    // ajoute is called for every byte and returns true on the one that ends the reply; the or
    // keeps that once seen.
    for (const Cas &c : cas) {
        TrepertoireMemoire r;
        r.commence();
        bool fin = false;
        for (const char o : c.texte)
            fin = r.ajoute(quint8(o)) || fin;
        EXPECT_TRUE(fin) << c.nom;
        EXPECT_EQ(r.NbrePages, c.pages) << c.nom;
        EXPECT_EQ(r.ReponseMemo[1][0], c.page1Position0) << c.nom;
        EXPECT_EQ(r.ReponseMemo[1][5], c.page1Position5) << c.nom;

        // The same reply in blocks as the line delivers them (cut anywhere, the end included)
        // reads the same, and its end is still seen by the byte that makes it.
        for (const qsizetype taille : {qsizetype(1), qsizetype(5), qsizetype(37), c.texte.size()}) {
            TrepertoireMemoire b;
            b.commence();
            int fins = 0;
            const auto *octets = reinterpret_cast<const quint8 *>(c.texte.constData());
            // When ajouteBloc takes fewer than n bytes, the byte where it stopped goes through
            // ajoute. Over the whole reply the end must be reported exactly once, and the stored
            // pages and byte count must match the byte-by-byte reading.
            for (qsizetype debut = 0; debut < c.texte.size();) {
                const qsizetype n = std::min(taille, c.texte.size() - debut);
                const qsizetype pris = b.ajouteBloc(octets + debut, n);
                ASSERT_LE(pris, n) << c.nom;
                debut += pris;
                if (pris < n)
                    fins += b.ajoute(octets[debut++]) ? 1 : 0;
            }
            EXPECT_EQ(fins, 1) << c.nom << " par blocs de " << taille;
            EXPECT_EQ(b.ReponseMemo, r.ReponseMemo) << c.nom << " par blocs de " << taille;
            EXPECT_EQ(b.NbrePages, r.NbrePages) << c.nom;
            EXPECT_EQ(b.pagesRecues, r.pagesRecues) << c.nom;
            EXPECT_EQ(b.octetsRecus(), r.octetsRecus()) << c.nom;
        }
    }
}

// 40 pages, each field holding its page number: only 32 are stored but all 40 are counted. Page 32
// holds 32, so storing stops there rather than overwriting earlier pages.
TEST(RepertoireMemoire, AuDelaDe32PagesLesSuivantesSontCompteesSansEtreGardees)
{
    TrepertoireMemoire r;
    r.commence();
    for (int p = 1; p <= 40; ++p)
        for (int i = 0; i < ChampsParPage; ++i)
            for (const char o : QByteArray::number(p) + ',')
                r.ajoute(quint8(o));
    EXPECT_TRUE(r.ajoute('\r'));
    EXPECT_EQ(r.NbrePages, 32);
    EXPECT_EQ(r.pagesRecues, 40);
    EXPECT_EQ(r.ReponseMemo[32][0], 32);
}

// Heart rate reads a little-endian 16-bit value: 0x48,0x00 is 72 and 0x2C,0x01 is 0x012C = 300.
// All-zero respiration bytes give 0 for both rates.
TEST(DecodeursExercices, EnregistrementsDesExercices)
{
    EXPECT_DOUBLE_EQ(RythmeCardiaque(0x48, 0x00), 72);
    EXPECT_DOUBLE_EQ(RythmeCardiaque(0x2C, 0x01), 300);
    const TfrequencesRespiration f = FrequencesRespiration(0x58, 0x02, 0x3C);
    EXPECT_DOUBLE_EQ(f.respiration, 2);
    EXPECT_DOUBLE_EQ(f.cardiaque, 20);
    const TfrequencesRespiration zero = FrequencesRespiration(0, 0, 0);
    EXPECT_EQ(zero.respiration, 0);
    EXPECT_EQ(zero.cardiaque, 0);
    // 8 000 000 counts of 0.125 µs: one second; the high byte counts too.
    EXPECT_DOUBLE_EQ(TempsChute({0x00, 0x12, 0x7A, 0x00}), 1.0);
    EXPECT_DOUBLE_EQ(TempsChute({0xFF, 0xFF, 0xFF, 0xFF}), 4294967295.0 * 0.125e-6);
}

// A page's date fields are day, month, hour and minute, and the year is supplied. 29/02 is valid
// in 2024 and invalid in 2025, and hour 24 is invalid. TexteDateBrute still prints the raw fields,
// each on at least two digits.
TEST(DecodeursExercices, DateDeLaPage)
{
    EntreeMemo e{};
    e[0] = 29, e[1] = 2, e[2] = 23, e[3] = 59;
    EXPECT_EQ(DateDeLaPage(e, 2024, {}), QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
    EXPECT_FALSE(DateDeLaPage(e, 2025, {}).isValid()) << "29 février d'une année commune";
    e[2] = 24;
    EXPECT_FALSE(DateDeLaPage(e, 2024, {}).isValid());
    EXPECT_EQ(TexteDateBrute(e), QStringLiteral("29/02 24:59"));
    EntreeMemo large{};
    large[0] = 5, large[1] = 2147483647, large[3] = 7;
    EXPECT_EQ(TexteDateBrute(large), QStringLiteral("05/2147483647 00:07")) << "au moins deux chiffres";
    // A recording cannot come from the future: a December page read in January is last year's.
    e = {};
    e[0] = 28, e[1] = 12, e[2] = 10, e[3] = 0;
    EXPECT_EQ(DateDeLaPage(e, 2027, QDateTime(QDate(2027, 1, 3), QTime(8, 0))),
              QDateTime(QDate(2026, 12, 28), QTime(10, 0)));
    // 2 January with "now" on 3 January 2027 is already past, so it stays in the given year.
    e[1] = 1;
    e[0] = 2;
    EXPECT_EQ(DateDeLaPage(e, 2027, QDateTime(QDate(2027, 1, 3), QTime(8, 0))),
              QDateTime(QDate(2027, 1, 2), QTime(10, 0)));
}

// ---- Pages of each exercise, read back from the emulator

struct CasPage {
    const char *nom;
    const char *page;      // the scenario's [page1] section
    // The exercise number the memory must report in NumeroTP.
    int exercice;
    QList<int> actives;    // analogue channels
    const char *nom0, *unite0;
    int points;
    double periode;        // between two points, in the time unit
    const char *uniteTemps;
    // Checks specific to the case, run after the common ones.
    std::function<void(BancMemoire &)> valeurs;
};

void PrintTo(const CasPage &c, std::ostream *os)
{
    *os << c.nom;
}

class PageMemoire : public ::testing::TestWithParam<CasPage> {};

// Every page gets a wake-up record and the date 14/05 10:30. The test checks which of channels 0
// to 3 are active, channel 0's name and unit, and the point count on the bench and the graph. With
// a period, it also checks the time base: 100 points at 0.01 s must end at 0.99 with DureeAcq 1.0.
TEST_P(PageMemoire, LuEAvecSesVoiesSaBaseDeTempsSaDateEtSesValeurs)
{
    const CasPage &c = GetParam();
    // At the line's pace: the decoders take the bytes as they trickle in.
    BancMemoire banc(Scenario(QByteArray("[wakeup]\nrecord = 3 14 30 0 1 0 24\n[page1]\ndate = 14/05 10:30\n") + c.page),
                     {});
    ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
    ASSERT_TRUE(banc.pageLue(15000));
    EXPECT_TRUE(banc.moteur.MemoEnCours);
    EXPECT_EQ(banc.memoire.NumeroTP, c.exercice);
    QList<int> actives;
    for (int v = 0; v < 4; ++v)
        if (banc.voie(v).active)
            actives << v;
    EXPECT_EQ(actives, c.actives);
    EXPECT_EQ(banc.voie(0).nom, QString::fromUtf8(c.nom0));
    EXPECT_EQ(banc.voie(0).nomUnite(), QString::fromUtf8(c.unite0));
    EXPECT_EQ(banc.points(), c.points);
    EXPECT_EQ(banc.graphe.NbreInter(), c.points);
    // A period of 0 marks pages whose abscissa is not a regular time step (fall, titration, point
    // by point), so those checks are skipped.
    if (c.periode > 0) {
        const Tvoie &temps = banc.voie(voieTemps);
        EXPECT_EQ(temps.nomUnite(), QString::fromUtf8(c.uniteTemps));
        EXPECT_NEAR(temps.vecteurAff[1] - temps.vecteurAff[0], c.periode, 1e-9);
        // The time base reaches the page's last point, whatever set the page's length.
        EXPECT_NEAR(temps.vecteurAff[size_t(c.points - 1)], (c.points - 1) * c.periode, 1e-6);
        EXPECT_NEAR(banc.reglages.DureeAcq, c.points * c.periode, 1e-6);
    }
    EXPECT_EQ(banc.panneau.date, QStringLiteral("14/05/2026 10:30"));
    EXPECT_TRUE(banc.vue.erreurs.isEmpty()) << qPrintable(banc.vue.erreurs.join('|'));
    c.valeurs(banc);
}

INSTANTIATE_TEST_SUITE_P(
    Exercices, PageMemoire,
    ::testing::Values(
        CasPage{"generique_deux_voies",
                "inputs = 0 1\nperiod-index = 10\nsamples = 200\nrecognitions = 80 179 0 0\n"
                "ranges = 6 0 65530 0 50 500 0 0 0 0 0 0 0 0 0 0\ninput0 = 768\ninput1 = 512\n",
                0, {0, 1}, "V", "V", 100, 0.01, "s",
                [](BancMemoire &b) {
                    // The ranges recorded in the page, not the capsule's: -6..6 V (a negative bound comes as
                    // its 16-bit pattern), 0..50.5 °C.
                    EXPECT_NEAR(b.voie(0).vecteurAff[50], 3.0, 1e-9);
                    // 768 of 1024 over -6..6 V gives -6 + 0.75*12 = 3.0; 512 over 0..50.5 gives
                    // 25.25. The last command sent reads the page's 200 samples at once.
                    EXPECT_NEAR(b.voie(1).vecteurAff[99], 25.25, 1e-9);
                    const Commandes c = b.sim.commandesRecues();
                    EXPECT_EQ(c.last(), QByteArray("ZRESUL 0 200"));
                }},
        CasPage{"rythme_cardiaque", "exercise = 1\nperiod-index = 16\nsamples = 300\nheart-rate = ramp 60 160 300\n", 1,
                {0}, "Fcard", "puls./min", 300, 1.0, "s",
                [](BancMemoire &b) {
                    // The heart rate ramps from 60 to 160 over 300 samples: 60 at the start and
                    // about 110 halfway.
                    EXPECT_EQ(b.voie(0).vecteurAff[0], 60);
                    EXPECT_NEAR(b.voie(0).vecteurAff[150], 110, 0.5);
                    EXPECT_EQ(b.voie(0).signif, QStringLiteral("Fréq. cardiaque"));
                }},
        CasPage{"chute_libre", "exercise = 2\nsamples = 20\n", 2, {0}, "x", "m", 10, 0, "s",
                [](BancMemoire &b) {
                    // Times from the first stripe; a stripe pitch further at each record.
                    const Tvoie &t = b.voie(voieTemps);
                    EXPECT_EQ(t.vecteurAff[0], 0);
                    // Stripe k is passed after sqrt(2*k*0.0018/9.81) s, and times count from the
                    // first stripe. Point 9 is therefore at the tenth stripe's time minus the
                    // first's, which is also DureeAcq and the time channel's maximum. Positions
                    // step by 0.0018 m, so point 9 is at 0.0162 m.
                    const double premier = std::sqrt(2 * 0.0018 / 9.81), dixieme = std::sqrt(2 * 10 * 0.0018 / 9.81);
                    EXPECT_NEAR(t.vecteurAff[9], dixieme - premier, 1e-6);
                    EXPECT_NEAR(b.reglages.DureeAcq, dixieme - premier, 1e-6);
                    EXPECT_NEAR(t.Maxi, b.reglages.DureeAcq, 1e-12);
                    EXPECT_NEAR(b.voie(0).vecteurAff[9], 9 * 0.0018, 1e-12);
                }},
        CasPage{"respiration", "exercise = 3\nperiod-index = 16\nsamples = 100\neffort = 30 80\nrespiration = 20\nheart-rate = 60\n",
                3, {0, 1}, "Fresp", "min-1", 100, 1.0, "s",
                [](BancMemoire &b) {
                    // Respiration 20 and heart rate 60 are constant in the scenario, so any point
                    // reads them. "effort = 30 80" gives two markers, at 15 and 40.
                    EXPECT_DOUBLE_EQ(b.voie(0).vecteurAff[42], 20);
                    EXPECT_DOUBLE_EQ(b.voie(1).vecteurAff[42], 60);
                    EXPECT_EQ(b.voie(1).nom, QStringLiteral("Fcard"));
                    ASSERT_EQ(b.graphe.g.ListeRepere.size(), 2u);
                    EXPECT_EQ(b.graphe.g.ListeRepere[0].Valeur, 15);
                    EXPECT_EQ(b.graphe.g.ListeRepere[0].Text, QStringLiteral("Début d'effort"));
                    EXPECT_EQ(b.graphe.g.ListeRepere[1].Valeur, 40);
                }},
        CasPage{"dosage", "exercise = 6\ninputs = 0 1\nsamples = 50\nrecognitions = 80 0 0 0\n"
                "ranges = 14 0 65534 0 0 0 0 0 0 0 0 0 0 0 0 0\ninput0 = 256\ninput1 = 500\n",
                6, {0, 1}, "V", "V", 50, 0, "s",
                [](BancMemoire &b) {
                    // The volume is the abscissa, point by point.
                    EXPECT_EQ(b.reglages.ModeAcquisition, maPoint);
                    EXPECT_EQ(b.graphe.voieAbscisse(), 1);
                    EXPECT_EQ(b.voie(1).nomUnite(), QStringLiteral("mL"));
                    // Point 49's volume must equal 102.3*500/1024 mL. Channel 0's range is -2..14
                    // V (65534 being -2), so 256 of 1024 gives -2 + 0.25*16 = 2.0.
                    EXPECT_NEAR(b.voie(1).vecteurAff[49], 102.3 * 500 / 1024, 1e-9);
                    EXPECT_NEAR(b.voie(0).vecteurAff[49], 2.0, 1e-9);
                }},
        CasPage{"point_par_point", "flags = 16\ninputs = 0\nsamples = 40\nrecognitions = 80 0 0 0\ninput0 = 600\n", 0,
                {0}, "V", "V", 40, 0, "s",
                [](BancMemoire &b) {
                    // flags = 16 replaces time by a point number "num" counting 0 to 39, used as
                    // abscissa.
                    const Tvoie &numero = b.voie(voieTemps);
                    EXPECT_EQ(numero.nom, QStringLiteral("num"));
                    EXPECT_EQ(numero.vecteurAff[39], 39);
                    EXPECT_EQ(b.graphe.voieAbscisse(), voieTemps);
                    EXPECT_EQ(b.reglages.ModeAcquisition, maPoint);
                }},
        CasPage{"reveil", "flags = 32\ninputs = 0\nsamples = 24\nrecognitions = 80 0 0 0\n", 0, {0}, "V", "V", 24, 60,
                "min",
                [](BancMemoire &b) {
                    // The period comes from the interface's wake-up record: one point an hour.
                    const Commandes c = b.sim.commandesRecues();
                    // The wake-up record is read just before the page, and its one-hour period
                    // gives 60 min between points.
                    EXPECT_EQ(c.mid(c.size() - 2), (Commandes{"ZLREVEIL", "ZRESUL 0 24"}));
                    EXPECT_EQ(b.reveil.HeureD, 14);
                    EXPECT_EQ(b.reveil.Nbre, 24);
                }}),
    [](const auto &info) { return std::string(info.param.nom); });

TEST(PageMemoireReveil, UneReponseIncompleteDonneLaBaseDeTempsApres3Secondes)
{
    // Five bytes of eight: start Wednesday 14:30, period 0 d 1 h and the minute the record had.
    BancMemoire banc(Scenario("[page1]\nflags = 32\ninputs = 0\nsamples = 24\nrecognitions = 80 0 0 0\n",
                              "[wakeup]\nrecord = 3 14 30 0 1 0 24\n[faults]\nfault = ZLREVEIL:truncate=5\n"));
    ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
    // Waits until the link is reading the wake-up record; the page must still load after the short
    // reply is given up. deltaMinute 1 with deltaHeure 1 makes the step 61 min.
    ASSERT_TRUE(Attend([&] { return banc.moteur.lien.etatAvail == eaReveil; }));
    ASSERT_TRUE(banc.pageLue(10000));
    EXPECT_EQ(banc.reveil.deltaHeure, 1);
    EXPECT_EQ(banc.reveil.deltaMinute, 1);
    const Tvoie &t = banc.voie(voieTemps);
    EXPECT_EQ(t.vecteurAff[1], 61);
    EXPECT_EQ(banc.points(), 24);
}

// Exercise 4 is not handled: one error, shown in place of the date, no page left unsaved, and the
// page's ZRESUL never sent.
TEST(PageMemoire, ExerciceInconnuSignaleEtRienNEstLu)
{
    BancMemoire banc(Scenario("[page1]\nexercise = 4\nsamples = 100\n"));
    ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
    ASSERT_TRUE(Attend([&] { return !banc.vue.erreurs.isEmpty(); }));
    EXPECT_EQ(banc.vue.erreurs, QStringList{QStringLiteral("TP non prévu")});
    EXPECT_EQ(banc.panneau.date, QStringLiteral("TP non prévu"));
    EXPECT_FALSE(banc.memoire.PagesNonSauvees());
    EXPECT_EQ(Compte(banc.sim.commandesRecues(), "ZRESUL 0 100"), 0);
}

// "Lire" during a triggered threshold acquisition: the trigger's block bounded that stream,
// not the page read next, which comes whole with its own time base.
TEST(PageMemoire, LueEntiereApresUnDeclenchementSurSeuil)
{
    BancMemoire banc(Scenario("[page1]\ninputs = 0\nsamples = 100\nperiod-index = 10\nrecognitions = 80 0 0 0\n"));
    ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
    ASSERT_TRUE(banc.pageLue());
    // As a trigger with pre-acquisition leaves them: the block ends at point 30, the trigger at 10.
    banc.moteur.decodeurs.FinBlocSeuil = 30;
    banc.moteur.decodeurs.PointSeuil = 10;
    banc.reglages.PeriodeEch = 0.5;
    banc.moteur.etatAcq = eaAttenteSynchro;
    banc.memoire.LireBtnClick();
    ASSERT_TRUE(banc.pageLue());
    EXPECT_EQ(banc.points(), 100);
    const Tvoie &temps = banc.voie(voieTemps);
    for (int i : {10, 29, 30, 99})
        EXPECT_NEAR(temps.vecteurAff[size_t(i)], i * 0.01, 1e-9) << i;
}

// ---- Pages too long for the series: one record kept in pasMemo, nothing written past it

struct CasDecimation {
    const char *page;
    int pas, points;
    double periode;
};

TEST(PageMemoire, UnePageTropLonguePourLaSerieEstDecimee)
{
    // 120000 samples on one input keep one in 3, giving 40000 points at 0.03 s. Two inputs, or
    // 60000 samples, keep one in 2, while 50000 are kept whole. The limit thus lies between 50000
    // and 60000 points, and the step is the smallest that brings the page under it. Exercise 1 at
    // 1 s becomes 35000 points 2 s apart.
    const CasDecimation cas[] = {
        {"inputs = 0\nsamples = 120000\nperiod-index = 10\n", 3, 40000, 0.03},
        {"inputs = 0 1\nsamples = 120000\nperiod-index = 10\n", 2, 30000, 0.02},
        {"inputs = 0\nsamples = 50000\nperiod-index = 10\n", 1, 50000, 0.01},
        {"inputs = 0\nsamples = 60000\nperiod-index = 10\n", 2, 30000, 0.02},
        {"exercise = 1\nsamples = 70000\nperiod-index = 16\n", 2, 35000, 2},
    };
    for (const CasDecimation &c : cas) {
        BancMemoire banc(Scenario(QByteArray("[page1]\nrecognitions = 80 80 0 0\n") + c.page));
        ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
        ASSERT_TRUE(banc.pageLue(20000)) << c.page;
        EXPECT_EQ(banc.moteur.decodeurs.pasMemo, c.pas) << c.page;
        EXPECT_EQ(banc.points(), c.points) << c.page;
        EXPECT_NEAR(banc.voie(voieTemps).vecteurAff[1], c.periode, 1e-9) << c.page;
        EXPECT_TRUE(banc.vue.erreurs.isEmpty()) << c.page;
        // A remark is shown exactly when the page was decimated.
        EXPECT_EQ(banc.panneau.remarque.isEmpty(), c.pas == 1) << c.page;
    }
}

// ---- Bad input

TEST(MemoireDefectueuse, RepertoireCoupeGardeLesPagesCompletes)
{
    // Two pages of 38 fields; the reply stops in the second.
    BancMemoire banc(Scenario("[page1]\ninputs = 0\nsamples = 40\n[page2]\ninputs = 0\nsamples = 40\n",
                              "[faults]\nfault = ZMEMO:truncate=150\n"));
    ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
    ASSERT_TRUE(banc.pageLue());
    // Only the complete first page is kept. The error names that count, and page 1 still loads
    // with its 40 points.
    EXPECT_EQ(banc.memoire.repertoire.NbrePages, 1);
    EXPECT_EQ(banc.panneau.nbrePages, 1);
    EXPECT_EQ(banc.vue.erreurs,
              QStringList{QStringLiteral("Répertoire de la mémoire de Varnel incomplet : 1 page(s) lue(s)")});
    EXPECT_EQ(banc.points(), 40);
}

// 34 stored pages: 32 are offered, and one message names both counts.
TEST(MemoireDefectueuse, PlusDe32PagesSeulesLesPremieresSontLues)
{
    QByteArray pages;
    for (int p = 1; p <= 34; ++p)
        pages += "[page" + QByteArray::number(p) + "]\ninputs = 0\nsamples = 10\n";
    BancMemoire banc(Scenario(pages));
    ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
    ASSERT_TRUE(banc.pageLue());
    EXPECT_EQ(banc.panneau.nbrePages, 32);
    EXPECT_EQ(banc.vue.erreurs, QStringList{QStringLiteral(
                                    "La mémoire de Varnel contient 34 pages : seules les 32 premières sont lues")});
}

TEST(MemoireDefectueuse, DateImpossibleMontreeTelleQuelle)
{
    // The impossible fields 31/02 25:61 are shown as they came after "Date invalide", and the page
    // still loads.
    BancMemoire banc(Scenario("[page1]\ninputs = 0\nsamples = 40\ndate-fields = 31 2 25 61\n"));
    ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
    ASSERT_TRUE(banc.pageLue());
    EXPECT_EQ(banc.panneau.date, QStringLiteral("Date invalide : 31/02 25:61"));
    EXPECT_EQ(banc.points(), 40);
}

// A page whose stream stops: what came is kept and shown, the other pages stay offered.
struct CasPageCoupee {
    const char *nom;
    // The emulator fault applied to the page, or null for none.
    const char *defaut;
    bool tue; // the emulator is killed once some points are in
};

class PageCoupee : public ::testing::TestWithParam<CasPageCoupee> {};

void PrintTo(const CasPageCoupee &c, std::ostream *os)
{
    *os << c.nom;
}

TEST_P(PageCoupee, LesPointsRecusRestentEtLUtilisateurEstPrevenu)
{
    const CasPageCoupee &c = GetParam();
    // A faults section only when the case names a fault.
    QByteArray faute = c.defaut ? QByteArray("[faults]\nfault = ") + c.defaut + '\n' : QByteArray();
    // Paced: 600 values take about 1.3 s on the line; a stalled one is given up after 7.6 s.
    BancMemoire banc(Scenario("[page1]\nexercise = 1\nsamples = 600\n[page2]\nexercise = 1\nsamples = 10\n", faute),
                     {});
    ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
    // For the vanished line the emulator is killed once more than 100 points are in, mid-stream.
    if (c.tue) {
        ASSERT_TRUE(Attend([&] { return banc.graphe.NbreCourant() > 100; }));
        banc.sim.tue();
    }
    ASSERT_TRUE(Attend([&] { return !banc.vue.erreurs.isEmpty(); }, 15000));
    // Fewer than 600 points arrived and more than 100. The message and the remark name that count,
    // and memory mode stays on. The page selector is enabled exactly when the link still sees the
    // interface. The last point received keeps its value, 72 here.
    const int recus = banc.points();
    EXPECT_GT(recus, 100);
    EXPECT_LT(recus, 600);
    EXPECT_EQ(banc.vue.erreurs.last(), QStringLiteral("Page 1 incomplète : %1 points reçus sur 600").arg(recus));
    EXPECT_EQ(banc.panneau.remarque, banc.vue.erreurs.last());
    EXPECT_TRUE(banc.moteur.MemoEnCours);
    // With the line still there the other pages stay offered.
    EXPECT_EQ(banc.vue.actives.value(VueMoteur::cmdSelecteurPage), banc.moteur.lien.ZelmoPresent);
    EXPECT_EQ(banc.voie(0).vecteurAff[size_t(recus - 1)], 72);
}

INSTANTIATE_TEST_SUITE_P(Ligne, PageCoupee,
                         ::testing::Values(CasPageCoupee{"reponse_tronquee", "ZRESUL:truncate=600", false},
                                           CasPageCoupee{"raccroche", "ZRESUL:hangup=600", false},
                                           CasPageCoupee{"ligne_disparue", nullptr, true}),
                         [](const auto &info) { return std::string(info.param.nom); });

// ---- Back to live readings, erasure

TEST(RetourDirect, AcquisitionDirecteAvecUnePageNonSauvee)
{
    // sauvee marks the page saved beforehand; reponse answers the confirmation; retour tells
    // whether live readings must resume.
    struct Cas {
        bool sauvee;
        bool reponse;
        bool retour;
    };
    // An unsaved page refused stays with its 40 points and no command sent. Unsaved but accepted,
    // or already saved, returns, and a saved page returns without asking.
    const Cas cas[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    for (const Cas &c : cas) {
        BancMemoire banc(Scenario("[page1]\ninputs = 0\nsamples = 40\nrecognitions = 80 0 0 0\n"));
        ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
        ASSERT_TRUE(banc.pageLue());
        if (c.sauvee)
            banc.memoire.MarquePageSauvee();
        banc.vue.reponseConfirme = c.reponse;
        const qsizetype avant = banc.sim.commandesRecues().size();
        banc.memoire.StopMemoBtnClick();
        EXPECT_EQ(banc.vue.confirmations.size(), c.sauvee ? 0 : 1);
        if (!c.sauvee) {
            EXPECT_EQ(banc.vue.confirmations.first(), QStringLiteral("Perte des données non sauvées, continuer ?"));
        }
        EXPECT_EQ(banc.moteur.MemoEnCours, !c.retour);
        if (!c.retour) {
            EXPECT_EQ(banc.points(), 40);
            EXPECT_TRUE(banc.moteur.DataRam);
            EXPECT_EQ(banc.sim.commandesRecues().size(), avant);
            continue;
        }
        // The return first erases the interface's memory with ZRAZRAM, then recognition resumes.
        // The memory panel is hidden, Lire is shown and Effacer hidden.
        ASSERT_TRUE(Attend([&] { return banc.sim.commandesRecues().contains("ZRECO"); }));
        const Commandes apres = banc.sim.commandesRecues().mid(avant);
        EXPECT_EQ(apres.first(), QByteArray("ZRAZRAM"));
        EXPECT_FALSE(banc.moteur.DataRam);
        EXPECT_FALSE(banc.vue.panneauxVisibles.value(VueMoteur::pnMemoire));
        EXPECT_TRUE(banc.vue.visibles.value(VueMoteur::cmdLire));
        EXPECT_FALSE(banc.vue.visibles.value(VueMoteur::cmdEffacer));
        // Live again: the socket's capsule is recognised, the settings before the memory are back.
        ASSERT_TRUE(Attend([&] { return banc.voie(0).active; }));
        EXPECT_EQ(banc.reglages.ModeAcquisition, maTemps);
    }
}

// Erasing always asks. Refused, memory mode and data stay and ZRAZRAM is never sent; accepted, it
// is sent once and recognition resumes.
TEST(RetourDirect, EffacerDemandeEtRevientAuDirect)
{
    for (const bool reponse : {false, true}) {
        BancMemoire banc(Scenario("[page1]\ninputs = 0\nsamples = 40\n"));
        ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
        ASSERT_TRUE(banc.pageLue());
        banc.vue.reponseConfirme = reponse;
        banc.memoire.RazRamItemClick();
        EXPECT_EQ(banc.vue.confirmations, QStringList{QStringLiteral("Effacement des données de Varnel")});
        EXPECT_EQ(banc.moteur.MemoEnCours, !reponse);
        EXPECT_EQ(banc.moteur.DataRam, !reponse);
        if (reponse) {
            ASSERT_TRUE(Attend([&] { return banc.sim.commandesRecues().contains("ZRECO"); }));
        }
        EXPECT_EQ(Compte(banc.sim.commandesRecues(), "ZRAZRAM"), reponse ? 1 : 0);
    }
}

TEST(RetourDirect, LireSansDonneesPrevientEtReprend)
{
    // With no page stored, the read at detection says nothing. An explicit Lire reports the empty
    // memory, leaves memory mode off and keeps the timer running.
    BancMemoire banc(Scenario(""));
    ASSERT_TRUE(banc.demarre()) << qPrintable(banc.sim.erreur());
    ASSERT_TRUE(Attend([&] { return banc.voie(0).active; }));
    EXPECT_TRUE(banc.vue.erreurs.isEmpty()) << "the automatic read stays silent";
    banc.memoire.LireBtnClick();
    ASSERT_TRUE(Attend([&] { return !banc.vue.erreurs.isEmpty(); }));
    EXPECT_EQ(banc.vue.erreurs, QStringList{QStringLiteral("Pas de données présentes dans Varnel")});
    EXPECT_FALSE(banc.moteur.MemoEnCours);
    EXPECT_TRUE(banc.moteur.Timer.isActive());
}

// ---- The found-interface sequence

TEST(DetectionMemoire, ZMEMOAvantLaPremiereReconnaissanceSaufSurLesMicros)
{
    struct Cas {
        const char *modele;
        bool memo;
    };
    // Graphic and numeric interfaces send ZMEMO before their first ZRECO, micro ones never.
    // memoVerifie ends set for all four.
    for (const Cas &c : {Cas{"graphic", true}, Cas{"numeric", true}, Cas{"micro", false}, Cas{"micro-usb", false}}) {
        // Unlike Interface, this header has no family line.
        BancMemoire banc(QByteArray("[interface]\nmodel = ") + c.modele + "\n[socket0]\nrecognition = 80\n");
        ASSERT_TRUE(banc.demarre()) << c.modele << qPrintable(banc.sim.erreur());
        ASSERT_TRUE(Attend([&] { return banc.sim.commandesRecues().contains("ZRECO"); })) << c.modele;
        const Commandes recues = banc.sim.commandesRecues();
        const qsizetype memo = recues.indexOf("ZMEMO");
        EXPECT_EQ(memo >= 0, c.memo) << c.modele;
        if (c.memo) {
            EXPECT_LT(memo, recues.indexOf("ZRECO")) << c.modele;
        }
        EXPECT_TRUE(banc.moteur.session.memoVerifie) << c.modele;
    }
}

} // namespace
