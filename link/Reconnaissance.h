#pragma once
// The recognition of the capsules ("ZRECO"): the request, its watchdog, and the reply
// applied to the four channels, the mode and the trigger.

#include "link/DecodeReco.h"
#include "link/PartieMoteur.h"

#include <QString>
#include <QTimer>
#include <array>
#include <optional>

class Treconnaissance : public TpartieMoteur {
public:
    explicit Treconnaissance(TMoteurAcquisition &moteur);

    TreponseReco reco;
    bool erreurSiFront = false;
    bool ModifReconnaissance = false;
    bool RadarDetecte = false;
    quint16 ValeurRadar = 0;
    bool LectureReco = true;     // the next live reading is a recognition
    bool LancerFinReco = false;  // the end of the recognition starts the acquisition
    int NbreEF = 0;              // edge inputs (synchro capsules) among the active channels
    double ValeurFrequence = 60;
    bool mesureFreqGlb = false;
    QString uniteFreq;
    bool ConfigChargeGlb = false;
    bool avecSynchroAna = false;

    QTimer TimerReco; // watchdog

    void LanceReconnaissance();
    void FinReconnaissance();
    void TimerRecoTimer();
    void RecoBtnClick();

private:
    void DecodeReco(quint8 octet);
    // False when the reply changes the capsules under a page and waits for a second one.
    bool ConfirmeChangementCapsules();
    std::optional<std::array<int, 4>> capsulesAConfirmer; // capsules of a reply still to be confirmed
};
