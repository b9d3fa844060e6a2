#pragma once
// What the engine harnesses share: an application object, and an engine on an in-memory line
// that is open, present and never waits, so every input runs at full speed. The engine and its
// curves are built once per process (building them costs more than most inputs); every input
// starts from a new engine's line state.

#include "ApplicationFuzz.h"
#include "link/GrapheSimple.h"
#include "link/MoteurAcquisition.h"
#include "link/PortMemoire.h"
#include "link/Reglages.h"
#include "link/VueMuette.h"
#include "model/Voie.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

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

// No curve active and no capsule read: what a previous input recognised is forgotten.
inline void RemetVoiesAZero(AccesGraphe &graphe)
{
    for (int v = 0; v < 7; ++v) {
        Tvoie &voie = graphe.voie(v);
        voie.active = false;
        voie.indexCapsule = 0;
        voie.configCharge = false;
        voie.UseBis = false;
    }
}

class BancMoteur
{
public:
    BancMoteur()
    {
        ApplicationFuzz();
        auto port = std::make_unique<PortMemoire>();
        ligne = port.get();
        ligne->cheminsExistants << QStringLiteral("mem");
        moteur = std::make_unique<TMoteurAcquisition>(vue, graphe, reglages, std::move(port));
        moteur->lien.attend = [](int) {};
        moteur->lien.traiteMessages = [] {};
    }

    // The line and the decoding state of a new engine, the settings' start values, no curve
    // active; what the previous input posted has run. Called again at the end of each input,
    // so that what an input allocated is freed within it: libFuzzer runs again every input
    // that allocated more than it freed, to look for a leak.
    void nouvelleEntree()
    {
        // Posted work only: processEvents would also poll the system (a system call per
        // call) and fire whichever timer happened to be due.
        QCoreApplication::sendPostedEvents();
        TMoteurAcquisition &m = *moteur;
        m.Timer.stop();
        m.reconnaissance.TimerReco.stop();
        ligne->ouvre(QStringLiteral("mem"), 9600); // closes and empties what was unread
        ligne->ecrits.clear();                     // the commands the previous input made it write
        reglages = TreglagesAcquisition();
        m.lien.ZelmoPresent = true;
        m.lien.BinaireActif = false;
        m.lien.chaineAvail.clear();
        m.lien.oldOrdre.clear();
        m.lien.etatAvail = eaNone;
        m.lien.PremierCarac = 0;
        m.lien.premierOctet = false;
        m.etatAcq = eaTerminee;
        m.MemoEnCours = false;
        m.DataRam = false;
        m.PageConservee = false;
        m.reconnaissance.reco.nouvelleDemande();
        m.reconnaissance.erreurSiFront = false;
        m.decodeurs.VoieCourante = 0;
        m.decodeurs.AttenteSeuil = false;
        m.decodeurs.pasMemo = 1;
        m.decodeurs.compteurMemo = 0;
        m.decodeurs.OublieBlocSeuil();
        graphe.NbreCourant() = 0;
        graphe.NbreAff() = 0;
        graphe.g.voieAbscisse = voieTemps;
        RemetVoiesAZero(graphe);
    }

    VueMuette vue;
    TreglagesAcquisition reglages;
    GrapheSimple graphe{reglages};
    std::unique_ptr<TMoteurAcquisition> moteur;
    PortMemoire *ligne = nullptr; // owned by the engine
};
