// The special sensors' pure decoders: fork records and their processing, radar counts, the
// heart-beat filter, frequency readings and their method switching, periods, oxygen meter.

#include "link/DecodeursSpeciaux.h"
#include "model/Numerique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Size of one count in position, used both by Fourche and by the expected values below.
constexpr double pas = 0.0018;

// Holds times and positions as parallel vectors. traite hands their buffers to TraiteFotrak, which
// rewrites them in place, so the tests read the processed records back from t and x.
struct Releve {
    std::vector<double> t, x;
    ResultatFotrak traite() { return TraiteFotrak(t.data(), x.data(), int(t.size())); }
};

// Records of a strip: positions from counts, times in seconds.
Releve Fourche(const std::vector<int> &comptes, const std::vector<double> &temps)
{
    // temps needs at least as many entries as comptes. A count equal to PositionReposFotrak gives
    // position 0.
    Releve r;
    for (size_t i = 0; i < comptes.size(); ++i) {
        r.x.push_back((comptes[i] - PositionReposFotrak) * pas);
        r.t.push_back(temps[i]);
    }
    return r;
}

// Gives n times starting at debut, 0.001 s apart by default: TempsReguliers(3) is 0, 0.001, 0.002.
std::vector<double> TempsReguliers(int n, double debut = 0, double pasTemps = 0.001)
{
    std::vector<double> t;
    for (int i = 0; i < n; ++i)
        t.push_back(debut + i * pasTemps);
    return t;
}

} // namespace

TEST(Fourchette, EnregistrementPetitBoutEnTete)
{
    // Little-endian: bytes 0 to 3 give 0x000F4240 = 1000000, and bytes 4 to 5 give 0x753A = 30010.
    const quint8 octets[6] = {0x40, 0x42, 0x0F, 0x00, 0x3A, 0x75}; // 1000000 counts, 30010
    const EnregistrementFotrak e = LitEnregistrementFotrak(octets);
    EXPECT_EQ(e.temps, 1000000u);
    EXPECT_EQ(e.position, 30010);
    // All-0xFF bytes read as the unsigned maxima, with no sign.
    const quint8 max[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(LitEnregistrementFotrak(max).temps, 0xFFFFFFFFu);
    EXPECT_EQ(LitEnregistrementFotrak(max).position, 65535);
}

TEST(Fourchette, MouvementMonotoneCommenceAZeroPerdSesSixDerniersEtUnSurDeux)
{
    std::vector<int> comptes;
    for (int i = 0; i < 20; ++i)
        comptes.push_back(30000 + 10 * i);
    Releve r = Fourche(comptes, TempsReguliers(20));
    const ResultatFotrak res = r.traite();
    EXPECT_TRUE(res.monotone);
    ASSERT_EQ(res.nombre, 7); // 20 - 6 = 14, one in two
    // Counts rise by 10 per record from 30000. After decimation, record j is original record 2j,
    // 20 * j counts above the origin, hence the 2 * j expectations for both position and time.
    for (int j = 0; j < res.nombre; ++j) {
        EXPECT_NEAR(r.x[size_t(j)], 2 * j * 10 * pas, 1e-12) << j;
        EXPECT_NEAR(r.t[size_t(j)], 2 * j * 0.001, 1e-12) << j;
    }
    // Range 0..13 steps, widened by a twentieth each side; duration of the last record kept
    // before decimation.
    const double etendue = 13 * 10 * pas;
    // With etendue = 130 * pas = 0.234, mini is -0.0117 and maxi is 0.2457.
    EXPECT_NEAR(res.mini, -etendue / 20, 1e-12);
    EXPECT_NEAR(res.maxi, etendue * 21 / 20, 1e-12);
    EXPECT_NEAR(res.duree, 0.013, 1e-12);
}

TEST(Fourchette, MouvementQuiDescendAussiCommenceAZero)
{
    std::vector<int> comptes;
    for (int i = 0; i < 12; ++i)
        comptes.push_back(30500 - 5 * i);
    Releve r = Fourche(comptes, TempsReguliers(12));
    const ResultatFotrak res = r.traite();
    EXPECT_TRUE(res.monotone);
    // Dropping 6 of the 12 records leaves counts 30500 down to 30475. One in two keeps 30500,
    // 30490 and 30480, which are 25, 15 and 5 counts above 30475.
    ASSERT_EQ(res.nombre, 3);
    // The smallest of the 6 kept positions (count 30475) is the origin.
    EXPECT_NEAR(r.x[0], 25 * pas, 1e-12);
    EXPECT_NEAR(r.x[1], 15 * pas, 1e-12);
    EXPECT_NEAR(r.x[2], 5 * pas, 1e-12);
}

TEST(Fourchette, UneLongueAttenteAvantLeMouvementEstRetiree)
{
    // A record a minute before the motion, then a regular motion.
    std::vector<double> t = {0, 60.0};
    // Record i has count 30000 + i, so the record at 60.0 s has count 30001. It becomes the origin
    // once the one at 0 s is gone.
    for (int i = 0; i < 30; ++i)
        t.push_back(60.001 + 0.001 * i);
    std::vector<int> comptes;
    for (size_t i = 0; i < t.size(); ++i)
        comptes.push_back(30000 + int(i));
    Releve r = Fourche(comptes, t);
    const ResultatFotrak res = r.traite();
    ASSERT_TRUE(res.monotone);
    // 32 - 6 = 26 records, the early one dropped: 25, one in two.
    EXPECT_EQ(res.nombre, 12);
    // 25 records giving 12 means the halving rounds down. The first survivor is the record at 60.0
    // s.
    EXPECT_DOUBLE_EQ(r.t[0], 60.0);
    EXPECT_NEAR(r.x[0], 0, 1e-12);
}

TEST(Fourchette, OscillationCentreeSurZero)
{
    // Counts rise from 30000 to 30030 and fall back. Positions are centred on the midpoint 30015,
    // so x[0] is -15 steps and the peak x[3] is +15. The 30-count span is padded by a twentieth,
    // 1.5 counts, on each side.
    const std::vector<int> comptes = {30000, 30010, 30020, 30030, 30020, 30010, 30000, 30010, 30020};
    Releve r = Fourche(comptes, TempsReguliers(int(comptes.size())));
    const ResultatFotrak res = r.traite();
    EXPECT_FALSE(res.monotone);
    ASSERT_EQ(res.nombre, 9); // nothing dropped, nothing decimated
    EXPECT_NEAR(r.x[0], -15 * pas, 1e-12);
    EXPECT_NEAR(r.x[3], 15 * pas, 1e-12);
    const double etendue = 30 * pas;
    EXPECT_NEAR(res.mini, -15 * pas - etendue / 20, 1e-12);
    EXPECT_NEAR(res.maxi, 15 * pas + etendue / 20, 1e-12);
}

TEST(Fourchette, MonotonieJugeeSurLesPasDuMilieu)
{
    struct Cas {
        std::vector<double> x;
        bool monotone;
    };
    // Each row pairs positions with the expected verdict. An empty array counts as not monotone.
    const Cas cas[] = {
        {{}, false},
        {{0, 5, 1, 7}, true},               // four records or fewer: always
        {{0, 1, 2, 2, 3, 4}, true},         // a still step does not break it
        {{9, 0, 1, 2, 3, 4, 5}, true},      // x[1] - x[0] is not looked at
        {{0, 1, 2, 3, 2, 3, 4}, false},     // a step back in the middle
        {{0, 1, 2, 3, 4, 5, 0}, true},      // nor the last step
    };
    for (const Cas &c : cas)
        EXPECT_EQ(MouvementMonotone(c.x.data(), int(c.x.size())), c.monotone) << c.x.size();
}

TEST(Radar, CompteEnTempsOuEnDistance)
{
    TconvertisseurRadar radar;
    // In distance mode a count of 700 becomes (700 + 13) * 0.0000125 * 344, about 3.066. In time
    // mode 32 becomes (32 + 13) * 0.0000125, with no 344 factor.
    EXPECT_NEAR(radar.ConvertitRadar(700, true), 713 * 0.0000125 * 344, 1e-12);
    EXPECT_NEAR(radar.ConvertitRadar(700, true), 3.066, 0.001);
    EXPECT_NEAR(radar.ConvertitRadar(32, false), 45 * 0.0000125, 1e-15);
}

TEST(Radar, CompteInvalideRepeteCinqFoisPuisNaN)
{
    TconvertisseurRadar radar;
    // The valid reading 100 is the value held while invalid counts arrive. 31, 701, 0 and 65535
    // all fall outside the accepted counts.
    const double cent = radar.ConvertitRadar(100, true);
    // The first five invalid counts in a row, whatever their values, repeat the last valid result.
    for (quint16 invalide : {31, 701, 0, 65535, 31})
        EXPECT_DOUBLE_EQ(radar.ConvertitRadar(invalide, true), cent);
    // From the sixth invalid count on, the result is NaN.
    EXPECT_TRUE(std::isnan(radar.ConvertitRadar(31, true)));
    EXPECT_TRUE(std::isnan(radar.ConvertitRadar(31, true)));
    // A valid count ends it.
    EXPECT_NEAR(radar.ConvertitRadar(200, true), 213 * 0.0000125 * 344, 1e-12);
    // After the valid 200 the invalid run starts over, so a single invalid count returns
    // derniereValeur, the held value.
    EXPECT_DOUBLE_EQ(radar.ConvertitRadar(0, true), radar.derniereValeur);
}

TEST(Cardiaque, LeFiltreSuitLeRythmeParUnVingtiemeParBattement)
{
    TfiltreCardiaque f;
    double rythme = 60;
    const double k = 1.0 / 20;
    // An interval of 98 ticks is a rate of 60 / (98 * DureeTickCardiaque), about 74.74 per minute.
    const double c = 60 / (98 * DureeTickCardiaque);
    EXPECT_NEAR(c, 74.74, 0.01);
    f.Battement(100, k, rythme);
    EXPECT_EQ(rythme, 60); // first beat: no interval yet
    f.Battement(198, k, rythme);
    EXPECT_EQ(rythme, 60); // first interval: only the instantaneous rate
    EXPECT_NEAR(f.oldFreqC, c, 1e-9);
    double attendu = 60;
    // From the third beat on, each 98-tick interval moves the rate a twentieth of the way toward
    // c. The first step gives 60 + 14.74 / 20, about 60.737.
    for (quint16 d = 296; d < 1000; d += 98) {
        f.Battement(d, k, rythme);
        attendu += (c - attendu) * k;
        EXPECT_NEAR(rythme, attendu, 1e-9) << d;
    }
}

TEST(Cardiaque, IntervallesHorsLimitesEtSautsIgnores)
{
    struct Cas {
        const char *nom;
        quint16 suivant; // time stamp of the third beat, after beats at 1000 and 1100
        double rythme;   // ValeurFrequence afterwards
    };
    // Beats at 1000 and 1100 set a 100-tick reference interval. The third beat's interval is
    // judged against fixed limits and against that reference.
    const double c = 60 / (100 * DureeTickCardiaque);
    const double filtre = 60 + (c - 60) * 0.1;
    // 1200 repeats the 100 ticks and is filtered by 0.1. 1124 gives only 24 ticks, 1711 gives 611
    // ticks, 1170 gives 70 ticks (30 % shorter) and 900 goes backwards. Each rejected interval
    // leaves the rate at 60.
    const Cas cas[] = {
        {"regulier", 1200, filtre},
        {"trop court (0,2 s ou moins)", 1124, 60},
        {"trop long (5 s ou plus)", 1711, 60},
        {"saut de plus de 20 %", 1170, 60},
        {"date revenue en arriere", 900, 60},
    };
    for (const Cas &k : cas) {
        TfiltreCardiaque f;
        double rythme = 60;
        f.Battement(1000, 0.1, rythme);
        f.Battement(1100, 0.1, rythme);
        f.Battement(k.suivant, 0.1, rythme);
        EXPECT_NEAR(rythme, k.rythme, 1e-9) << k.nom;
    }
}

TEST(Cardiaque, PresDeLaFinDesDatesLeFluxEstRelance)
{
    TfiltreCardiaque f;
    double rythme = 60;
    // A beat at 65500 is stored as the reference, and Battement returns false.
    EXPECT_FALSE(f.Battement(65500, 0.1, rythme));
    EXPECT_EQ(f.oldDateEF, 65500);
    // One tick later Battement returns true and zeroes the reference date.
    EXPECT_TRUE(f.Battement(65501, 0.1, rythme));
    EXPECT_EQ(f.oldDateEF, 0); // the next beat starts a new interval
}

TEST(Frequence, CommandesEtLectures)
{
    // ZFREQ carries the channel, then a method flag: 0 for 200 ms counts, 1 for one-second counts.
    // The period command carries the channel last.
    EXPECT_EQ(CommandeFrequence(mCompte200ms, 2), QByteArray("ZFREQ 2 0"));
    EXPECT_EQ(CommandeFrequence(mCompte1s, 0), QByteArray("ZFREQ 0 1"));
    EXPECT_EQ(CommandeFrequence(mPeriode, 3), QByteArray("ZPER 100 50000 1 3"));
    // A 200 ms count is multiplied by 5 and a one-second count is kept as it is. A period reading
    // of 200 gives 10000 / 200 = 50.
    EXPECT_EQ(FrequenceLue(mCompte200ms, 50), 250);
    EXPECT_EQ(FrequenceLue(mCompte1s, 50), 50);
    EXPECT_EQ(FrequenceLue(mPeriode, 200), 50);
    // Period readings below two are returned as they are, so 0 never reaches a division.
    EXPECT_EQ(FrequenceLue(mPeriode, 1), 1); // no period under two counts
    EXPECT_EQ(FrequenceLue(mPeriode, 0), 0);
    // 65535 * 5 = 327675 exceeds 16 bits, and the result must not be truncated.
    EXPECT_EQ(FrequenceLue(mCompte200ms, 65535), 327675);
}

TEST(Frequence, MethodeSuivanteSelonLaFrequence)
{
    struct Cas {
        double f;
        bool periodePermis;
        TmodeFrequence suivant;
    };
    // The rows bracket the switching points. 500 goes to 200 ms counts even without the period
    // method. 499.9 down to 100 go to one-second counts. 50 and 0 go to the period method only
    // when periodePermis is true, otherwise to one-second counts.
    const Cas cas[] = {
        {250, true, mCompte1s},     {500, false, mCompte200ms}, {499.9, true, mCompte1s},
        {100, true, mCompte1s},     {50, true, mPeriode},       {50, false, mCompte1s},
        {0, true, mPeriode},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(ModeFrequenceSuivant(c.f, c.periodePermis), c.suivant) << c.f << ' ' << c.periodePermis;
}

TEST(Periode, ComptesDeCentMicrosecondes)
{
    // 200 period counts give 10000 / 200 = 50, and 65535 give 10000 / 65535.
    EXPECT_DOUBLE_EQ(FrequencePeriode(200), 50);
    EXPECT_DOUBLE_EQ(FrequencePeriode(65535), 1 / 6.5535);
    // A zero period yields valeurAbsente rather than a division by zero.
    EXPECT_EQ(FrequencePeriode(0), valeurAbsente);
}

TEST(Oxymetre, PleineEchelleDesTroisDernieresLectures)
{
    const int lectures[4] = {69, 700, 701, 702};
    // The first entry, 69, is not one of the three last readings. The expected full scale is
    // 64389.12 / 2106, about 30.57.
    EXPECT_NEAR(MaxiOxymetre(lectures), 64389.12 / 2106, 1e-12);
    EXPECT_NEAR(MaxiOxymetre(lectures), 30.57, 0.01);
}
