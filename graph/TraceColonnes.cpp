#include "graph/TraceColonnes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

TtraceColonnes::TtraceColonnes(Colonne colonne, Segment segment, bool traceLesPas)
    : colonne_(std::move(colonne)), segment_(std::move(segment)), traceLesPas_(traceLesPas)
{
}

// The state of the open column lives in locals so that the loop over 60000 points keeps it
// in registers.
void TtraceColonnes::trace(const int *x, const int *y, int n)
{
    bool ouverte = false;
    int colonne = 0;
    int haut = 0;
    int bas = 0;
    int dernier = 0;
    for (int i = 0; i < n; ++i) {
        const int xi = x[i];
        const int yi = y[i];
        if (ouverte && xi == colonne && yi != -1) {
            haut = yi < haut ? yi : haut;
            bas = yi > bas ? yi : bas;
            dernier = yi;
            continue;
        }
        if (xi == -1 || yi == -1) {
            if (ouverte)
                colonne_(colonne, haut, bas);
            ouverte = false;
            continue;
        }
        if (!ouverte) {
            ouverte = true;
            colonne = xi;
            haut = bas = dernier = yi;
            continue;
        }
        if (traceLesPas_ && std::abs(xi - colonne) == 1)
            segment_(colonne, dernier, xi, yi);
        if (xi == colonne + 1) {
            // The painter gives a step into the next column its last pixel there and all
            // the others to the column on the left.
            const int fin = yi == dernier ? yi : yi - (yi > dernier ? 1 : -1);
            colonne_(colonne, std::min({haut, dernier, fin}), std::max({bas, dernier, fin}));
            haut = bas = yi;
        } else if (xi == colonne - 1) {
            colonne_(colonne, haut, bas);
            const int fin = yi == dernier ? yi : dernier - (dernier > yi ? 1 : -1);
            haut = std::min(yi, fin);
            bas = std::max(yi, fin);
        } else {
            colonne_(colonne, haut, bas);
            segment_(colonne, dernier, xi, yi);
            haut = bas = yi;
        }
        colonne = xi;
        dernier = yi;
    }
    if (ouverte)
        colonne_(colonne, haut, bas);
}
