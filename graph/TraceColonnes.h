#pragma once

#include <functional>

// Draws a one-pixel curve that has many points per pixel column as one vertical span per
// column. The full line, sample after sample, lights in column x exactly the pixels between
// the lowest and the highest point that fall in it, plus its share of the steps to the
// neighbouring columns: the painter draws a step between two adjacent columns in the left one
// except for the right end's pixel. The spans hold both, so the picture is the full line's.
// A step over more than one column is a plain segment.
class TtraceColonnes
{
public:
    using Colonne = std::function<void(int x, int yHaut, int yBas)>;
    using Segment = std::function<void(int x1, int y1, int x2, int y2)>;

    // traceLesPas: the steps between adjacent columns are also drawn as segments, for a
    // thick pen whose slanted steps are wider than the spans.
    TtraceColonnes(Colonne colonne, Segment segment, bool traceLesPas = false);

    // Points in order; -1 in x or y is a missing point, where the line stops and restarts.
    // Ends the curve.
    void trace(const int *x, const int *y, int n);

    // The same a piece at a time: one point, as in trace.
    void point(int x, int y);
    // Consecutive valid points that all fall in column x, given by the first, the lowest,
    // the highest and the last of them: the same spans as giving them one by one.
    void bloc(int x, int premier, int haut, int bas, int dernier);
    // Ends the curve: the open column goes out.
    void fin();

private:
    // The open column.
    struct Etat {
        bool ouverte = false;
        int colonne = 0;
        int haut = 0;
        int bas = 0;
        int dernier = 0;
    };
    void avance(Etat &e, int xi, int yi);

    Colonne colonne_;
    Segment segment_;
    bool traceLesPas_;
    Etat etat_;
};
