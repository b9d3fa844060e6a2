#include "model/FormatNombre.h"
#include "model/Numerique.h"

#include "AffichageQt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(FormatNombre, LitReel)
{
    const std::vector<std::pair<QString, double>> cas = {
        {u"2,5"_qs, 2.5},       {u"1,234,5"_qs, valeurAbsente}, {u"3m"_qs, 0.003},
        {u"-1.5k"_qs, -1500},   {u"abc"_qs, valeurAbsente},     {u""_qs, valeurAbsente},
        {u"4µ"_qs, 4e-6},       {u"5E"_qs, 5e18},               {u"2n"_qs, 2e-9},
        {u"1.2M"_qs, 1.2e6},    {u" 12 "_qs, 12},               {u"+.5"_qs, 0.5},
        {u"5."_qs, 5},          {u"1e3"_qs, 1000},              {u"-2.5E-3"_qs, -0.0025},
        {u"k"_qs, valeurAbsente}, {u"."_qs, valeurAbsente},     {u"1.2.3"_qs, valeurAbsente},
        {u"1e"_qs, valeurAbsente}, {u"2Y"_qs, valeurAbsente},   {u"3 m"_qs, valeurAbsente},
        {u"inf"_qs, valeurAbsente}, {u"nan"_qs, valeurAbsente}, {u"0x10"_qs, valeurAbsente},
        {u"1e400"_qs, valeurAbsente}, {u"1e-400"_qs, 0},        {u"1e308k"_qs, valeurAbsente},
    };
    for (const auto &[texte, attendu] : cas)
        EXPECT_DOUBLE_EQ(LitReel(texte), attendu) << qPrintable(texte);
}

TEST(FormatNombre, FormatGeneral)
{
    struct Cas { int precision; double x; const char *attendu; };
    const std::vector<Cas> cas = {
        {4, valeurAbsente, " "}, {4, 1.5e12, "1.5E12"}, {4, 1.5e11, "1.5E11"},
        {4, 1.5e-7, "1.5E-07"},  {4, 5e9, "5E09"},      {4, 12.5, "12.5"},
        {4, 1234, "1234"},       {4, 0.000012, "1.2E-05"}, {4, 123456, "1.235E05"},
        {4, 0, "0"},             {4, -0.0, "0"},        {4, -0.5, "-0.5"},
        {4, 0.0001, "0.0001"},   {4, 0.00009999, "9.999E-05"},
        {4, 9.9996, "10"},       {4, 99995, "1E05"},    {4, 1e100, "1E100"},
        {2, 0.125, "0.13"},      {2, -0.125, "-0.13"},  {2, 0.15, "0.15"},
        {1, 0.25, "0.3"},        {4, 2.0 / 3, "0.6667"}, {4, 1e-300, "1E-300"},
        {4, std::nan(""), "NAN"}, {4, -std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(FormatReel(c.precision, c.x), QString::fromUtf8(c.attendu))
            << c.precision << " " << c.x;
    EXPECT_EQ(FormatReel4(1.5e12), u"1.5E12"_qs);
}

TEST(FormatNombre, ReelVersTexteSeptChiffres)
{
    EXPECT_EQ(ReelVersTexte(1.0 / 3), u"0.3333333"_qs);
    EXPECT_EQ(ReelVersTexte(1234567), u"1234567"_qs);
    EXPECT_EQ(ReelVersTexte(12345678), u"1.234568E07"_qs);
    EXPECT_EQ(ReelVersTexte(-4.995), u"-4.995"_qs);
    EXPECT_EQ(ReelVersTexte(1.5e12), u"1.5E12"_qs);
}

TEST(FormatNombre, FormatFixeEtArrondiSignificatif)
{
    EXPECT_EQ(FormatFixe(1.5, 3), u"1.500"_qs);
    EXPECT_EQ(FormatFixe(0.006, 2), u"0.01"_qs);
    EXPECT_EQ(FormatFixe(-0.004, 2), u"0.00"_qs);
    EXPECT_EQ(FormatFixe(0.125, 2), u"0.13"_qs);
    EXPECT_EQ(FormatFixe(2.675, 2), u"2.67"_qs); // 2.67499999... in binary
    EXPECT_EQ(FormatFixe(999.96, 1), u"1000.0"_qs);
    EXPECT_EQ(FormatFixe(12345, 0), u"12345"_qs);
    EXPECT_EQ(FormatFixe(0, 3), u"0.000"_qs);

    EXPECT_DOUBLE_EQ(ArrondiSignificatif(5.678, 2), 5.7);
    EXPECT_DOUBLE_EQ(ArrondiSignificatif(0.123, 2), 0.12);
    EXPECT_DOUBLE_EQ(ArrondiSignificatif(1234, 2), 1200);
    EXPECT_DOUBLE_EQ(ArrondiSignificatif(-0.0456, 1), -0.05);
    EXPECT_DOUBLE_EQ(ArrondiSignificatif(9.99, 2), 10);
}

TEST(FormatNombre, ExposantsEtChiffres)
{
    EXPECT_EQ(TexteExposant(-12), u"⁻¹²"_qs);
    EXPECT_EQ(TexteExposant(0), QString());
    EXPECT_EQ(TexteExposant(3), u"³"_qs);
    EXPECT_EQ(TexteExposant(1), u"¹"_qs);
    EXPECT_EQ(TexteExposant(1024), u"¹⁰²⁴"_qs);

    const QString superscrits = u"⁰¹²³⁴⁵⁶⁷⁸⁹"_qs;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ValeurChiffre(QChar(u'0' + i)), i);
        EXPECT_EQ(ValeurChiffre(superscrits[i]), i);
    }
    EXPECT_EQ(ValeurChiffre(u'a'), 0);
    EXPECT_EQ(ValeurChiffre(QChar(0x207B)), 0);
}

TEST(FormatNombre, SupprimeBlancs)
{
    QString s = u" a\tb\nc\u0001d é\u00A0"_qs;
    SupprimeBlancs(s);
    EXPECT_EQ(s, u"abcdé\u00A0"_qs);
}
