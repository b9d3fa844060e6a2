#pragma once

#include "graph/Graduation.h"
#include "model/Numerique.h"
#include "model/Voie.h"

#include <QString>

#include <cstdint>
#include <cstring>

// Nearest integer, halves to even, of a value within a few million: adding 1.5 × 2^52 leaves
// the rounded integer in the low bits, as the processor rounds. Same result as Arrondi without
// a library call in the drawing loops.
inline int arrondiPixel(double v)
{
    const double decale = v + 6755399441055744.0;
    std::int64_t bits;
    std::memcpy(&bits, &decale, sizeof bits);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// round(r × a + b) for the drawing loops; -1 for a missing or undefined value, and far-off
// values held a million pixels away so that lines towards them keep their slope on screen.
inline int pixelDe(double r, double a, double b)
{
    constexpr double limite = 1e6;
    if (r == valeurAbsente)
        return -1;
    double pixel = r * a + b;
    if (!(pixel >= -limite)) {
        if (pixel != pixel)
            return -1;
        pixel = -limite;
    } else if (pixel > limite) {
        pixel = limite;
    }
    return arrondiPixel(pixel);
}

// pixels[i] = pixelDe(valeurs[i], a, b) for a whole series, two values at a time where the
// processor allows.
void pixelsDe(const double *valeurs, int *pixels, int n, double a, double b);

// A channel as the graph shows it: its series plus the world-to-pixel mapping of the last
// layout and the graduation of its axis.
class Tcourbe : public Tvoie
{
public:
    Tcourbe(const QString &Anom, int Anumero, const QString &Asignif, const QString &Aunite);

    // Pixel of a value: round(r × a + b), -1 for a missing value (see pixelDe).
    int XWindow(double r) const { return pixelDe(r, a, b); }
    double XMonde(int xi) const;
    // Graduation of the axis over [minAxe, maxAxe]; fine steps when grandAxe.
    void setDelta(bool grandAxe, double minAxe, double maxAxe);
    Tgraduation graduation() const { return {deltaAxe, exposant, pointDebut, NbreChiffre}; }
    // Label text of a graduation value already divided by `exposant`.
    QString FormatAxe(double x) const;
    // Label of graduation value v: written as 0 when below span / diviseurZero in magnitude,
    // which hides the rounding left by the single-precision stepping.
    QString etiquette(double v, double diviseurZero) const;
    // Automatic zoom: narrows [min, max] to the first Nbre displayed values plus a fiftieth
    // of the range, within Mini..Maxi. Nothing under 16 values.
    void chercheMinmax(int Nbre, double &min, double &max) const;
    // Recomputes the displayed series from the other channels' over N points. Only the
    // calculated channel does something here.
    virtual void RecopieC(int N);
    // Makes this curve the time base of a sweep: "t" in s, from 0 to `duree`, every sample
    // `periode` apart.
    void DefinitBaseTemps(double periode, double duree);

    double a = 1;
    double b = 0;
    double deltaAxe = 1;
    double exposant = 1;
    double pointDebut = 0;
    qint32 NbreChiffre = 3;
    double etendueAxe = 0; // span of the bounds last graduated, 0 before any
    qint32 courbeBottom = 0;
    qint32 courbeTop = 0;
    bool Yvisible = false;
    bool AffPositif = false;
};
