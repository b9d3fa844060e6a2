#pragma once

#include <functional>

// Draws a one-pixel curve that has many points per pixel column as one vertical span per
// column. The full line, sample after sample, lights in column x exactly the pixels between
// the lowest and the highest point that fall in it, plus the part of the step into the next
// column that lies on its side (the upper or lower half of the step). The spans hold both, so
// the picture is the full line's to within the painter's choice of the step's middle pixel.
// A step over more than one column is a plain segment.
class TtraceColonnes
{
public:
    using Colonne = std::function<void(int x, int yHaut, int yBas)>;
    using Segment = std::function<void(int x1, int y1, int x2, int y2)>;

    TtraceColonnes(Colonne colonne, Segment segment);

    // Points in order; -1 in x or y is a missing point, where the line stops and restarts.
    void trace(const int *x, const int *y, int n);
    // The same with the ordinates mapped on the way: y = pixelDe(valeurs[i], a, b).
    void trace(const int *x, const double *valeurs, double a, double b, int n);

private:
    template <typename Ordonnee>
    void parcours(const int *x, Ordonnee ordonnee, int n);

    Colonne colonne_;
    Segment segment_;
};
