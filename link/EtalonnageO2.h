#pragma once
// The oxygen meter's calibration in air, run by the recognitions that follow its plugging in:
// four readings of the probe in air give the channel's full scale.

#include "link/PartieMoteur.h"

#include <QString>

#include <functional>

class TetalonnageO2 : public TpartieMoteur {
public:
    explicit TetalonnageO2(TMoteurAcquisition &moteur);
    ~TetalonnageO2() override;

    static constexpr int ProgressionMax = 120;
    bool enCours = false;     // the panel is shown
    int voie = 0;             // socket of the oxygen meter
    int attenteO2 = 0;        // readings in air taken
    int valeurO2[4] = {};
    int progression = 0;      // of the panel's bar, 0..ProgressionMax
    QString texteCompte;      // "<3 s" ...
    double PleineEchelleO2 = 42; // full scale in %, replaced by each calibration
    // The window shows the panel's state after each change; `debut` when a calibration starts.
    std::function<void(bool debut)> affiche;

    void DebutEtalonnageO2(int voieO2);
    void ProgresEtalonnageO2(int voieO2);
};
