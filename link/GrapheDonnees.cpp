#include "link/GrapheDonnees.h"

#include <algorithm>

Tvoie &GrapheDonnees::voie(int indice)
{
    return g.voie(std::clamp(indice, 0, NombreVoiesGraphe - 1));
}
