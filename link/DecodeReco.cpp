/*
 * Fills a TreponseReco from the recognition reply one byte at a time, as the fixed binary layout
 * or as decimal text fields. nouvelleDemande resets the position before each request, and the
 * caller feeds bytes until a decoder returns true.
 */
#include "link/DecodeReco.h"

#include "link/Protocole.h"

#include <algorithm>

namespace {
// Digits kept per field: enough for any value the interface sends, bounded against garbage.
constexpr qsizetype ChiffresMax = 9;
}

// Only the position and the two capsule tables are zeroed; the edge block and the readings keep
// earlier values until overwritten.
void TreponseReco::nouvelleDemande()
{
    IndexReco = 0;
    std::fill(std::begin(gammeCapsule), std::end(gammeCapsule), 0);
    std::fill(std::begin(recoCapsule), std::end(recoCapsule), 0);
}

quint16 TreponseReco::motFront() const
{
    return Mot16Bits(dataFront[0], dataFront[1]);
}

bool DecodeRecoBinaire(TreponseReco &r, quint8 octet)
{
    const int i = r.IndexReco;
    if (i >= TailleRecoBinaire)
        return false; // a reply already complete: surplus bytes are dropped
    // Byte 16 is held in premierOctet and byte 17 completes MesureEA[0], so the 16 last bytes give
    // the 8 readings, byte 31 completing MesureEA[7].
    if (i < 8)
        r.dataFront[i] = octet;
    else if (i < 12)
        r.gammeCapsule[i - 8] = octet;
    else if (i < 16)
        r.recoCapsule[i - 12] = octet;
    else if ((i - 16) % 2 == 0)
        r.premierOctet = octet;
    else
        r.MesureEA[(i - 16) / 2] = Mot10Bits(r.premierOctet, octet);
    ++r.IndexReco;
    return r.IndexReco == TailleRecoBinaire;
}

bool DecodeRecoTexte(TreponseReco &r, QByteArray &chaineAvail, quint8 octet)
{
    if (octet >= '0' && octet <= '9') {
        if (chaineAvail.size() < ChiffresMax)
            chaineAvail.append(char(octet));
        return false;
    }
    if (octet == 13)
        return true;
    if (octet != ',' && octet != 10)
        return false;
    const int champ = r.IndexReco;
    if (r.IndexReco < 1000) // further fields are only counted
        ++r.IndexReco;
    bool ok = false;
    const int valeur = chaineAvail.toInt(&ok);
    chaineAvail.clear();
    if (!ok) // an empty field keeps what was there
        return false;
    // Fields 0-3 are edge bytes, 4-7 families, 8-11 recognition values, 12-19 readings capped at
    // 0xFFFF; field 20 and later are counted but not stored.
    if (champ < 4)
        r.dataFront[champ] = quint8(valeur);
    else if (champ < 8)
        r.gammeCapsule[champ - 4] = valeur;
    else if (champ < 12)
        r.recoCapsule[champ - 8] = valeur;
    else if (champ < 20)
        r.MesureEA[champ - 12] = std::min(valeur, 0xFFFF);
    return false;
}
