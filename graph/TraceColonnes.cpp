#include "graph/TraceColonnes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

TtraceColonnes::TtraceColonnes(Colonne colonne, Segment segment, bool traceLesPas)
    : colonne_(std::move(colonne)), segment_(std::move(segment)), traceLesPas_(traceLesPas)
{
}

inline void TtraceColonnes::avance(Etat &e, int xi, int yi)
{
    if (e.ouverte && xi == e.colonne && yi != -1) {
        e.haut = yi < e.haut ? yi : e.haut;
        e.bas = yi > e.bas ? yi : e.bas;
        e.dernier = yi;
        return;
    }
    if (xi == -1 || yi == -1) {
        if (e.ouverte)
            colonne_(e.colonne, e.haut, e.bas);
        e.ouverte = false;
        return;
    }
    if (!e.ouverte) {
        e.ouverte = true;
        e.colonne = xi;
        e.haut = e.bas = e.dernier = yi;
        return;
    }
    if (traceLesPas_ && std::abs(xi - e.colonne) == 1)
        segment_(e.colonne, e.dernier, xi, yi);
    if (xi == e.colonne + 1) {
        // The painter gives a step into the next column its last pixel there and all the
        // others to the column on the left.
        const int fin = yi == e.dernier ? yi : yi - (yi > e.dernier ? 1 : -1);
        colonne_(e.colonne, std::min({e.haut, e.dernier, fin}), std::max({e.bas, e.dernier, fin}));
        e.haut = e.bas = yi;
    } else if (xi == e.colonne - 1) {
        colonne_(e.colonne, e.haut, e.bas);
        const int fin = yi == e.dernier ? yi : e.dernier - (e.dernier > yi ? 1 : -1);
        e.haut = std::min(yi, fin);
        e.bas = std::max(yi, fin);
    } else {
        colonne_(e.colonne, e.haut, e.bas);
        segment_(e.colonne, e.dernier, xi, yi);
        e.haut = e.bas = yi;
    }
    e.colonne = xi;
    e.dernier = yi;
}

// A local copy of the open column keeps it in registers over the 60000 points.
void TtraceColonnes::trace(const int *x, const int *y, int n)
{
    Etat e = etat_;
    for (int i = 0; i < n; ++i)
        avance(e, x[i], y[i]);
    etat_ = e;
    fin();
}

void TtraceColonnes::point(int x, int y)
{
    avance(etat_, x, y);
}

// After the first point the column is open and holds it; the others only widen it.
void TtraceColonnes::bloc(int x, int premier, int haut, int bas, int dernier)
{
    avance(etat_, x, premier);
    etat_.haut = std::min(etat_.haut, haut);
    etat_.bas = std::max(etat_.bas, bas);
    etat_.dernier = dernier;
}

void TtraceColonnes::fin()
{
    if (etat_.ouverte)
        colonne_(etat_.colonne, etat_.haut, etat_.bas);
    etat_.ouverte = false;
}
