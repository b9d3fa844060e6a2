#pragma once
// The programming of a timed acquisition and the start of the acquisition modes: the
// commands built from the settings, the scan order of the stream they will bring, and the
// predefined exercise.

#include "link/PartieMoteur.h"

#include <QByteArray>
#include <QtGlobal>

class Tprogrammation : public TpartieMoteur {
public:
    explicit Tprogrammation(TMoteurAcquisition &moteur);

    int NmaxSynchro = 60000;
    QByteArray OrdreProgramme, ordreLance, ordreResul;
    bool ModeRapide = false;
    quint8 NbreVoieZap = 1;
    quint8 VoieDebut = 0;
    quint8 VoieSuivante[4] = {0, 0, 0, 0};
    double CoeffInterp = 0;
    double DureeResulMax = 0;
    int echantillonsParPoint = 1; // samples per point in the result stream
    // Special modes: the radar's own timing, frequency readings, the long-duration periods.
    QByteArray CommandeZper;
    bool avecFrequence = false;
    bool radarAuto = false;
    int indexPeriode = 0;

    // Builds the program, start and result commands from the settings and corrects the
    // period, duration and number of points to what the interface can do. Sends nothing.
    void ProgrammeAcquisition();
    void LanceAcq();        // WM_LANCEACQ
    void LanceCardiaque();  // WM_LANCECARDIAQUE
    void TPpredefItemClick();
    // Time the line takes to carry one point of the result stream at the current speed: one
    // sample per scanned input, not only the active ones.
    double DureeTransfertPoint() const;
};
