#include "model/Numerique.h"

#include <cmath>
#include <limits>

namespace {

long double puissanceDixEtendue(long long n)
{
    if (n == 0)
        return 1.0L;
    const long double moitie = puissanceDixEtendue(n / 2);
    long double r = moitie * moitie;
    if (n % 2 != 0)
        r *= 10.0L;
    return r;
}

template <typename Entier>
Entier saturer(double x)
{
    if (std::isnan(x))
        return 0;
    // Compare in double against limits that are exactly representable.
    constexpr double haut = static_cast<double>(std::numeric_limits<Entier>::max());
    constexpr double bas = static_cast<double>(std::numeric_limits<Entier>::min());
    if (x >= haut)
        return std::numeric_limits<Entier>::max();
    if (x <= bas)
        return std::numeric_limits<Entier>::min();
    return static_cast<Entier>(x);
}

} // namespace

double PuissanceDix(int n)
{
    const long long m = n;
    if (m >= 0)
        return static_cast<double>(puissanceDixEtendue(m));
    return static_cast<double>(1.0L / puissanceDixEtendue(-m));
}

double LogDecimal(double x)
{
    return static_cast<double>(std::log(static_cast<long double>(x)) * 0.434294481903251828L);
}

int Plancher(double x)
{
    return saturer<int>(std::floor(x));
}

int Plafond(double x)
{
    return saturer<int>(std::ceil(x));
}

int Arrondi(double x)
{
    return saturer<int>(std::nearbyint(x));
}

qint64 Arrondi64(double x)
{
    return saturer<qint64>(std::nearbyint(x));
}

void OrdonneBornes(double &a, double &b)
{
    if (a > b)
        std::swap(a, b);
    if (a == b)
        b = a + 1;
}

double ValeurRonde(double x)
{
    if (!(x > 0) || std::isinf(x))
        return x;
    const double c = PuissanceDix(Plancher(std::log10(x)));
    // The quotient of two rounded decimals can fall just below a whole digit (0.3 / 0.1).
    double d = std::floor(x / c * (1 + 1e-12));
    if (d > 2)
        d = d >= 6 ? 10 : 5;
    return c * d;
}

void PasEchelle(double &x, bool monte)
{
    if (monte) {
        x = ValeurRonde(2 * x);
        if (x > 1000)
            x = 1000;
    } else {
        x = ValeurRonde(x / 2);
        if (x < 1)
            x = 1;
    }
}
