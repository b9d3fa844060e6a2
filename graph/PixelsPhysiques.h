#pragma once

class QPainter;

// While it lives, a painter on a high-density surface (an image for a window at 200 %) draws
// in the surface's own pixels: what it draws is placed to the physical pixel instead of in
// blocks of layout pixels, and pen widths keep their look. On a surface at ratio 1, or one
// whose caller set a transform of its own (a printed page), nothing changes and the ratio is 1.
class TpixelsPhysiques
{
public:
    explicit TpixelsPhysiques(QPainter &p);
    ~TpixelsPhysiques();
    TpixelsPhysiques(const TpixelsPhysiques &) = delete;
    TpixelsPhysiques &operator=(const TpixelsPhysiques &) = delete;

    // Physical pixels per layout pixel.
    double ratio() const { return ratio_; }
    // A length of the layout in physical pixels; a non-zero length stays at least 1.
    int longueur(int logique) const;

private:
    QPainter &p_;
    double ratio_;
};

// The ratio TpixelsPhysiques would give on this painter.
double RatioPhysique(const QPainter &p);
