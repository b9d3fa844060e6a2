#include "graph/Courbe.h"
#include "graph/ReductionColonnes.h"
#include "graph/TraceColonnes.h"
#include "model/Numerique.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// What the tracer sends out, in order: {0, x, top, bottom, 0} for a span, {1, x1, y1, x2, y2}
// for a segment.
using Appels = std::vector<std::array<int, 5>>;

TtraceColonnes enregistreur(Appels &appels, bool traceLesPas)
{
    return TtraceColonnes([&appels](int x, int h, int b) { appels.push_back({0, x, h, b, 0}); },
                          [&appels](int x1, int y1, int x2, int y2) { appels.push_back({1, x1, y1, x2, y2}); },
                          traceLesPas);
}

struct Cas {
    const char *nom;
    std::vector<int> x;
    std::vector<double> v;
    double a;
    double b;
};

// A noisy sine, 100 samples a column, that leaves the page by the top (pixel -1 and above).
Cas sinusDense(const char *nom, double a, double b)
{
    Cas c{nom, {}, {}, a, b};
    std::mt19937 alea(5);
    std::normal_distribution<double> bruit(0, 3);
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        c.x.push_back(10 + i * 600 / n);
        c.v.push_back(60 * std::sin(i * 0.0007) + bruit(alea));
    }
    return c;
}

std::vector<Cas> casDeReduction()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Cas> liste;
    liste.push_back(sinusDense("values growing upwards", -2, 100));
    liste.push_back(sinusDense("values growing downwards", 2, 100));

    Cas trous = sinusDense("missing, undefined and far values", -2, 100);
    for (int i : {0, 1, 777, 5000, 5001, 5002, 12345, 59999})
        trous.v[i] = valeurAbsente;
    for (int i = 20000; i < 20350; ++i)
        trous.v[i] = valeurAbsente;
    trous.v[30001] = std::nan("");
    trous.v[31000] = inf;
    trous.v[32000] = -inf;
    trous.v[33000] = 1e300;
    trous.v[34000] = 50.5; // exactly pixel -1
    for (int i : {40000, 40100, 40101, 41000})
        trous.x[i] = -1;
    for (int i = 45000; i < 45200; ++i)
        trous.x[i] = -1;
    liste.push_back(trous);

    Cas zero = sinusDense("zero gain", 0, 100);
    zero.v[300] = inf;
    liste.push_back(zero);

    // Another channel as abscissa: columns visited back and forth, runs of every length.
    Cas xy{"abscissa going back and forth", {}, {}, -3, 200};
    for (int i = 0; i < 30000; ++i) {
        xy.x.push_back(320 + int(std::lround(300 * std::sin(i * 0.0031))));
        xy.v.push_back(60 * std::sin(i * 0.0047));
    }
    liste.push_back(xy);
    return liste;
}

} // namespace

// The reduction must hand the tracer exactly what the whole mapped series gives it.
TEST(ReductionColonnes, SameSpansAndSegmentsAsTheMappedSeries)
{
    for (const Cas &c : casDeReduction()) {
        const int n = static_cast<int>(c.x.size());
        std::vector<int> y(n);
        pixelsDe(c.v.data(), y.data(), n, c.a, c.b);
        TreductionColonnes reduction;
        reduction.decoupe(c.x.data(), n);
        for (bool traceLesPas : {false, true}) {
            Appels attendu;
            Appels obtenu;
            TtraceColonnes reference = enregistreur(attendu, traceLesPas);
            reference.trace(c.x.data(), y.data(), n);
            TtraceColonnes trace = enregistreur(obtenu, traceLesPas);
            reduction.trace(c.v.data(), c.a, c.b, trace);
            ASSERT_GT(attendu.size(), 100u) << c.nom;
            const auto ecart = std::mismatch(obtenu.begin(), obtenu.end(), attendu.begin(), attendu.end());
            EXPECT_TRUE(ecart.first == obtenu.end() && ecart.second == attendu.end())
                << c.nom << (traceLesPas ? ", steps drawn" : "") << ": first difference at call "
                << ecart.first - obtenu.begin() << " of " << attendu.size();
        }
    }
}

TEST(ReductionColonnes, PaysOnlyWithSeveralPointsPerColumn)
{
    std::vector<int> x(6000);
    for (int i = 0; i < 6000; ++i)
        x[i] = i / 30;
    TreductionColonnes reduction;
    reduction.decoupe(x.data(), 6000);
    EXPECT_TRUE(reduction.rentable());
    for (int i = 0; i < 6000; ++i)
        x[i] = i % 2 ? i / 2 : -1;
    reduction.decoupe(x.data(), 6000);
    EXPECT_FALSE(reduction.rentable());
    reduction.decoupe(x.data(), 0);
    EXPECT_FALSE(reduction.rentable());
}
