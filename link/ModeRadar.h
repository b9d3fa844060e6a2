#pragma once
// The ultrasonic radar (mode 4): one reading per tick between acquisitions and in a timed
// acquisition, or the interface's own pace (a count every 32.77 ms) in a paced one. The counts
// become a time of flight or a distance.

#include "link/DecodeursSpeciaux.h"
#include "link/PartieMoteur.h"

struct TreglagesCapteurs;

class TmodeRadar : public TpartieMoteur {
public:
    TmodeRadar(TMoteurAcquisition &moteur, const TreglagesCapteurs &capteurs);
    ~TmodeRadar() override;

    static constexpr double PeriodeRadar = 0.03277; // s between two paced counts

    double ConvertitRadar(quint16 compte);
    // One reading: channel 0 takes it; a reading that does not come leaves the old values.
    void LitRadar();
    void TickRadar();

private:
    void DecodeRadarAuto(quint8 octet);
    void TickTemps();

    const TreglagesCapteurs &capteurs;
    TconvertisseurRadar convertisseur;
};
