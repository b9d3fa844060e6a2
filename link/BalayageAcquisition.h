#pragma once
// The sweep of a time acquisition: duration, number of points and sampling period kept
// consistent with one another, with the active channels and with the mode. The window's
// parameter panel and mode dialog apply these rules, and so does the program without a
// window; the fields show what they ask through the engine's view.

#include "link/PartieMoteur.h"

class TdonneesGraphe;

class TbalayageAcquisition : public TpartieMoteur {
public:
    // `donnees`: the graph whose time channel follows the sweep.
    TbalayageAcquisition(TMoteurAcquisition &moteur, TdonneesGraphe &donnees);

    // Apply a new DureeAcq, PeriodeEch or NbreInter with its consequences: bounds, the other
    // two quantities, the program, the time base, the single-shot rule, the page cleared.
    void SetDuree();
    void SetDeltat();
    void NombreChange();
    // Derives PeriodeEch (and corrects NbreInter and DureeAcq) for the current mode.
    void AjusteDeltat();
    // Re-enables the sweep fields and rebuilds the time axis; discards the page.
    void MajBaseTemps();

    // The spin buttons (1-2-5 steps; number doubled or halved), with their guards.
    // A duration typed by the user: the running sweep is stopped before the new one is programmed.
    void DureeSaisie(double duree);
    void DureeHaut();
    void DureeBas();
    void NombreHaut();
    void NombreBas();
    void PeriodeHaut();
    void PeriodeBas();

    static constexpr int NbreInterMax = 60000;
    static constexpr double DureeMax = 1.8e7;
    static constexpr double PeriodeRadarRapide = 0.03277;
    static constexpr double SeuilRadarRapide = 0.29493;

private:
    TdonneesGraphe &m_donnees;
};
