#pragma once
// The rules of the display setup that need no window: the names, units and scales of the
// active inputs, the trigger told to the interface with its single-shot rules, the time-mode
// programme, and the end of every setup (speed, reply mode, waiting state). The window's
// AfficheReglage runs them between its own widget steps; the program without a window runs
// them alone.

#include "link/PartieMoteur.h"

#include <QString>

class TdonneesGraphe;
class Tvoie;

// A socket holding an analogue synchro or a synchro capsule.
bool CapsuleSynchro(const Tvoie &voie);

class TreglageAffichage : public TpartieMoteur {
public:
    TreglageAffichage(TMoteurAcquisition &moteur, TdonneesGraphe &donnees);

    // The mode a stimulation capsule allows, the keyboard channel, the abscissa (an active
    // input that is not a synchro input, time or the keyboard values by mode), the number of
    // active inputs and of curves. Returns the number of active inputs.
    int ChoisitAbscisse();
    // Active inputs: two of the same name get their socket number (from 1) appended; in long
    // duration a synchro input reads a frequency up to FreqMax; scales recomputed except the
    // synchro socket's. Notes whether some input measures a frequency.
    void ReglesVoies();
    // The time base, the trigger sent to the interface ("ZCONFEF"), single shot by trigger;
    // status panel 0 names the trigger.
    void MajSynchro();
    // Time mode: live readings by the acquisition itself, the synchro input's meaning, and the
    // programme (unless a memory page is shown).
    void ReglesModeTemps();
    // Long duration: the computer reads the inputs, the synchro inputs' periods through
    // "ZPER", whose gate follows FreqMin (at least 0.2 Hz); the period is long enough for it.
    void ReglesLongueDuree();
    // Above 2 s a time, radar or heart-rate acquisition is single shot ("Monocoup obligatoire"
    // when it was not).
    void MonocoupObligatoire();
    // The link's speed and reply mode as set, then the waiting state (a reset when "RàZ" was
    // offered).
    void Termine();

private:
    TdonneesGraphe &m_donnees;
    int m_nbreVoiePrecedent = 0; // active inputs at the previous setup
};
