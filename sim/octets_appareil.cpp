/*
 * Turns values into the byte layouts the device sends, and makes noise in place of bytes read at
 * the wrong speed. Brouilleur keeps its generator state and a fractional byte count between calls,
 * so one instance per line gives one continuous stream.
 */
#include "octets_appareil.h"

#include <algorithm>

namespace OctetsAppareil {

QByteArray paire10Bits(int lecture)
{
    // Out-of-range readings are clamped first; 513 gives 0x40 then 0x80.
    const int v = std::clamp(lecture, 0, 1023);
    QByteArray o(2, '\0');
    o[0] = char((v & 3) << 6);
    o[1] = char(v >> 2);
    return o;
}

QByteArray mot16(uint32_t valeur)
{
    const uint32_t v = std::min<uint32_t>(valeur, 0xFFFF);
    QByteArray o(2, '\0');
    o[0] = char(v & 0xFF);
    o[1] = char(v >> 8);
    return o;
}

QByteArray mot32(uint32_t valeur)
{
    QByteArray o(4, '\0');
    for (int i = 0; i < 4; ++i)
        o[i] = char((valeur >> (8 * i)) & 0xFF);
    return o;
}

QByteArray ligne(const QByteArray &texte)
{
    return texte + "\r\n";
}

int vitesseDuCode(int code)
{
    static const int vitesses[] = {9600, 19200, 38400, 57600};
    return code >= 0 && code < 4 ? vitesses[code] : 0;
}

} // namespace OctetsAppareil

QByteArray Brouilleur::brouille(const QByteArray &octets, int vitesseEmetteur, int vitesseRecepteur)
{
    if (vitesseEmetteur <= 0 || vitesseRecepteur <= 0)
        return QByteArray(octets.size(), '\xFF');
    // The byte count is scaled by the speed ratio: 3 bytes sent at 19200 and read at 9600 give
    // 1.5, which rounds to 2 with -0.5 carried, so the next 3 give 1.
    m_reste += double(octets.size()) * vitesseRecepteur / vitesseEmetteur;
    const int nombre = int(m_reste + 0.5);   // rounded, the remainder carried to the next bytes
    m_reste -= nombre;
    QByteArray sortie(nombre, '\0');
    for (int i = 0; i < nombre; ++i) {
        m_etat ^= m_etat << 13;
        m_etat ^= m_etat >> 17;
        m_etat ^= m_etat << 5;
        sortie[i] = char(m_etat >> 24);
    }
    return sortie;
}
