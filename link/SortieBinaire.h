#pragma once
// The stimulation capsule's binary output: a train of pulses the interface sends when an
// acquisition starts. The pattern gives the command that programs it, the level at any time
// (drawn on the stimulation channel) and the waveform shown in its dialog.

#include "link/PartieMoteur.h"

#include <QByteArray>

#include <array>

class TsortieBinaire {
public:
    static constexpr double DureeTick = 0.000512; // s: the interface's stimulation tick
    static constexpr int PulsesMax = 32;
    static constexpr double Mini = -0.1, Maxi = 1.1;

    bool active = false;   // a stimulation capsule is plugged in
    int DebutPulse = 1;    // start of the first pulse, in ticks
    int NbrePulse = 2;
    int LargeurPulse = 1;  // ticks
    int DistancePulse = 20; // between two starts, ticks

    int NumeroSB() const { return FnumeroSB; }
    // A socket beyond 3 is refused: the output stays where it was.
    void SetNumeroSB(int valeur);

    // 1 while a pulse is on at t (s), its start and end excluded; else 0.
    int EtatSortie(double t) const;
    // The waveform: (time, level) points, 0 first, the end at twice the last pulse's end or
    // at the acquisition's duration when longer.
    void calcVecteur(double dureeAcq);
    int NbrePoints = 0;
    std::array<double, 4 * PulsesMax + 2> vecteurX{}, vecteurAff{};

    // "ZGENEACQUI socket pulses width distance start".
    QByteArray Ordre() const;

private:
    int FnumeroSB = 0;
};

// The binary output plugged into the engine: on and off with the recognition of its capsule,
// its command when an acquisition starts.
class TmoduleStimulation : public TpartieMoteur {
public:
    explicit TmoduleStimulation(TMoteurAcquisition &moteur);
    ~TmoduleStimulation() override;

    TsortieBinaire sortie;
};
