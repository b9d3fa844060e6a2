#pragma once
// Rules of the sweep fields that need no window: the 1-2-5 steps, the typed durations and
// frequencies, the lower bounds that depend on the active channels, and the characters each
// field lets through.

#include "link/Reglages.h"

#include <QString>

#include <optional>

// x rounded to the 1-2-5 series (halves to even on the mantissa): 2.4 gives 2, 2.6 gives 5,
// 5.6 gives 10. A value that is not positive and finite comes back unchanged.
double Duree125(double x);

// Seconds from a typed duration: "1 min", "500 ms", "200 µs", "2 s", "0.5". Nothing when
// the rest is not a finite number.
std::optional<double> ParseDuree(QString texte);
// Seconds of one period from a typed frequency: "2 kHz" gives 0.0005. Nothing when the text
// is not a number or gives no finite positive period.
std::optional<double> ParseFrequence(QString texte);

// Shortest duration for n active channels (0.1 ms each); 15 s in the cardiac mode.
double DureeMin(int nbreVoie, TmodeAcquisition modeAcquisition);
// Shortest sampling period for n active channels, longer when a second range is scanned.
double DeltatMin(int nbreVoie, bool avecBis);

// The characters each typed field accepts besides Enter; everything above code 255 is refused.
enum class ChampSaisi { Duree, Nombre, PeriodeDialogue, FrequenceDialogue };
bool CaractereAccepte(ChampSaisi champ, QChar c);
