#pragma once
// One run of varnel2-cli: the engine put together without a window (settings, graph data,
// engine, the sweep and display-setup rules the window uses), the line chosen on the command
// line, the detection and the capsule recognition. The display setup keeps the sockets and the
// trigger the command line asked for.

#include "../InterfaceDemo.h"
#include "OptionsCli.h"
#include "VueConsole.h"
#include "link/BalayageAcquisition.h"
#include "link/GrapheSimple.h"
#include "link/MoteurAcquisition.h"
#include "link/ReglageAffichage.h"

#include <QString>

#include <memory>

class TsessionCli {
public:
    TsessionCli(const OptionsCli &options, VueConsole &vue);
    ~TsessionCli();
    TsessionCli(const TsessionCli &) = delete;
    TsessionCli &operator=(const TsessionCli &) = delete;

    // The .P2 set-up of --config, read as the window reads a file named on its command line.
    // csSucces, or csConfig with `erreur`.
    TcodeSortie LitConfiguration(QString &erreur);
    // Finds the interface (starting the emulator for --demo) and waits for its capsules to be
    // recognised. csSucces, or csNonTrouve with `erreur`.
    TcodeSortie Detecte(QString &erreur);
    // The interface back to text replies at 9600 baud for the next program; the line closed.
    void Ferme();
    // The model, the version line and the capsule in each socket, one line each.
    QString Description() const;

    TreglagesAcquisition reglages;
    GrapheSimple graphe{reglages};
    TdonneesGraphe &donnees = graphe.g;
    TMoteurAcquisition moteur;
    TbalayageAcquisition &balayage;
    TreglageAffichage &reglageAffichage;
    // The waiting state starts an acquisition by itself (any trigger but the user's): held back
    // until the command line's set-up is complete.
    bool acquisitionPermise = false;

private:
    // What the window's AfficheReglage does to the engine and the graph, in time mode, with
    // the command line's sockets and trigger.
    void AfficheReglage();

    const OptionsCli &m_options;
    VueConsole &m_vue;
    std::unique_ptr<TInterfaceDemo> m_demo;
};
