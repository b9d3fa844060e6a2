#include "graph/Courbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(Courbe, PixelOfAValue)
{
    struct Cas {
        double valeur;
        int pixel;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // a = 1, b = 0: the pixel is the value rounded, halves to even.
    const Cas cas[] = {
        {0, 0}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.6, -1}, {1234.4999, 1234},
        {valeurAbsente, -1}, {std::nan(""), -1},
        {1e300, 1000000}, {-1e300, -1000000}, {inf, 1000000}, {-inf, -1000000},
    };
    Tcourbe c(QStringLiteral("V0"), 0, QString(), QStringLiteral("V"));
    std::vector<double> valeurs;
    for (const auto &k : cas) {
        EXPECT_EQ(c.XWindow(k.valeur), k.pixel) << k.valeur;
        valeurs.push_back(k.valeur);
    }
    // The whole-series form gives the same pixels, also for an odd count.
    valeurs.push_back(7.5);
    std::vector<int> pixels(valeurs.size());
    pixelsDe(valeurs.data(), pixels.data(), static_cast<int>(valeurs.size()), c.a, c.b);
    for (size_t i = 0; i < valeurs.size(); ++i)
        EXPECT_EQ(pixels[i], c.XWindow(valeurs[i])) << valeurs[i];

    // A scale with values growing upwards, and back from pixels to values.
    c.a = -56;
    c.b = 300;
    EXPECT_EQ(c.XWindow(5), 20);
    EXPECT_DOUBLE_EQ(c.XMonde(20), 5);
    pixelsDe(valeurs.data(), pixels.data(), static_cast<int>(valeurs.size()), c.a, c.b);
    for (size_t i = 0; i < valeurs.size(); ++i)
        EXPECT_EQ(pixels[i], c.XWindow(valeurs[i])) << valeurs[i];
    // A zero gain makes infinite values undefined rather than a pixel.
    c.a = 0;
    EXPECT_EQ(c.XWindow(inf), -1);
}

TEST(Courbe, AutomaticZoomFollowsTheDataWithinTheRange)
{
    Tcourbe c(QStringLiteral("V0"), 0, QString(), QStringLiteral("V"));
    for (int i = 0; i < 20; ++i)
        c.vecteurAff[i] = 1 + (i % 3);
    c.vecteurAff[7] = valeurAbsente;
    double bas = -5;
    double haut = 5;
    c.chercheMinmax(15, bas, haut);
    EXPECT_EQ(bas, -5) << "fewer than 16 points: nothing";
    c.chercheMinmax(20, bas, haut);
    EXPECT_DOUBLE_EQ(bas, 0.8) << "a missing point is no extreme";
    EXPECT_DOUBLE_EQ(haut, 3.2);
    // Data beyond Maxi would turn the scale upside down: kept as it was.
    for (int i = 0; i < 20; ++i)
        c.vecteurAff[i] = 9;
    bas = -5;
    haut = 5;
    c.chercheMinmax(20, bas, haut);
    EXPECT_EQ(bas, -5);
    EXPECT_EQ(haut, 5);
}
