#pragma once
// The optical fork (mode 3): the interface counts the stripes of a strip passing through the
// fork between "Acquisition" and "Arrêt" (or the countdown), then sends one record per stripe
// edge: its time and its position. The records become the page x(t).

#include "link/DecodeursSpeciaux.h"
#include "link/PartieMoteur.h"

#include <QElapsedTimer>
#include <QTimer>

struct TreglagesCapteurs;

class TmodeFourchette : public TpartieMoteur {
public:
    TmodeFourchette(TMoteurAcquisition &moteur, const TreglagesCapteurs &capteurs);
    ~TmodeFourchette() override;

    int compteurFotrak = 0; // seconds before the count stops by itself
    QTimer TimerFotrak;     // the countdown, every second
    bool DataOK = false;    // the last count announced enough records
    int nbreEnregistrements = 0; // records announced by the interface
    int recus = 0;               // records received

    void LanceFotrak();
    void stopFotrak();
    void TimerFotrakTimer();
    void TickFotrak();
    // The line went while counting or while the records came: those received make the page.
    void LigneInterrompue();

    // A read-out silent this long is over: the records received make the page.
    static constexpr int SilenceMaxMs = 2000;

private:
    void DecodeCompte(quint8 octet);
    void DecodeEnregistrement(quint8 octet);
    // The records received become the page, shown at the next tick.
    void FinLecture(int nombre);
    // Too few records: nothing to show, the mode waits for a new start.
    void LectureVide(const QString &message);
    void ArreteDecompte();
    void FinCommandes(const QString &message);

    const TreglagesCapteurs &capteurs;
    quint8 DataFotrak[8] = {};
    int index = 0;
    QElapsedTimer dernierOctet;
    QString messageFin; // shown once the page is complete
};
