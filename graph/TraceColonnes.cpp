#include "graph/TraceColonnes.h"

#include "graph/Courbe.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

TtraceColonnes::TtraceColonnes(Colonne colonne, Segment segment)
    : colonne_(std::move(colonne)), segment_(std::move(segment))
{
}

void TtraceColonnes::trace(const int *x, const int *y, int n)
{
    parcours(x, [y](int i) { return y[i]; }, n);
}

void TtraceColonnes::trace(const int *x, const double *valeurs, double a, double b, int n)
{
    parcours(x, [=](int i) { return pixelDe(valeurs[i], a, b); }, n);
}

// The state of the open column lives in locals so that the loop over 60000 points keeps it
// in registers.
template <typename Ordonnee>
void TtraceColonnes::parcours(const int *x, Ordonnee ordonnee, int n)
{
    bool ouverte = false;
    int colonne = 0;
    int haut = 0;
    int bas = 0;
    int dernier = 0;
    for (int i = 0; i < n; ++i) {
        const int xi = x[i];
        const int yi = ordonnee(i);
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
        if (std::abs(xi - colonne) == 1) {
            // A step to the next column: its first half stays in this column, the rest
            // starts the next one.
            const int d = yi - dernier;
            const int milieu = dernier + d / 2;
            colonne_(colonne, std::min(haut, milieu), std::max(bas, milieu));
            const int suite = d == 0 ? yi : milieu + (d > 0 ? 1 : -1);
            haut = std::min(suite, yi);
            bas = std::max(suite, yi);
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
