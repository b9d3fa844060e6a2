#include "graph/ReductionColonnes.h"

#include "graph/Courbe.h"
#include "graph/TraceColonnes.h"
#include "model/Numerique.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct Extremes {
    double min;
    double max;
    bool manque;
};

// Lowest and highest of v[0..n), and whether one is missing (or undefined).
Extremes extremes(const double *v, int n)
{
    double mini = std::numeric_limits<double>::infinity();
    double maxi = -mini;
    bool manque = false;
    int i = 0;
#if defined(__SSE2__)
    if (n >= 4) {
        // Two sets of extremes, so that the comparisons of one pair need not wait for the
        // previous one.
        __m128d vmin = _mm_set1_pd(mini);
        __m128d vmax = _mm_set1_pd(maxi);
        __m128d vmin2 = vmin;
        __m128d vmax2 = vmax;
        __m128d vmanque = _mm_setzero_pd();
        const __m128d absent = _mm_set1_pd(valeurAbsente);
        for (; i + 4 <= n; i += 4) {
            const __m128d x = _mm_loadu_pd(v + i);
            const __m128d y = _mm_loadu_pd(v + i + 2);
            vmin = _mm_min_pd(vmin, x);
            vmax = _mm_max_pd(vmax, x);
            vmin2 = _mm_min_pd(vmin2, y);
            vmax2 = _mm_max_pd(vmax2, y);
            const __m128d mx = _mm_or_pd(_mm_cmpeq_pd(x, absent), _mm_cmpunord_pd(x, y));
            vmanque = _mm_or_pd(vmanque, _mm_or_pd(mx, _mm_cmpeq_pd(y, absent)));
        }
        vmin = _mm_min_pd(vmin, vmin2);
        vmax = _mm_max_pd(vmax, vmax2);
        vmin = _mm_min_sd(vmin, _mm_unpackhi_pd(vmin, vmin));
        vmax = _mm_max_sd(vmax, _mm_unpackhi_pd(vmax, vmax));
        mini = _mm_cvtsd_f64(vmin);
        maxi = _mm_cvtsd_f64(vmax);
        manque = _mm_movemask_pd(vmanque) != 0;
    }
#endif
    for (; i < n; ++i) {
        const double x = v[i];
        manque |= x == valeurAbsente || x != x;
        mini = x < mini ? x : mini;
        maxi = x > maxi ? x : maxi;
    }
    return {mini, maxi, manque};
}

// Runs shorter than this go point by point: the extremes would cost as much.
constexpr int blocMinimal = 4;

} // namespace

void TreductionColonnes::decoupe(const int *x, int n)
{
    blocs_.clear();
    nombre_ = n;
    int debut = 0;
    for (int i = 1; i <= n; ++i) {
        if (i == n || x[i] != x[debut]) {
            blocs_.push_back({x[debut], debut, i});
            debut = i;
        }
    }
}

bool TreductionColonnes::rentable() const
{
    return !blocs_.empty() && nombre_ >= 2 * blocMinimal * static_cast<int>(blocs_.size());
}

void TreductionColonnes::trace(const double *valeurs, double a, double b, TtraceColonnes &trace) const
{
    // A zero or undefined gain maps infinite values to an undefined pixel: no order to rely on.
    const bool ordonne = a != 0 && std::isfinite(a) && std::isfinite(b);
    // The series comes from memory rather than the cache, and runs are short: its lines
    // are asked for a few runs ahead.
    constexpr int avance = 512;
    constexpr int parLigne = 64 / sizeof(double);
    int demande = 0;
    for (const Bloc &bloc : blocs_) {
        for (const int jusque = std::min(bloc.fin + avance, nombre_); demande < jusque; demande += parLigne)
            __builtin_prefetch(valeurs + demande);
        if (bloc.x == -1) {
            trace.point(-1, -1);
            continue;
        }
        const int n = bloc.fin - bloc.debut;
        const double *v = valeurs + bloc.debut;
        if (ordonne && n >= blocMinimal) {
            const Extremes e = extremes(v, n);
            if (!e.manque) {
                int haut = pixelDe(e.min, a, b);
                int bas = pixelDe(e.max, a, b);
                if (a < 0)
                    std::swap(haut, bas);
                if (haut > -1 || bas < -1) {
                    trace.bloc(bloc.x, pixelDe(v[0], a, b), haut, bas, pixelDe(v[n - 1], a, b));
                    continue;
                }
            }
        }
        for (int i = 0; i < n; ++i)
            trace.point(bloc.x, pixelDe(v[i], a, b));
    }
    trace.fin();
}
