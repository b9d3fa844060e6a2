#include "graph/Polyligne.h"
#include "graph/TraceColonnes.h"

#include "ComparaisonImages.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Pixel points of a curve; -1 marks a missing point.
struct Points {
    std::vector<int> x, y;
    void ajoute(int px, int py)
    {
        x.push_back(px);
        y.push_back(py);
    }
};

QImage page()
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The reference: one segment per pair of consecutive valid points.
QImage segmentParSegment(const Points &p)
{
    QImage image = page();
    QPainter peintre(&image);
    peintre.setPen(QPen(Qt::black, 1));
    for (size_t i = 1; i < p.x.size(); ++i)
        if (p.x[i - 1] != -1 && p.y[i - 1] != -1 && p.x[i] != -1 && p.y[i] != -1)
            peintre.drawLine(p.x[i - 1], p.y[i - 1], p.x[i], p.y[i]);
    return image;
}

QImage parColonnes(const Points &p, int *nombreColonnes = nullptr)
{
    QImage image = page();
    QPainter peintre(&image);
    peintre.setPen(QPen(Qt::black, 1));
    int colonnes = 0;
    TtraceColonnes trace(
        [&](int x, int yHaut, int yBas) {
            peintre.fillRect(x, yHaut, 1, yBas - yHaut + 1, Qt::black);
            ++colonnes;
        },
        [&](int x1, int y1, int x2, int y2) { peintre.drawLine(x1, y1, x2, y2); });
    trace.trace(p.x.data(), p.y.data(), static_cast<int>(p.x.size()));
    if (nombreColonnes)
        *nombreColonnes = colonnes;
    return image;
}

QImage enPolylignes(const Points &p)
{
    QImage image = page();
    QPainter peintre(&image);
    peintre.setPen(QPen(Qt::black, 1));
    Tpolyligne polyligne([&](const QPoint *pts, int n) { peintre.drawPolyline(pts, n); });
    polyligne.debut();
    for (size_t i = 0; i < p.x.size(); ++i) {
        if (p.x[i] == -1 || p.y[i] == -1)
            polyligne.rupture();
        else
            polyligne.ajoute(p.x[i], p.y[i]);
    }
    polyligne.fin();
    return image;
}

Points sinusBruite(int n, int largeur)
{
    std::mt19937 alea(7);
    std::normal_distribution<double> bruit(0, 6);
    Points p;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / (n - 1);
        p.ajoute(10 + int(std::lround(t * largeur)),
                 200 + int(std::lround(150 * std::sin(40 * t) + bruit(alea))));
    }
    return p;
}

Points casDeCourbe(int cas)
{
    switch (cas) {
    case 0: // many samples per column
        return sinusBruite(60001, 600);
    case 1: { // missing samples, alone and in runs, also first and last
        Points p = sinusBruite(20000, 600);
        for (int i : {0, 1, 5000, 5001, 5002, 12345, 19999})
            p.y[i] = -1;
        return p;
    }
    case 2: { // an abscissa going back and forth, as with another channel as abscissa
        Points p;
        for (int i = 0; i < 30000; ++i)
            p.ajoute(320 + int(std::lround(300 * std::sin(i * 0.0031))),
                     200 + int(std::lround(180 * std::sin(i * 0.0047))));
        return p;
    }
    default: { // fewer samples than columns, with steep jumps
        Points p;
        std::mt19937 alea(3);
        for (int i = 0; i < 50; ++i)
            p.ajoute(10 + i * 12, int(alea() % 390));
        return p;
    }
    }
}

} // namespace

class TraceColonnes : public ::testing::TestWithParam<int> {};

TEST_P(TraceColonnes, SpansLightExactlyThePixelsOfEverySegment)
{
    const Points p = casDeCourbe(GetParam());
    int colonnes = 0;
    const QImage image = parColonnes(p, &colonnes);
    EXPECT_EQ(pixelsDifferents(image, segmentParSegment(p)), 0);
    if (GetParam() == 0) {
        EXPECT_LE(colonnes, 601) << "one span per column";
    }
}

TEST_P(TraceColonnes, PolylinesDifferOnlyAtJoins)
{
    const Points p = casDeCourbe(GetParam());
    const QImage polylignes = enPolylignes(p);
    const QImage reference = segmentParSegment(p);
    EXPECT_EQ(pixelsSansVoisin(polylignes, reference, qRgb(255, 255, 255)), 0);
    EXPECT_EQ(pixelsSansVoisin(reference, polylignes, qRgb(255, 255, 255)), 0);
}

INSTANTIATE_TEST_SUITE_P(Courbes, TraceColonnes, ::testing::Values(0, 1, 2, 3));

TEST(Polyligne, LongLinesGoOutInBatchesWithoutAGap)
{
    // A saw-tooth with one point per column fills several batches.
    Points p;
    for (int i = 0; i < 20000; ++i)
        p.ajoute(i % 600, 20 + (i * 7) % 360);
    const QImage polylignes = enPolylignes(p);
    EXPECT_EQ(pixelsSansVoisin(segmentParSegment(p), polylignes, qRgb(255, 255, 255)), 0);
}
