#include "graph/ColonnesEpaisses.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

struct Span {
    int x, haut, bas;
};

// Every span widened to a square pen, pixel by pixel: what the joined columns must light.
Pixels Elargis(const std::vector<Span> &spans, int epaisseur)
{
    Pixels p;
    const int avant = epaisseur / 2;
    for (const Span &s : spans)
        for (int x = s.x - avant; x < s.x - avant + epaisseur; ++x)
            for (int y = s.haut - avant; y < s.bas - avant + epaisseur; ++y)
                p.insert({x, y});
    return p;
}

} // namespace

// The joined columns light exactly the widened spans' pixels whether the pieces of a column
// touch (a continuous line) or lie apart (a jump, a curve that comes back), and at the edges of
// the surface; along a continuous line each pixel is written once.
TEST(ColonnesEpaisses, MemesPixelsChacunUneFois)
{
    std::mt19937 alea(3);
    for (const int epaisseur : {2, 3, 4}) {
        for (int essai = 0; essai < 40; ++essai) {
            const bool continue_ = essai % 3 == 0;
            // A line as the column tracer gives it: each span touches the one before.
            std::vector<Span> spans;
            Span avant{-4, 50, 52};
            for (int x = -3; x < 40; ++x) {
                const int h = int(alea() % 6);
                int y = avant.haut - 1 - h + int(alea() % unsigned(avant.bas - avant.haut + h + 3));
                if (!continue_ && alea() % 7 == 0)
                    y = int(alea() % 100); // a jump: pieces apart in a column
                avant = {x, y, y + h};
                spans.push_back(avant);
            }
            if (essai % 3 == 2)
                for (int x = 36; x >= 0; x -= 2) // back across the same columns
                    spans.push_back({x, 10 + x, 12 + x});
            TcolonnesEpaisses colonnes;
            colonnes.debut(0, 36, epaisseur);
            for (const Span &s : spans)
                colonnes.ajoute(s.x, s.haut, s.bas);
            std::vector<QRect> sortie;
            colonnes.fin(sortie);

            Pixels allumes;
            for (const QRect &r : sortie)
                for (int x = r.left(); x <= r.right(); ++x)
                    for (int yy = r.top(); yy <= r.bottom(); ++yy)
                        allumes.insert({x, yy});
            EXPECT_EQ(allumes, Elargis(spans, epaisseur)) << "width " << epaisseur << ", case " << essai;
            // Beyond the surface the spans go out as they are, so only inside is counted.
            int dedans = 0, uniques = 0;
            for (const QRect &r : sortie)
                if (r.left() >= 0 && r.right() < 36)
                    dedans += r.height();
            for (const auto &[x, yy] : allumes)
                uniques += x >= 0 && x < 36;
            if (continue_) {
                EXPECT_EQ(dedans, uniques) << "width " << epaisseur << ", case " << essai;
            }
        }
    }
}
