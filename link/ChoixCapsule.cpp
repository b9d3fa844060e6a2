/*
 * Finds the capsule in the table that matches a socket's recognition value, and folds some slots
 * onto others.
 */
#include "link/ChoixCapsule.h"

#include "model/Capsule.h"

#include <QtGlobal>

#include <cstdlib>

namespace {
bool EstRadar(const Tcapsule &capsule)
{
    return capsule.ValeurRecon == 85 && capsule.Gamme == 0;
}
} // namespace

int AliasCapsule(int index)
{
    switch (index) {
    case 59: return 3;
    case 60: return 24;
    case 25: return 1;
    case 58: return 2;
    default: return index;
    }
}

ChoixCapsule ChoisitCapsule(const TtableCapsules &capsules, int recoCapsule, int gammeCapsule)
{
    ChoixCapsule choix;
    if (recoCapsule <= 0)
        return choix;
    for (int i = 1; i <= NbreCapsules; ++i) {
        const Tcapsule &c = capsules[i];
        // A match allows ±2, so a reading of 85 matches 83 to 87. Working in qint64 keeps the
        // difference in range for any int.
        if (!c.Defini || std::abs(qint64(recoCapsule) - c.ValeurRecon) >= 3)
            continue;
        // After the first match, a later one replaces it only if its Gamme equals the requested
        // range, so the last such match wins.
        if (choix.index != 0 && c.Gamme != gammeCapsule)
            continue;
        choix.index = i;
        choix.avecEF0 = choix.avecEF0 || c.UseEF0;
        choix.radarFinal = EstRadar(c);
        choix.radarVu = choix.radarVu || choix.radarFinal;
    }
    return choix;
}
