#pragma once

#include <QtGlobal>

// Marker of a missing value in every series, cell and current value; compared exactly.
constexpr double valeurAbsente = 1e-26;

// 10^n by recursive squaring in extended precision; saturates to 0 or infinity.
double PuissanceDix(int n);
// Decimal logarithm through ln, computed in extended precision so that exact powers of ten
// give whole results.
double LogDecimal(double x);

// Largest (smallest) integer not above (not below) x. NaN gives 0; values beyond the int
// range saturate.
int Plancher(double x);
int Plafond(double x);

// Nearest integer, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4). NaN gives 0;
// values beyond the range saturate.
int Arrondi(double x);
qint64 Arrondi64(double x);

// Swaps a and b so that a <= b; equal bounds become an interval of width 1.
void OrdonneBornes(double &a, double &b);

// 1-2-5 rounding of a positive value: 1 and 2 stay, 3 to 5 give 5, 6 to 9 give 10
// (7.3 -> 10, 0.35 -> 0.5, 250 -> 200). Values that are not positive and finite are
// returned unchanged.
double ValeurRonde(double x);
// One step of the 1-2-5 scale between 1 and 1000, up (monte) or down.
void PasEchelle(double &x, bool monte);
