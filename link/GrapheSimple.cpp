#include "link/GrapheSimple.h"

#include "model/Voie.h"

#include <algorithm>

GrapheSimple::GrapheSimple()
{
    for (int i = 0; i < int(voies.size()); ++i)
        voies[size_t(i)] = std::make_unique<Tvoie>(i);
}

GrapheSimple::~GrapheSimple() = default;

Tvoie &GrapheSimple::voie(int indice)
{
    return *voies[size_t(std::clamp(indice, 0, int(voies.size()) - 1))];
}
