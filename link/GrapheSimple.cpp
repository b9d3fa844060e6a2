#include "link/GrapheSimple.h"

#include "link/Reglages.h"

namespace {
// The graph object resets the mode settings when it is built; a holder made in the middle of
// a session leaves them alone.
std::unique_ptr<TdonneesGraphe> nouvellesDonnees()
{
    const quint8 mode = ModeAcquisition, synchro = ModeSynchro, voieSynchro = VoieSynchro;
    auto d = std::make_unique<TdonneesGraphe>();
    ModeAcquisition = mode;
    ModeSynchro = synchro;
    VoieSynchro = voieSynchro;
    return d;
}
} // namespace

GrapheSimple::GrapheSimple() : GrapheSimple(nouvellesDonnees()) {}

GrapheSimple::GrapheSimple(std::unique_ptr<TdonneesGraphe> d) : GrapheDonnees(*d), donnees(std::move(d)) {}

GrapheSimple::~GrapheSimple() = default;
