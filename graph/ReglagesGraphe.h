#pragma once

#include "model/Voie.h"

// Display settings read by the graph and set by the mode dialog and configuration files.
extern int DimPoint;             // point-symbol size in pixels, 0 for a single pixel
extern Tcouleur CouleurRepere;   // vertical markers
extern Tcouleur CouleurGrille;   // grid lines

// Capsule definitions the graph treats apart.
constexpr IndiceCapsule capsuleSynchroAnalogique = 2;
constexpr IndiceCapsule capsuleSynchro = 3;
constexpr IndiceCapsule capsuleSynchroBis = 59;
constexpr IndiceCapsule capsuleOxymetre = 41;
