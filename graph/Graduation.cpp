/*
 * Picks an axis's graduation step, first graduated value, label power of ten and digit count from
 * its bounds, then walks the graduated values. CalculeGraduation comes first: its result feeds
 * TparcoursGraduation, whose suivant yields one value per call until it returns false.
 */
#include "graph/Graduation.h"

#include "model/Numerique.h"

#include <algorithm>
#include <cmath>
#include <limits>

Tgraduation CalculeGraduation(bool grandAxe, double minAxe, double maxAxe)
{
    Tgraduation g;
    double span = maxAxe - minAxe;
    // The negated test sends a NaN span to the unit-span case too.
    if (!std::isfinite(span) || !(span > 0)) {
        if (!std::isfinite(minAxe))
            minAxe = 0;
        span = 1;
        maxAxe = minAxe + 1;
    }
    const double A = std::max(std::fabs(maxAxe), std::fabs(minAxe));
    const int d = Plancher(LogDecimal(span));
    // c is the span's mantissa, in [1, 10). A span of 37 gives d = 1 and c = 3.7: a major axis
    // takes step 0.5, so deltaAxe = 5 (7.4 intervals); a minor one takes 1, so deltaAxe = 10.
    const double c = span * PuissanceDix(-d);
    static const double pas[] = {0.1, 0.2, 0.5, 1, 2, 5};
    const double limite = grandAxe ? 10 : 5;
    double s = pas[5];
    for (double p : pas)
        if (c / p < limite) {
            s = p;
            break;
        }
    g.deltaAxe = PuissanceDix(d) * s;
    g.NbreChiffre = Plafond(LogDecimal(A)) - Plancher(LogDecimal(g.deltaAxe));
    g.pointDebut = Plafond(minAxe / g.deltaAxe) * g.deltaAxe;
    // floor(d / 3), rounding towards minus infinity.
    const int tiers = d >= 0 ? d / 3 : -((-d + 2) / 3);
    g.exposant = PuissanceDix(3 * tiers);
    if (A > 0) {
        const int o = Plafond(LogDecimal(A / g.exposant));
        g.NbreChiffre = std::max(g.NbreChiffre, o);
    }
    g.NbreChiffre = std::clamp(g.NbreChiffre, 3, 4);
    return g;
}

TparcoursGraduation::TparcoursGraduation(const Tgraduation &g, double maxAxe)
    : v_(0), delta_(g.deltaAxe), max_(maxAxe), restant_(1000)
{
    // A first value beyond float range leaves a count of zero, so the first suivant already
    // returns false.
    if (std::fabs(g.pointDebut) < std::numeric_limits<float>::max())
        v_ = static_cast<float>(g.pointDebut);
    else
        restant_ = 0;
}

bool TparcoursGraduation::suivant(double &v)
{
    if (!premier_) {
        const double somme = v_ + delta_;
        if (!(std::fabs(somme) < std::numeric_limits<float>::max()))
            return false;
        const float avant = v_;
        v_ = static_cast<float>(somme);
        if (!(v_ > avant))
            return false;
    }
    premier_ = false;
    // A value within a thousandth of a step below maxAxe counts as reaching it; restant_ caps the
    // walk at 1000 values.
    if (!(v_ < max_ - std::fabs(delta_) * 1e-3) || --restant_ < 0)
        return false;
    v = v_;
    return true;
}
