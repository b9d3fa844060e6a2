#pragma once
// One reading of a channel's input outside an acquisition ("ZEA " and the channel's input
// code): what the live read-outs, the channel dialogs and the long-duration mode ask.

#include <QtGlobal>

#include <optional>

class QByteArray;
class TlienZelmo;
class Tvoie;

// "ZEA " followed by the input code (the second range reads input number + 4).
QByteArray CommandeLecture(const Tvoie &voie);

// A reply line as a raw reading: a whole number, held within 0..1023; empty for anything else.
std::optional<quint16> LectureDeTexte(const QByteArray &ligne);

// The raw reading in the reply mode the link is in: a binary pair, or a decimal line within
// 3 ticks. Empty when no complete reply came (no interface, line lost, silence) or the line is
// not a number.
std::optional<quint16> LitEntree(TlienZelmo &lien, const Tvoie &voie);

// The same, always as a text line (the interface was put into text replies).
std::optional<quint16> LitEntreeTexte(TlienZelmo &lien, const Tvoie &voie);
