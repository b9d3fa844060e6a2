#pragma once
// The acquisition controller: the timer tick of every mode, the live readings between
// acquisitions, the end or the abandon of a sweep, and the values shown after a reading.

#include "link/PartieMoteur.h"

class Tcontroleur : public TpartieMoteur {
public:
    explicit Tcontroleur(TMoteurAcquisition &moteur);

    bool PremiereAcquisition = true;
    // The exchange with the analysis program during a long recording: rows sent so far, and
    // whether the user allowed the next ones to be added.
    bool VersTabulor = false;
    int oldNbreAff = 0;
    bool ajoutePermis = false;
    bool FaireMajEchelle = false;
    bool CardiaqueEnCours = false;
    bool Reactiver = false; // restart once the window has the focus again

    void TimerTimer();
    void MesureCourante();
    void AfficheMesures(); // WM_AFFICHEMESURES
    // The calculated channel's current value from the current values just read, so that it
    // never shows or records a value of the previous readings beside them.
    void CalculeValeurCourante();
    // A running stream that will not complete: the interface is reset, what came stays shown.
    void AbandonneAcquisition();
    // The line went: ends what it was feeding, keeping every complete point on the page.
    void ArreteSurPerte();
    // A tick that processes messages (synchronous readers) must not be entered again.
    bool dansTick() const { return m_dansTick; }

private:
    void TickTemporel();
    void TickPoint();
    void TickMemoire();
    void TickLongueDuree();
    void FinAcquisitionTemporelle();
    void RegleTabulor(int premier);
    void RafraichitVoltmetres();

    bool m_dansTick = false;
};
