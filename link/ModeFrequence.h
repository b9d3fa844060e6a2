#pragma once
// Frequency and period readings of the synchro capsules: one reading per live tick in the
// keyboard and point modes (200 ms or one-second counting, or the period method, chosen from the
// last value), and the period replies of the long-duration mode.

#include "link/DecodeursSpeciaux.h"
#include "link/PartieMoteur.h"

struct TreglagesCapteurs;

class TmesureFrequence : public TpartieMoteur {
public:
    TmesureFrequence(TMoteurAcquisition &moteur, const TreglagesCapteurs &capteurs);
    ~TmesureFrequence() override;

    TmodeFrequence ModeFrequence = mCompte200ms; // how the next reading is made

    void MesureFrequence();

private:
    void DecodePeriode(quint8 octet);
    // Each frequency channel of the long-duration mode takes its period, in socket order.
    void AppliquePeriodes();

    const TreglagesCapteurs &capteurs;
    quint8 dataPeriode[8] = {};
};
