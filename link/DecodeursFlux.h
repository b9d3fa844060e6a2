#pragma once
// Decoders of the sample stream of a timed acquisition: the running acquisition, the wait
// for a threshold crossing with its pre-acquisition, and the dosage exercise of a memory
// page. Constant work per byte; a sample's socket and point follow from its position alone.

#include "link/PartieMoteur.h"

#include <QDateTime>
#include <QtGlobal>

class TdecodeursFlux : public TpartieMoteur {
public:
    explicit TdecodeursFlux(TMoteurAcquisition &moteur);

    quint8 VoieCourante = 0;
    bool AttenteSeuil = false;
    int pasMemo = 1;
    int compteurMemo = 0;
    // After a threshold trigger: the point count at which the interface's block runs out
    // (-1 when no block bounds the stream).
    int FinBlocSeuil = -1;
    // With a pre-acquisition, the trigger point's index: the times of the points after it are
    // written as they come (time 0 at the trigger), while FinBlocSeuil holds.
    int PointSeuil = -1;
    QDateTime DebutBloc; // start of the interface's current block while waiting for the threshold (UTC)

    // Forgets a threshold trigger's block: a later stream (a new acquisition, a memory page)
    // is bounded by its own page only, and keeps its own time base.
    void OublieBlocSeuil()
    {
        FinBlocSeuil = -1;
        PointSeuil = -1;
    }
    // Restarts the interface's block: when it is exhausted without a trigger, or when it has
    // lost bytes and will never complete.
    void RelanceBloc();
    double DureeBlocMax() const;
    void DecodeResul(quint8 octet);
    void DecodeAttenteSeuil(quint8 octet);
    void DecodeDosage(quint8 octet);

    // The same decoders over a block of ready bytes: whole samples in one loop, up to the one
    // that would end the page, trigger or restart the block (left to the byte decoders).
    // A stream that fills the page (eaResul, eaDosage: they differ only at the page's end).
    qsizetype DecodePageBloc(const quint8 *octets, qsizetype nombre);
    qsizetype DecodeAttenteSeuilBloc(const quint8 *octets, qsizetype nombre);

private:
    // One sample pair assembled from the stream; false while waiting for the second byte.
    bool PaireComplete(quint8 octet, quint16 &lecture);
    // Each reading of the block, a half pair carried on at either end, while `lecture` takes
    // it; returns the bytes taken.
    template <class Lecture>
    qsizetype PairesDuBloc(const quint8 *octets, qsizetype nombre, const Lecture &lecture);
    void AvanceVoie(bool &pointComplet);
    void FinFlux(bool seuil);
    // One byte of a sample stream that fills the page: `decimation` keeps every pasMemo-th
    // scan only, `seuil` stops the interface's block at the end.
    void StockeEchantillon(quint8 octet, bool decimation, bool seuil);
    // The count at which the page is complete.
    int FinPage() const;
    bool PageComplete(int n) const;
    void DeclencheSeuil();
    void EcritTempsApresSeuil(int n);
};
