#include "model/CopieSerie.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

// Shifts short and long, pieces that divide the count and pieces that do not, a shift longer
// than what moves: each must give what a value-by-value copy gives, and leave the rest alone.
TEST(CopieSerie, RameneAuDebutCommeUneCopieValeurParValeur)
{
    const std::vector<std::pair<size_t, size_t>> cas = {
        {1, 10}, {3, 1300}, {511, 1025}, {512, 512}, {600, 2000}, {17, 5}, {300, 100}, {5, 0}, {0, 7},
    };
    for (const auto &[depuis, nombre] : cas) {
        std::vector<double> serie(depuis + nombre + 3);
        std::iota(serie.begin(), serie.end(), 1.0);
        std::vector<double> attendu = serie;
        for (size_t i = 0; i < nombre; ++i)
            attendu[i] = attendu[i + depuis];
        RameneAuDebut(serie.data(), depuis, nombre);
        EXPECT_EQ(serie, attendu) << "depuis " << depuis << ", nombre " << nombre;
    }
}

// An axis must hold, bit for bit, what the expression gives point by point (exported files and
// the graph's read-outs show these values), and nothing past its count.
TEST(CopieSerie, RampeSerieValeurParValeurEtRienAuDela)
{
    struct Cas {
        size_t nombre;
        double origine;
        double pas;
    };
    const std::vector<Cas> cas = {
        {0, 0, 0.1}, {1, 0, 0.1}, {7, 0, 1}, {60001, 0, 0.0001}, {1000, 250, 0.003}, {3, -2, 1e-5},
    };
    for (const Cas &c : cas) {
        std::vector<double> serie(c.nombre + 5, -7.0);
        RampeSerie(serie.data(), c.nombre, c.origine, c.pas);
        for (size_t i = 0; i < c.nombre; ++i)
            ASSERT_EQ(serie[i], (double(i) - c.origine) * c.pas) << "point " << i << " of " << c.nombre;
        for (size_t i = c.nombre; i < serie.size(); ++i)
            EXPECT_EQ(serie[i], -7.0) << "past the axis, " << i << " of " << c.nombre;
    }
}
