#pragma once

#include <QByteArray>

#include <cstdint>

// How the device puts values on the line. Written from the interface's side on purpose:
// the program's decoders live elsewhere and nothing here is shared with them.
namespace OctetsAppareil {

// A 10-bit reading: the two low bits in the top of the first byte, the eight high bits in the second.
QByteArray paire10Bits(int lecture);
QByteArray mot16(uint32_t valeur);      // low byte first; values above 65535 are capped
QByteArray mot32(uint32_t valeur);      // little endian
QByteArray ligne(const QByteArray &texte);   // a text reply: the text, CR, LF

int vitesseDuCode(int code);            // 0..3 → 9600, 19200, 38400, 57600; 0 when unknown

} // namespace OctetsAppareil

// What reaches the other end when both ends of a line disagree on its speed: about as many
// bytes as fit in the same time at the receiver's speed, of no use to anybody.
class Brouilleur {
public:
    QByteArray brouille(const QByteArray &octets, int vitesseEmetteur, int vitesseRecepteur);

private:
    uint32_t m_etat = 0x2545F491u;
    double m_reste = 0;
};
