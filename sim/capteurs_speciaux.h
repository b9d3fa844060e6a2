#pragma once

#include "scenario.h"

#include <QByteArray>

#include <cstdint>

// Counts of the special sensors, as the device measures them.
namespace CapteursSimules {

constexpr int positionRepos = 30000;          // fork position count at rest

int positionFourche(const FourcheSimulee &fourche, double t);

// Six-byte records (time in counts of 0.125 µs, then position count, both low byte first),
// one each time the position count changes during the first `duree` seconds of the motion.
QByteArray enregistrementsFourche(const FourcheSimulee &fourche, double duree, int *nombre);

// Echo delay in counts of 12.5 µs, less the sensor's fixed 13 counts, for a target at `distance` metres.
uint32_t comptageRadar(double distance);

// Pulses counted during `fenetre` seconds.
uint32_t comptageFrequence(double frequence, double fenetre);

// Duration of one period in units of `unite` seconds; 0 with no signal or beyond `limite` units.
uint32_t comptagePeriode(double frequence, double unite, long long limite);

} // namespace CapteursSimules
