#pragma once
// What the channel settings, the interactive calibration and the zero do to a channel, without
// widgets: the capsule range a channel's range choice points to, the straight line through two
// calibration points, and the offset of a zero.

#include "model/Capsule.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class Tvoie;

// The channel reads its capsule's second range (second input, sensor calibration or second
// software range).
bool SecondeGamme(const Tvoie &voie);

// Meaning, title and range of the capsule's first or second range, as a channel takes them.
void AppliqueGamme(Tvoie &voie, const Tcapsule &capsule, bool seconde);

// Raw reading at which "Linéaire en tension" puts the zero of a capsule: mid-scale (512) for
// the capsules centred on zero (voltmeters, ammeters, relative pressure, heat flux, radar),
// else 0.
int ZeroLineaireEnTension(IndiceCapsule indice);

struct TpointEtalonnage {
    int brut = 0;       // raw reading 0..1024
    double valeur = 0;  // value typed for it
};

enum TresultatEtalonnage {
    reCalibre,       // the range was computed
    reImprecis,      // readings 32 steps apart or less
    reValeursEgales, // both points have the same value: no slope
    reDecroissant,   // the value falls as the reading rises: a channel's range cannot say so
    reHorsLimites,   // the line runs out of the numbers a channel can hold
};

// Message of a refused calibration (empty for reCalibre).
QString MessageEtalonnage(TresultatEtalonnage resultat);

// The straight line through the two points, as the values at raw 0 (y0) and raw 1024 (y1024).
// Only reCalibre sets them.
TresultatEtalonnage DroiteEtalonnage(TpointEtalonnage p1, TpointEtalonnage p2, double &y0, double &y1024);

// Caption of the calibration dialog: "pH", "U/V", "c(mol/L)".
QString TitreEtalonnage(const Tvoie &voie);

// The offset that makes `lecture` convert to 0; empty when the channel's range does not hold 0
// (a sound level meter from 40 to 120 dB).
std::optional<qint32> OffsetZero(const Tvoie &voie, quint16 lecture);
