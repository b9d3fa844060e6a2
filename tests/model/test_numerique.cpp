#include "model/Numerique.h"

#include "AffichageQt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(Numerique, PuissanceDixExacteEtSaturee)
{
    EXPECT_EQ(PuissanceDix(0), 1.0);
    EXPECT_EQ(PuissanceDix(3), 1000.0);
    EXPECT_EQ(PuissanceDix(22), 1e22);
    EXPECT_EQ(PuissanceDix(-3), 1e-3);
    EXPECT_EQ(PuissanceDix(-26), valeurAbsente);
    EXPECT_DOUBLE_EQ(PuissanceDix(300), 1e300);
    EXPECT_EQ(PuissanceDix(400), std::numeric_limits<double>::infinity());
    EXPECT_EQ(PuissanceDix(-400), 0.0);
    EXPECT_EQ(PuissanceDix(std::numeric_limits<int>::min()), 0.0);
}

TEST(Numerique, LogDecimalDesPuissancesDeDixEstEntier)
{
    // A result just below the integer would put a value in the wrong decade.
    for (int k = -20; k <= 20; ++k)
        EXPECT_EQ(LogDecimal(PuissanceDix(k)), k) << "10^" << k;
}

TEST(Numerique, PlancherPlafondArrondi)
{
    struct Cas { double x; int plancher, plafond, arrondi; };
    const double inf = std::numeric_limits<double>::infinity();
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    const std::vector<Cas> cas = {
        {2.5, 2, 3, 2},        {3.5, 3, 4, 4},       {-2.5, -3, -2, -2},
        {0.5, 0, 1, 0},        {1.5, 1, 2, 2},       {2.6, 2, 3, 3},
        {-0.0, 0, 0, 0},       {-1, -1, -1, -1},     {1e300, max, max, max},
        {-inf, min, min, min}, {std::nan(""), 0, 0, 0},
    };
    for (const Cas &c : cas) {
        EXPECT_EQ(Plancher(c.x), c.plancher) << c.x;
        EXPECT_EQ(Plafond(c.x), c.plafond) << c.x;
        EXPECT_EQ(Arrondi(c.x), c.arrondi) << c.x;
    }
    EXPECT_EQ(Arrondi64(4.5e12 + 0.5), 4500000000000);
}

TEST(Numerique, OrdonneBornes)
{
    double a = 5, b = 3;
    OrdonneBornes(a, b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    a = 3;
    b = 3;
    OrdonneBornes(a, b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
}

TEST(Numerique, ValeurRonde125)
{
    const std::vector<std::pair<double, double>> cas = {
        {1, 1},      {2, 2},     {3, 5},      {5, 5},       {6, 10},     {7.3, 10},
        {9.99, 10},  {0.35, 0.5}, {250, 200}, {0.3, 0.5},   {0.001, 0.001},
        {1000, 1000}, {0.1, 0.1}, {0.2, 0.2}, {0.09999999999999999, 0.1},
        {0, 0},      {-3, -3},
    };
    for (const auto &[x, attendu] : cas)
        EXPECT_DOUBLE_EQ(ValeurRonde(x), attendu) << x;
}

TEST(Numerique, PasEchelleParcourtLaGamme125)
{
    const std::vector<double> gamme = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    double x = 1;
    for (size_t i = 1; i < gamme.size(); ++i) {
        PasEchelle(x, true);
        EXPECT_DOUBLE_EQ(x, gamme[i]);
    }
    PasEchelle(x, true);
    EXPECT_EQ(x, 1000);
    for (size_t i = gamme.size() - 1; i-- > 0;) {
        PasEchelle(x, false);
        EXPECT_DOUBLE_EQ(x, gamme[i]);
    }
    PasEchelle(x, false);
    EXPECT_EQ(x, 1);

    x = 600;
    PasEchelle(x, true);
    EXPECT_EQ(x, 1000);
    x = 3;
    PasEchelle(x, false);
    EXPECT_EQ(x, 1);
}
