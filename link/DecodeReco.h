#pragma once
// Decoders of the capsule recognition reply ("ZRECO"), one byte at a time.
// Binary: exactly 32 bytes. Text: comma-separated decimal fields ended by a carriage return;
// a field still open when the carriage return comes is dropped.

#include <QByteArray>
#include <QtGlobal>

struct TreponseReco {
    int IndexReco = 0;        // fields or bytes received so far
    quint8 dataFront[8] = {}; // edge-input block at the head of the reply
    int gammeCapsule[4] = {}; // family code of each socket
    int recoCapsule[4] = {};  // recognition value of each socket
    int MesureEA[8] = {};     // first inputs of sockets 0..3, then their second inputs
    quint8 premierOctet = 0;  // first byte of a reading pair (binary)

    // A new request: nothing received, capsules unknown.
    void nouvelleDemande();
    // The edge block's first two bytes as one word (low byte first).
    quint16 motFront() const;
};

constexpr int TailleRecoBinaire = 32;

// True when this byte completes the reply.
bool DecodeRecoBinaire(TreponseReco &reponse, quint8 octet);
// chaineAvail holds the digits of the field being read. True on the carriage return.
bool DecodeRecoTexte(TreponseReco &reponse, QByteArray &chaineAvail, quint8 octet);
