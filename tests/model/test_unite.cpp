#include "model/Numerique.h"
#include "model/Unite.h"

#include "AffichageQt.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace {

using Dim = std::array<qint8, NombreDimensions>;

Tunite unite(const QString &texte, const QString &nom = QString())
{
    Tunite u;
    u.setNomUnite(texte);
    u.nom = nom;
    return u;
}

} // namespace

TEST(Unite, Analyse)
{
    struct Cas { QString texte; int puissance; Dim dim; TuniteSansDim sansDim; };
    //                                       L  M  T  I  K  N  J
    const std::vector<Cas> cas = {
        {u"mV"_qs,       -3, {2, 1, -3, -1, 0, 0, 0}, tuVide},
        {u"km/h"_qs,      3, {1, 0, 0, 0, 0, 0, 0},   tuVide},
        {u"m/s²"_qs,      0, {1, 0, -2, 0, 0, 0, 0},  tuVide},
        {u"J/kg.K"_qs,    0, {2, 0, -2, 0, -1, 0, 0}, tuVide},
        {u"1E-3 m"_qs,   -3, {1, 0, 0, 0, 0, 0, 0},   tuVide},
        {u"°C"_qs,        0, {0, 0, 0, 0, 1, 0, 0},   tuVide},
        {u"dB"_qs,        0, {0, 0, 0, 0, 0, 0, 0},   tuDecibel},
        {u"kΩ"_qs,        0, {2, 1, -3, -2, 0, 0, 0}, tuVide},
        {u"mol/l"_qs,     3, {-3, 0, 0, 0, 0, 1, 0},  tuVide},
        {u"W/m2"_qs,      0, {0, 1, -3, 0, 0, 0, 0},  tuVide},
        {u"µA"_qs,       -6, {0, 0, 0, 1, 0, 0, 0},   tuVide},
        {u"cm³"_qs,      -6, {3, 0, 0, 0, 0, 0, 0},   tuVide},
        {u"m^-2"_qs,      0, {-2, 0, 0, 0, 0, 0, 0},  tuVide},
        {u"s⁻¹"_qs,       0, {0, 0, -1, 0, 0, 0, 0},  tuVide},
        {u"mVs⁻¹"_qs,    -3, {2, 1, -4, -1, 0, 0, 0}, tuVide},
        {u"rad/s"_qs,     0, {0, 0, -1, 0, 0, 0, 0},  tuRadian},
        {u"kg"_qs,        0, {0, 1, 0, 0, 0, 0, 0},   tuVide},
        {u"S/cm"_qs,      2, {-3, -1, 3, 2, 0, 0, 0}, tuVide},
        {u"1E99999999999 m"_qs, 0, {},                tuVide},
        {u""_qs,          0, {},                      tuVide},
    };
    for (const Cas &c : cas) {
        const Tunite u = unite(c.texte);
        EXPECT_EQ(u.nomUnite(), c.texte);
        EXPECT_EQ(u.Puissance, c.puissance) << qPrintable(c.texte);
        EXPECT_EQ(u.Dimension, c.dim) << qPrintable(c.texte);
        EXPECT_EQ(u.SansDim, c.sansDim) << qPrintable(c.texte);
    }
}

TEST(Unite, TexteMalFormeNePlantePas)
{
    const QStringList textes = {
        u"////"_qs, u"^^^"_qs, u"1E"_qs, u"1E+"_qs, u"1E-+-"_qs, u"m-"_qs, u"m^"_qs,
        u"°"_qs, u"k"_qs, u"µ"_qs, u"a.b.c."_qs, QString(QChar(0)), u"/"_qs, u"m/"_qs,
        u"1E2147483647 km"_qs, u"1E-2147483648 /km"_qs, QString(5000, u'm') + u"⁹"_qs,
        QString(2000, u'/'),
    };
    for (const QString &t : textes) {
        const Tunite u = unite(t);
        EXPECT_EQ(u.nomUnite(), t);
        (void)u.NomAff(3);
        (void)u.formatUnite(1234.5);
    }
}

TEST(Unite, NomAff)
{
    struct Cas { QString texte; int puissance; QString attendu; };
    const std::vector<Cas> cas = {
        {u"mV"_qs, -3, u"µV"_qs},     {u"mV"_qs, 0, u"mV"_qs},
        {u"%"_qs, 3, u"k%"_qs},       {u"N.m"_qs, 3, u"kJ"_qs},
        {u"kg"_qs, 3, u"Mg"_qs},      {u"kg"_qs, -3, u"g"_qs},
        {u"L"_qs, -3, u"cm³"_qs},     {u"L"_qs, 3, u"m³"_qs},
        {u"bar"_qs, -3, u"mbar"_qs},  {u"V/s"_qs, 3, u"kVs⁻¹"_qs},
        {u"mrad"_qs, 3, u"rad"_qs},   {u"cd"_qs, 3, u"kcd"_qs},
        {u"V"_qs, 1, u"10¹ V"_qs},    {u""_qs, 3, u"10³ "_qs},
        {u"rad/s"_qs, 3, u"10³ rad/s"_qs}, {u"Hz"_qs, 6, u"MHz"_qs},
        {u"tr/min"_qs, 3, u"ktr/min"_qs},  {u"V"_qs, -2, u"cV"_qs},
        {u"12345678901234567890123456789012"_qs, 1, u"10¹ S.I."_qs},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(unite(c.texte).NomAff(c.puissance), c.attendu)
            << qPrintable(c.texte) << " " << c.puissance;
}

TEST(Unite, NomAxe)
{
    EXPECT_EQ(unite(u"s"_qs, u"t"_qs).NomAxe(1e-3), u"t/ms"_qs);
    EXPECT_EQ(unite(u"V"_qs, u"U"_qs).NomAxe(1), u"U/V"_qs);
    EXPECT_EQ(unite(u"mol/l"_qs, u"c"_qs).NomAxe(1), u"c(mol/l)"_qs);
    EXPECT_EQ(unite(u""_qs, u"X"_qs).NomAxe(1), u"X"_qs);
    EXPECT_EQ(unite(u"V"_qs, u"U"_qs).NomAxe(0), u"U/V"_qs);
}

TEST(Unite, FormatUnite)
{
    struct Cas { QString texte; double valeur; QString attendu; };
    const std::vector<Cas> cas = {
        {u"V"_qs, valeurAbsente, u""_qs}, {u"V"_qs, 5e30, u"???"_qs},
        {u"V"_qs, 1e-14, u"0V"_qs},       {u"A"_qs, -0.5, u"-500 mA"_qs},
        {u"V"_qs, 0.01234, u"12.34 mV"_qs}, {u"Pa"_qs, 1500, u"1.5 kPa"_qs},
        {u"V"_qs, 0, u"0V"_qs},           {u"s"_qs, 12.5, u"12.5 s"_qs},
        {u"hPa"_qs, 12, u"12 hPa"_qs},    {u"hPa"_qs, 9.5, u"9.50 hPa"_qs},
        {u"hPa"_qs, 5.678, u"5.70 hPa"_qs}, {u"hPa"_qs, 0.123, u"0.12 hPa"_qs},
        {u"hPa"_qs, 1013.4, u"1013 hPa"_qs}, {u"hPa"_qs, -1234, u"-1234 hPa"_qs},
        {u"hPa"_qs, -5.678, u"-5.70 hPa"_qs},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(unite(c.texte).formatUnite(c.valeur), c.attendu)
            << qPrintable(c.texte) << " " << c.valeur;
    EXPECT_EQ(unite(u"V"_qs, u"U"_qs).NomValeurUnite(1.5), u"U=1.5 V"_qs);
}

TEST(Unite, TablesDansLOrdre)
{
    EXPECT_EQ(UnitesSI()[0].nomUnite(), u"m"_qs);
    EXPECT_EQ(UnitesSI()[27].nomUnite(), u"W/(m.K))"_qs);
    EXPECT_EQ(UnitesSI()[31].nomUnite(), u"lx"_qs);
    EXPECT_EQ(UnitesSpeciales()[7].nomUnite(), u"tr/min"_qs);
    EXPECT_EQ(UniteSeconde().nomUnite(), u"s"_qs);
    EXPECT_EQ(UnitesSI()[2].Puissance, -3);
    EXPECT_EQ(UnitesSpeciales()[3].Puissance, 5);
}

TEST(Unite, InitGardeLaMiseEnPageDuVoltmetre)
{
    Tunite u = unite(u"mV"_qs, u"U"_qs);
    u.nbreAvantVirgule = 3;
    u.withVirgule = true;
    u.exposantAff = 1e-3;
    Tunite copie;
    copie.nom = u"V2"_qs;
    copie.RecopieUnite(u);
    EXPECT_EQ(copie.nom, u"V2"_qs);
    EXPECT_EQ(copie.exposantAff, 1.0);
    EXPECT_EQ(copie.Puissance, -3);
    u.Init();
    EXPECT_EQ(u.nomUnite(), QString());
    EXPECT_EQ(u.nom, QString());
    EXPECT_EQ(u.Puissance, 0);
    EXPECT_EQ(u.exposantAff, 1.0);
    EXPECT_EQ(u.nbreAvantVirgule, 3);
    EXPECT_TRUE(u.withVirgule);
}
