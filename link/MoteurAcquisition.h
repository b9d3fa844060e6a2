#pragma once
// The GUI-free acquisition engine: the link and acquisition state of the main window and the
// parts that work on it. It owns the line and the state they share, and composes
//   session         the serial device, detection and identification of the interface
//   reconnaissance  the capsule recognition
//   programmation   the program of a timed acquisition and the start of every mode
//   decodeurs       the sample-stream decoders
//   controleur      the timer tick and the course of an acquisition
//   commandes       the acquisition commands and the state of every command.
// It reaches the screen through VueMoteur, the graph's data through AccesGraphe and the
// settings it shares with the window by reference. What later subsystems do (memory read,
// special sensors, exchange, calculated channel) comes through the seams of Crochets and the
// decoders of the line, from classes added beside the parts (ajouteModule).

#include "link/AccesGraphe.h"
#include "link/CommandesAcquisition.h"
#include "link/Controleur.h"
#include "link/DecodeursFlux.h"
#include "link/LienZelmo.h"
#include "link/PartieMoteur.h"
#include "link/PortSerie.h"
#include "link/Programmation.h"
#include "link/Protocole.h"
#include "link/Reconnaissance.h"
#include "link/Reglages.h"
#include "link/SessionZelmo.h"
#include "link/VueMoteur.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TMoteurAcquisition : public QObject {
public:
    struct Crochets {
        std::function<void()> AfficheReglage;      // display setup
        std::function<void()> EffaceDonnees;       // forget the displayed points
        std::function<void()> SuspendAcquisition;  // pause around a setting change
        std::function<void()> LanceLectureMemoire; // read the memory directory
        std::function<void()> LanceAcq;            // WM_LANCEACQ handler
        std::function<void()> AfficheMesures;      // WM_AFFICHEMESURES handler
        std::function<void()> TimerTimer;          // tick of the acquisition timer
        std::function<double(quint16)> ConvertitRadar;
        std::function<void(int voie)> DebutEtalonnageO2;    // oxygen meter newly plugged
        std::function<void(int voie)> ProgresEtalonnageO2;  // every recognition with it
        std::function<void(bool actif, int voie)> SortieBinaire; // binary output on/off

        // Later stages: special sensors, memory, export, calculated channel. Without them
        // the engine does nothing at that point.
        std::function<void()> LanceFotrak, StopFotrak, TickFotrak, TickRadar, TickCardiaque;
        std::function<void()> ArmeCardiaque, LitRadar, MesureFrequence;
        std::function<void()> LigneInterrompue;         // the line went: a special stream keeps what came
        std::function<void()> FinReveil;                // wake-up reply given up after 3 s
        std::function<void()> PageInterrompue;          // a memory page's read-back abandoned
        std::function<void()> PageExportee;             // the page shown went to a file, the clipboard or Tabulor
        std::function<QByteArray()> ImpulsionsStimul;   // "ZGENEACQUI ..." of the binary output
        std::function<bool()> SortieBinaireActive;
        std::function<void(int de, int a)> AjouteDonnees; // send points de..a to the analysis program
        std::function<double()> CalcValeur;             // the calculated channel's value
    };

    // Without a port, the engine drives the system's serial devices. The settings are shared
    // with the graph and the window that hold them.
    TMoteurAcquisition(VueMoteur &vue, AccesGraphe &graphe, TreglagesAcquisition &reglages,
                       std::unique_ptr<PortSerie> port = {});
    ~TMoteurAcquisition() override;

    VueMoteur &vue;
    AccesGraphe &graphe;
    TreglagesAcquisition &reglages;
    Crochets crochets;

    // The line.
    std::unique_ptr<PortSerie> port;
    TlienZelmo lien;

    // What the parts share.
    TetatAcq etatAcq = eaTerminee;
    bool MemoEnCours = false; // a page of the interface's memory is shown
    bool DataRam = false;     // the interface's memory holds recordings
    // A page kept when the line was lost: no acquisition starts by itself over it, only one
    // the user asks for.
    bool PageConservee = false;
    int NbreVoie = 0;         // active channels
    // Start of the recognition or acquisition under way, in UTC: only durations are taken from
    // it, and a local time would cost a time-zone conversion at each of them.
    QDateTime InstantDebut;
    QTimer Timer;             // acquisition timer

    TsessionZelmo session;
    Treconnaissance reconnaissance;
    Tprogrammation programmation;
    TdecodeursFlux decodeurs;
    Tcontroleur controleur;
    TcommandesAcquisition commandes;

    // Posted messages: run once the current handler has returned, unless dropped first.
    void PosteLanceAcq();
    void PosteAfficheMesures();
    void PosteLanceCardiaque();
    // Drops the messages posted so far, so that none runs inside a dialog or after "Arrêt";
    // says whether one was still to come (each of them starts the timer).
    bool AnnuleMessagesPostes();

    int CompteVoiesActives();

    // A subsystem beside the parts, built as Module(engine, arguments...): it plugs its
    // handlers into the seams and lives as long as the engine, which destroys it first.
    template <typename Module, typename... Arguments>
    Module &ajouteModule(Arguments &&...arguments)
    {
        auto module = std::make_unique<Module>(*this, std::forward<Arguments>(arguments)...);
        Module &ajoute = *module;
        modules.push_back(std::move(module));
        return ajoute;
    }

private:
    void Poste(std::function<void()> message);
    void Livre(quint64 serie, std::function<void()> message);

    std::vector<std::unique_ptr<TpartieMoteur>> modules;
    quint64 serieMessages = 0; // a message posted in an earlier series is dropped
    int messagesAVenir = 0;    // posted in this series and not yet run
};
