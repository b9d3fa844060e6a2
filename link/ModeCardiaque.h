#pragma once
// Heart rate (mode 5): the interface sends a record per beat; the rate is filtered beat after
// beat and shown live, and a recording keeps one point per beat for DureeAcq seconds.

#include "link/DecodeursSpeciaux.h"
#include "link/PartieMoteur.h"

#include <QElapsedTimer>

struct TreglagesCapteurs;

class TmodeCardiaque : public TpartieMoteur {
public:
    TmodeCardiaque(TMoteurAcquisition &moteur, const TreglagesCapteurs &capteurs);
    ~TmodeCardiaque() override;

    TfiltreCardiaque filtre;

    void ArmeCardiaque();
    void TickCardiaque();
    // No beat for this long: the rate shown is old, the user is told.
    static constexpr int SilenceMaxMs = 5000;
    static const QString texteSansPulsation;

private:
    void DecodeBattement(quint8 octet);
    void Battement(quint16 date);

    const TreglagesCapteurs &capteurs;
    quint8 longWordCarac[TailleBattement] = {};
    int index = 0;
    QElapsedTimer dernierBattement; // since the last beat, or since the stream was armed
    bool sansPulsation = false;
};
