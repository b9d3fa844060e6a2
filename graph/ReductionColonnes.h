#pragma once

#include <vector>

class TtraceColonnes;

// Feeds the column tracer with a dense curve without mapping every sample to a pixel. The
// abscissa's pixel columns are cut once per drawing into runs of consecutive points in the
// same column; every curve then only needs the first, the lowest, the highest and the last
// value of each run. round(v × a + b) keeps the order of the values, so the lowest and
// highest pixels are those of the lowest and highest values. A run holding a missing value
// or crossing pixel -1 (which the tracer reads as missing) goes point by point: the tracer
// gets exactly what the mapped series would give it.
class TreductionColonnes
{
public:
    // x: the abscissa's pixels, -1 for a missing point.
    void decoupe(const int *x, int n);
    // Runs hold enough points on average for the reduction to pay.
    bool rentable() const;
    // The curve's n values (n as given to decoupe), mapped as pixelDe(v, a, b), then the
    // curve's end.
    void trace(const double *valeurs, double a, double b, TtraceColonnes &trace) const;

private:
    struct Bloc {
        int x;
        int debut;
        int fin;
    };
    std::vector<Bloc> blocs_;
    int nombre_ = 0;
};
