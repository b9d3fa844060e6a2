#pragma once
// The GUI-free acquisition engine: the link and acquisition state of the main window, the
// detection of the interface and the recognition of its capsules. It reaches the screen
// through VueMoteur and the graph's data through AccesGraphe; what later stages do
// (display setup, clearing, memory read, acquisition start...) is reached through the
// seams of Crochets, so they can be filled in without touching this code.

#include "link/AccesGraphe.h"
#include "link/DecodeReco.h"
#include "link/LienZelmo.h"
#include "link/PortSerie.h"
#include "link/Protocole.h"
#include "link/VueMoteur.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class TPreferences;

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
    };

    // Without a port, the engine drives the system's serial devices.
    TMoteurAcquisition(VueMoteur &vue, AccesGraphe &graphe, std::unique_ptr<PortSerie> port = {});
    ~TMoteurAcquisition() override;

    VueMoteur &vue;
    AccesGraphe &graphe;
    Crochets crochets;

    // The link (Part of the window state kept with its operations).
    std::unique_ptr<PortSerie> port;
    TlienZelmo lien;

    // Detection and identification.
    TzelmoVarnel zelmoVarnel = zvGraphique;
    double NumeroVersion = 0;
    QByteArray chaineVersion;
    int NumeroCom = 1;        // port tried first; persisted
    QString cheminCom;        // its device, persisted with it
    int ComNumber = 1;        // port of the last probe
    QString cheminForce;      // --port: tried before all others
    std::function<QStringList()> enumerePorts; // the system's devices
    QStringList cheminsPorts; // device of each port number, from 1
    bool PeriodePermis = false;
    bool messageMaj = false;
    bool memoVerifie = false;

    // Capsule recognition.
    TreponseReco reco;
    bool erreurSiFront = false;
    bool ModifReconnaissance = false;
    bool RadarDetecte = false;
    quint16 ValeurRadar = 0;
    bool LectureReco = true;
    bool LancerFinReco = false;
    QDateTime InstantDebut;
    int NbreEF = 0;
    int NbreVoie = 0;
    double ValeurFrequence = 60;
    bool mesureFreqGlb = false;
    QString uniteFreq;
    bool ConfigChargeGlb = false;
    bool avecSynchroAna = false;

    // Acquisition state.
    TetatAcq etatAcq = eaTerminee;
    bool MemoEnCours = false;
    bool DataRam = false;

    QTimer Timer;     // acquisition timer
    QTimer TimerReco; // recognition watchdog

    void DetecteInterface();
    void TestePort(int numero);
    bool PortExiste(int numero);
    // The port tried first, kept with the preferences (section "COM"); errors reach the
    // caller's block.
    void LitPreferencesPort(const TPreferences &preferences);
    void EcritPreferencesPort(TPreferences &preferences) const;
    // "Vérifier puis cliquer ici" on the absent panel.
    void VerifierBtnClick();

    void LanceReconnaissance();
    void FinReconnaissance();
    void TimerRecoTimer();
    void RecoBtnClick();
    void DesactiveCommandes();
    // Menu entries offered by the identified model: "&Réveil", "TPpredef".
    void MajMenuIdentification();

    void ReinitialiseInterface();
    void ChangeVitesse() { lien.ChangeVitesse(); }

    // Posted messages: run once the current handler has returned.
    void PosteLanceAcq();
    void PosteAfficheMesures();

    int CompteVoiesActives();

private:
    void ErreurPort();
    void SurLienPerdu();
    void DecodeReco(quint8 octet);
    QString CheminPort(int numero) const;
};
