#pragma once
// The acquisition settings: one object per engine, shared by reference with its graph, the
// panels, the dialogs, the configuration files and the preferences. The numbers of the modes
// and triggers are those the ".P2" files and the preferences store; they become enumerations
// where they are read.

#include <QtGlobal>

enum TmodeAcquisition : quint8 {
    maClavier,     // keyboard entry
    maTemps,       // time, timed by the interface
    maPoint,       // point by point
    maFourchette,  // optical fork
    maRadar,
    maCardiaque,   // heart rate
    maLongueDuree  // long duration, timed by the computer
};
constexpr int NbreModesAcquisition = maLongueDuree + 1;

enum TmodeSynchro : quint8 {
    msFront,       // edge on the synchro socket
    msSeuil,       // threshold crossing of a channel
    msRelaxe,      // none: sweeps follow each other
    msUtilisateur, // the user starts each sweep (space bar, "Acquisition")
    msAnalogique   // analogue synchro capsule
};
constexpr int NbreModesSynchro = msAnalogique + 1;

constexpr quint8 AucuneVoieSynchro = 4;

struct TreglagesAcquisition {
    TmodeAcquisition ModeAcquisition = maTemps;
    TmodeSynchro ModeSynchro = msUtilisateur;
    quint8 VoieSynchro = AucuneVoieSynchro; // socket of the synchro capsule
    int VoieSeuil = 0;                      // socket watched by the threshold trigger
    double DureeAcq = 1.0;                  // s
    double PeriodeEch = 1.0 / 64;           // s
    int EcartAuto = 1;                      // automatic point: % of the range, 1..5
    int IndexVitesse = 0;                   // link speed, index of TableBauds
    bool MilliPermis = true;                // read-outs may use the prefixes M k m µ
    double FreqMin = 1;                     // Hz: slower signals are not measured
    double FreqMax = 100;                   // Hz: top of a frequency channel's scale
};

// A stored number that is a trigger (the modes are checked against NbreModesAcquisition).
constexpr bool EstModeSynchro(int n)
{
    return n >= msFront && n <= msAnalogique;
}

// Modes whose acquisition runs against time, timed by the interface or the computer.
constexpr bool EstModeTemporel(TmodeAcquisition mode)
{
    return mode == maTemps || mode == maRadar || mode == maCardiaque || mode == maLongueDuree;
}
// Modes the capsules found impose (optical fork, radar, heart rate): never chosen by the user
// nor read from a file; no mode strip, no calculated channel, no automatic zoom.
constexpr bool EstModeCapteur(TmodeAcquisition mode)
{
    return mode == maFourchette || mode == maRadar || mode == maCardiaque;
}
// Modes in which the user records the points one by one into the table.
constexpr bool EstModeSaisie(TmodeAcquisition mode)
{
    return mode == maClavier || mode == maPoint;
}
// Modes whose sweep panel (duration, number, period) is shown.
constexpr bool AvecBalayage(TmodeAcquisition mode)
{
    return mode == maTemps || mode == maRadar || mode == maLongueDuree;
}
// Modes that offer a marker at the current instant.
constexpr bool AvecRepere(TmodeAcquisition mode)
{
    return mode == maTemps || mode == maCardiaque || mode == maLongueDuree;
}

// Triggers started by an edge of a synchro socket, which may wait as long as it takes.
constexpr bool EstSynchroFront(TmodeSynchro synchro)
{
    return synchro == msFront || synchro == msAnalogique;
}
// Triggers on a level, shown with their direction.
constexpr bool AvecSens(TmodeSynchro synchro)
{
    return synchro == msSeuil || synchro == msAnalogique;
}
