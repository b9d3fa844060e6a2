/*
 * Decides whether a painter draws only through its surface's pixel ratio and, if so, switches it
 * to physical pixels while the object lives, scaling the pen width to match. The destructor
 * restores the painter's saved state.
 */
#include "graph/PixelsPhysiques.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

double RatioPhysique(const QPainter &p)
{
    if (!p.isActive() || !p.device())
        return 1;
    const double r = p.device()->devicePixelRatio();
    // Only the surface's own scale: a transform set by the caller keeps its coordinates.
    if (r <= 1 || p.combinedTransform() != QTransform::fromScale(r, r))
        return 1;
    return r;
}

TpixelsPhysiques::TpixelsPhysiques(QPainter &p) : p_(p), ratio_(RatioPhysique(p))
{
    if (ratio_ == 1)
        return;
    p_.save();
    p_.setWorldTransform(QTransform::fromScale(1 / ratio_, 1 / ratio_));
    QPen pen = p_.pen();
    pen.setWidth(longueur(pen.width()));
    p_.setPen(pen);
}

TpixelsPhysiques::~TpixelsPhysiques()
{
    if (ratio_ != 1)
        p_.restore();
}

int TpixelsPhysiques::longueur(int logique) const
{
    if (logique == 0)
        return 0;
    // Rounded and at least 1: at ratio 1.5, a width of 1 gives 2 and a width of 3 gives 5.
    return std::max(1, int(std::lround(logique * ratio_)));
}
