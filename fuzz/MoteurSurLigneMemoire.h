#pragma once
// What the engine harnesses share: an application object, and an engine on an in-memory line
// that is open, present and never waits, so every input runs at full speed.

#include "link/MoteurAcquisition.h"
#include "link/PortMemoire.h"
#include "model/Voie.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

inline void ApplicationFuzz()
{
    static int argc = 1;
    static char nom[] = "fuzz";
    static char *argv[] = {nom, nullptr};
    static QCoreApplication app(argc, argv);
}

// The curves are large: harnesses build them once and reset, for every input, the settings
// and the recognition state a previous input left.
inline void RemetAZero(TreglagesAcquisition &reglages, AccesGraphe &graphe)
{
    reglages = TreglagesAcquisition();
    for (int v = 0; v < 7; ++v) {
        Tvoie &voie = graphe.voie(v);
        voie.active = false;
        voie.indexCapsule = 0;
        voie.configCharge = false;
        voie.UseBis = false;
    }
}

// The input as a run of chunks: a control byte, a length byte, then that many bytes (fewer
// at the end of the input); `traite(controle, octets)` for each.
template <typename Traite>
void PourChaqueMorceau(const uint8_t *data, size_t size, Traite traite)
{
    size_t i = 0;
    while (i + 2 <= size) {
        const uint8_t controle = data[i];
        const size_t longueur = std::min<size_t>(data[i + 1], size - i - 2);
        i += 2;
        traite(controle, QByteArray(reinterpret_cast<const char *>(data + i), qsizetype(longueur)));
        i += longueur;
    }
}

struct MoteurEnMemoire {
    std::unique_ptr<TMoteurAcquisition> moteur;
    PortMemoire *ligne = nullptr; // owned by the engine
};

inline MoteurEnMemoire MoteurSurLigneMemoire(VueMoteur &vue, AccesGraphe &graphe, TreglagesAcquisition &reglages)
{
    auto port = std::make_unique<PortMemoire>();
    MoteurEnMemoire banc;
    banc.ligne = port.get();
    banc.ligne->cheminsExistants << QStringLiteral("mem");
    banc.ligne->ouvre(QStringLiteral("mem"), 9600);
    banc.moteur = std::make_unique<TMoteurAcquisition>(vue, graphe, reglages, std::move(port));
    banc.moteur->lien.attend = [](int) {};
    banc.moteur->lien.traiteMessages = [] {};
    banc.moteur->lien.ZelmoPresent = true;
    return banc;
}
