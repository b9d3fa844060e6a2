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
