#pragma once

// Graduation of one axis: step, first graduated value, power of ten of the labels and the
// significant digits they are written with.
struct Tgraduation {
    double deltaAxe = 1;
    double exposant = 1;
    double pointDebut = 0;
    int NbreChiffre = 3;
};

// 1-2-5 step giving fewer than 10 intervals (grandAxe) or fewer than 5 over [minAxe, maxAxe].
// A span that is empty, negative or not finite gets the graduation of a unit span.
Tgraduation CalculeGraduation(bool grandAxe, double minAxe, double maxAxe);

// Walks the graduated values from pointDebut while they stay below maxAxe, holding each value
// in single precision as the labels always have. A value that the single precision leaves a
// hair below maxAxe counts as maxAxe. Stops on its own when a step no longer moves the value
// (a step far below the float resolution of the bounds).
class TparcoursGraduation
{
public:
    TparcoursGraduation(const Tgraduation &g, double maxAxe);
    bool suivant(double &v);

private:
    float v_;
    double delta_;
    double max_;
    int restant_;
    bool premier_ = true;
};
