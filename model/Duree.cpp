#include "model/Duree.h"

#include "model/Numerique.h"
#include "model/Unite.h"

#include <cstdio>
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
    // Shown at every tick of a recording: one formatting, not a text per field.
    char texte[40];
    std::snprintf(texte, sizeof texte, "%s%02lld:%02lld:%02lld", total < 0 ? "-" : "", static_cast<long long>(a / 3600),
                  static_cast<long long>(a / 60 % 60), static_cast<long long>(a % 60));
    return QString::fromLatin1(texte);
}

QString FormatTemps(double s)
{
    if (s >= 1000)
        return FormatDuree(s);
    return UniteSeconde().formatUnite(s);
}
