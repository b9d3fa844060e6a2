#include "capteurs_speciaux.h"

#include "octets_appareil.h"

#include <algorithm>
#include <cmath>

namespace CapteursSimules {

int positionFourche(const FourcheSimulee &fourche, double t)
{
    const double rayures = std::floor(fourche.position(t) / fourche.pas);
    return int(std::clamp(positionRepos + rayures, 0.0, 65535.0));
}

QByteArray enregistrementsFourche(const FourcheSimulee &fourche, double duree, int *nombre)
{
    constexpr double pasTemps = 20e-6;
    constexpr int maximum = 65535;
    QByteArray o;
    *nombre = 0;
    int precedente = positionFourche(fourche, 0);
    const long long etapes = std::llround(std::clamp(duree, 0.0, 600.0) / pasTemps);
    for (long long i = 1; i <= etapes && *nombre < maximum; ++i) {
        const double t = i * pasTemps;
        const int position = positionFourche(fourche, t);
        if (position == precedente)
            continue;
        precedente = position;
        o += OctetsAppareil::mot32(uint32_t(std::llround(t / 0.125e-6)));
        o += OctetsAppareil::mot16(uint32_t(position));
        ++*nombre;
    }
    return o;
}

uint32_t comptageRadar(double distance)
{
    const double echo = distance / (344 * 12.5e-6) - 13;
    return uint32_t(std::clamp<double>(std::lround(echo), 0, 65535));
}

uint32_t comptageFrequence(double frequence, double fenetre)
{
    return uint32_t(std::clamp<double>(std::lround(frequence * fenetre), 0, 65535));
}

uint32_t comptagePeriode(double frequence, double unite, long long limite)
{
    if (!(frequence > 0))
        return 0;
    const double unites = std::round(1 / (frequence * unite));
    if (unites > double(limite) || unites > 65535)
        return 0;
    return uint32_t(unites);
}

} // namespace CapteursSimules
