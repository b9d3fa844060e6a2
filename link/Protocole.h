#pragma once
// Vocabulary of the serial protocol shared by every decoder and sequencer of the engine.

#include <QtGlobal>

// Which decoder receives the bytes the interface sends unasked.
enum TetatAvail : quint8 {
    eaReco,
    eaMemo,
    eaResul,
    eaCardiaque,
    eaChute,
    eaRythme,
    eaRespiration,
    eaDosage,
    eaStopFotrak,
    eaLitFotrak,
    eaReveil,
    eaPeriode,
    eaRadarAuto,
    eaAttenteSeuil,
    eaNone
};
constexpr int NbreEtatsAvail = eaNone + 1;

// Where the running acquisition stands.
enum TetatAcq : quint8 { eaAttenteSynchro, eaAttenteResul, eaMajResul, eaTerminee, eaCodinc, eaStop };

enum TzelmoVarnel : quint8 { zvGraphique, zvNumerique, zvRando, zvMicro, zvMicroUSB };

// Link speeds; the digit sent with "ZBAUDS " is the index.
constexpr qint32 TableBauds[4] = {9600, 19200, 38400, 57600};
// Time allowed per transferred sample at each speed, in seconds.
constexpr double DureeEchantillon[4] = {0.002, 0.001, 0.0005, 0.0003};

// A 10-bit reading: its two low bits travel in the top of the first byte.
constexpr quint16 Mot10Bits(quint8 premier, quint8 second)
{
    return quint16((premier >> 6) + 4 * second);
}

// An unsigned 16-bit count, low byte first.
constexpr quint16 Mot16Bits(quint8 premier, quint8 second)
{
    return quint16(premier + 256 * second);
}
