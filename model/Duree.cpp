#include "model/Duree.h"

#include "model/Numerique.h"
#include "model/Unite.h"

#include <cstdlib>

double SecondesDepuis(const QDateTime &t, const QDateTime &maintenant)
{
    if (!t.isValid() || !maintenant.isValid())
        return 0;
    constexpr qint64 msParJour = 24 * 3600 * 1000;
    const qint64 ms = std::llabs(t.msecsTo(maintenant)) % msParJour;
    return static_cast<double>(ms) / 1000.0;
}

QString FormatDuree(double s)
{
    // Beyond this the digits would only be noise.
    constexpr double limite = 1e15;
    const qint64 total = Arrondi64(qBound(-limite, s, limite));
    const qint64 a = total < 0 ? -total : total;
    const QChar zeroCar(u'0');
    return QStringLiteral("%1%2:%3:%4")
        .arg(total < 0 ? QStringLiteral("-") : QString())
        .arg(a / 3600, 2, 10, zeroCar)
        .arg(a / 60 % 60, 2, 10, zeroCar)
        .arg(a % 60, 2, 10, zeroCar);
}

QString FormatTemps(double s)
{
    if (s >= 1000)
        return FormatDuree(s);
    return UniteSeconde().formatUnite(s);
}
