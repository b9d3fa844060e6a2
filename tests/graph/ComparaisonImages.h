#pragma once

#include <QImage>

// Pixels of `a` that differ from the background and have no pixel of the same colour in `b`
// within one pixel (horizontally, vertically or diagonally). Zero both ways means the two
// pictures differ at most by one pixel of displacement.
inline int pixelsSansVoisin(const QImage &a, const QImage &b, QRgb fond)
{
    int orphelins = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb c = a.pixel(x, y);
            if (c == fond || b.pixel(x, y) == c)
                continue;
            bool trouve = false;
            for (int dy = -1; dy <= 1 && !trouve; ++dy)
                for (int dx = -1; dx <= 1 && !trouve; ++dx)
                    trouve = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) == c;
            if (!trouve)
                ++orphelins;
        }
    return orphelins;
}

inline int pixelsDifferents(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}
