// The sweep rules that need no window: 1-2-5 steps, typed durations and frequencies, bounds
// and the characters each field accepts.
#include "link/Balayage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Duree125, ArronditALaSerie125)
{
    const struct { double x, attendu; } cas[] = {
        {2.4, 2}, {2.6, 5}, {5.4, 5}, {5.6, 10}, {1, 1}, {2.15, 2}, {4.3, 5}, {10.75, 10},
        {6.45, 10},        // 3 s spun up: 6 and more give 10
        {0.465, 0.5},      // 1 s spun down
        {0.233, 0.2},      // radar 0.5 s spun down
        {1.5, 2},          // the mantissa's half goes to the even 2
        {2.5, 2},
        {3.2e-5, 5e-5}, {7e6, 1e7},
    };
    for (const auto &c : cas)
        EXPECT_NEAR(Duree125(c.x), c.attendu, c.attendu * 1e-12) << c.x;
}

TEST(Duree125, LaisseLesValeursSansSens)
{
    EXPECT_EQ(Duree125(0), 0);
    EXPECT_EQ(Duree125(-3), -3);
    EXPECT_TRUE(std::isinf(Duree125(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(Duree125(std::nan(""))));
}

TEST(ParseDuree, UnitesTapees)
{
    const struct { const char *texte; double secondes; } cas[] = {
        {"1 min", 60}, {"500 ms", 0.5}, {"200 µs", 0.0002}, {"2 s", 2}, {"2", 2}, {" 0.25 s ", 0.25},
        {"1.5e1 s", 15}, {"3ms", 0.003}, {"2 min", 120},
    };
    for (const auto &c : cas) {
        const auto v = ParseDuree(QString::fromUtf8(c.texte));
        ASSERT_TRUE(v.has_value()) << c.texte;
        EXPECT_DOUBLE_EQ(*v, c.secondes) << c.texte;
    }
}

TEST(ParseDuree, TexteQuiNeSeConvertitPas)
{
    // 00:20:00 is how durations of 1000 s and more are shown: typing it back changes nothing.
    for (const char *texte : {"00:20:00", "", "s", "abc", "1,5 s", "inf", "nan"})
        EXPECT_FALSE(ParseDuree(QString::fromUtf8(texte)).has_value()) << texte;
}

TEST(ParseFrequence, DonneLaPeriode)
{
    EXPECT_DOUBLE_EQ(*ParseFrequence(QStringLiteral("2 kHz")), 0.0005);
    EXPECT_DOUBLE_EQ(*ParseFrequence(QStringLiteral("50 Hz")), 0.02);
    EXPECT_DOUBLE_EQ(*ParseFrequence(QStringLiteral("4")), 0.25);
    for (const char *texte : {"0 Hz", "-5 Hz", "Hz", "x"})
        EXPECT_FALSE(ParseFrequence(QString::fromUtf8(texte)).has_value()) << texte;
}

TEST(Bornes, DureeEtPeriodeMinimales)
{
    EXPECT_DOUBLE_EQ(DureeMin(2, maTemps), 0.0002);
    EXPECT_DOUBLE_EQ(DureeMin(0, maTemps), 0);
    EXPECT_DOUBLE_EQ(DureeMin(1, maCardiaque), 15); // heart rate, whatever the channels
    EXPECT_DOUBLE_EQ(DeltatMin(3, false), 3e-5);
    EXPECT_DOUBLE_EQ(DeltatMin(1, true), 1e-5); // one channel: its second range costs nothing
    EXPECT_DOUBLE_EQ(DeltatMin(2, true), 9e-5);
}

TEST(CaractereAccepte, ChaqueChampSonJeu)
{
    const struct { ChampSaisi champ; const char *acceptes; const char *refuses; } cas[] = {
        {ChampSaisi::Duree, "0123456789 .%'imnsµ\b\f", "+-Ekz,a"},
        {ChampSaisi::Nombre, "0123456789%'\b", " .ms-E"},
        {ChampSaisi::PeriodeDialogue, "09 +-.Eimnsµ", "kHz,"},
        {ChampSaisi::FrequenceDialogue, "09 +-.EHkz", "msµ,"},
    };
    for (const auto &c : cas) {
        for (const QChar ch : QString::fromUtf8(c.acceptes))
            EXPECT_TRUE(CaractereAccepte(c.champ, ch)) << int(c.champ) << " " << ch.unicode();
        for (const QChar ch : QString::fromUtf8(c.refuses))
            EXPECT_FALSE(CaractereAccepte(c.champ, ch)) << int(c.champ) << " " << ch.unicode();
    }
    // Above code 255: the Greek mu of Ctrl+M is not the micro sign.
    EXPECT_FALSE(CaractereAccepte(ChampSaisi::Duree, QChar(0x03BC)));
}
