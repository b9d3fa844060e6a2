/*
 * Turns the interface's memory replies into values. TrepertoireMemoire parses the decimal
 * directory text into rows of 38 ints per page, one byte at a time, and ajouteBloc feeds it whole
 * runs up to the closing carriage return. The free functions convert a page's date fields and the
 * raw bytes of the heart-rate, falling-body, respiration and wake-up records. commence() must run
 * before each reply, since the parser keeps its page, field and digit position between calls.
 */
#include "link/Memoire.h"

#include "link/Protocole.h"
#include "model/Reveil.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace {
// A field longer than this is no integer the interface sends: it is stored as 0.
constexpr int ChiffresMax = 10;
} // namespace

void TrepertoireMemoire::commence()
{
    ReponseMemo = {}; // a field left empty reads 0, never a value of an earlier directory
    NbrePages = 0;
    PageCourante = 1;
    indexMemo = 0;
    pagesRecues = 0;
    m_valeur = 0;
    m_chiffres = 0;
    m_octets = 0;
}

bool TrepertoireMemoire::ajoute(quint8 octet)
{
    ++m_octets;
    if (octet >= '0' && octet <= '9') {
        // Digits past the limit are dropped while m_chiffres stops at 11, so m_valeur cannot
        // overflow and the field is later read as unreadable.
        if (m_chiffres <= ChiffresMax) {
            m_valeur = m_valeur * 10 + (octet - '0');
            ++m_chiffres;
        }
        return false;
    }
    // The end is checked before any store: a last field not closed by a comma or line feed is not
    // kept.
    if (octet == '\r')
        return true;
    if (octet != ',' && octet != '\n')
        return false;
    if (m_chiffres > 0) {
        // Ten digits can still exceed an int: that field is no value either.
        const bool lisible = m_chiffres <= ChiffresMax && m_valeur <= std::numeric_limits<int>::max();
        if (PageCourante <= NbrePagesMax)
            ReponseMemo[size_t(PageCourante)][size_t(indexMemo)] = lisible ? int(m_valeur) : 0;
        m_valeur = 0;
        m_chiffres = 0;
    }
    // Each 38th separator closes a page, so the 76th closes page 2. NbrePages stops at 32 while
    // pagesRecues goes on counting.
    if (++indexMemo >= ChampsParPage) {
        ++pagesRecues;
        if (PageCourante <= NbrePagesMax)
            NbrePages = PageCourante;
        ++PageCourante;
        indexMemo = 0;
    }
    return false;
}

qsizetype TrepertoireMemoire::ajouteBloc(const quint8 *octets, qsizetype nombre)
{
    const void *fin = nombre > 0 ? std::memchr(octets, '\r', size_t(nombre)) : nullptr;
    const qsizetype pris = fin ? static_cast<const quint8 *>(fin) - octets : nombre;
    for (qsizetype i = 0; i < pris; ++i)
        ajoute(octets[i]);
    return pris;
}

QDateTime DateDeLaPage(const EntreeMemo &e, int annee, const QDateTime &maintenant)
{
    using namespace PositionMemo;
    const QTime heure(e[Heure], e[Minute]);
    const QDate date(annee, e[Mois], e[Jour]);
    if (!date.isValid() || !heure.isValid())
        return {};
    const QDateTime quand(date, heure);
    // A page dated 15/12, read on 10/01 with annee the current year, lands after maintenant and
    // moves back a year. If that day does not exist in the year before (29/02), the later date is
    // kept.
    if (maintenant.isValid() && quand > maintenant) {
        const QDate anneeAvant(annee - 1, e[Mois], e[Jour]);
        if (anneeAvant.isValid())
            return QDateTime(anneeAvant, heure);
    }
    return quand;
}

QString TexteDateBrute(const EntreeMemo &e)
{
    using namespace PositionMemo;
    // Shown for every page whose date is impossible: one formatting, not four texts joined.
    char texte[64];
    std::snprintf(texte, sizeof texte, "%02d/%02d %02d:%02d", e[Jour], e[Mois], e[Heure], e[Minute]);
    return QString::fromLatin1(texte);
}

double RythmeCardiaque(quint8 premier, quint8 second)
{
    return Mot16Bits(premier, second);
}

double TempsChute(const std::array<quint8, 4> &o)
{
    // Low byte first: bytes 0x00 0x12 0x7A 0x00 give 8,000,000 counts, which is 1.0 s.
    const quint32 compte = quint32(o[0]) | quint32(o[1]) << 8 | quint32(o[2]) << 16 | quint32(o[3]) << 24;
    return compte * 0.000000125;
}

TfrequencesRespiration FrequencesRespiration(quint8 resp1, quint8 resp2, quint8 card1)
{
    // 1200 is 60 s over 50 ms, so a breath of 40 counts (resp1 40, resp2 0) gives 30 per minute.
    const int respiration = resp1 + 256 * resp2;
    return {respiration == 0 ? 0 : 1200.0 / respiration, card1 == 0 ? 0 : 1200.0 / card1};
}

void AppliqueReveilLu(const std::array<quint8, 8> &o, TReveil &r)
{
    r.JourD = o[0];
    r.HeureD = o[1];
    r.MinuteD = o[2];
    r.deltaJour = o[3];
    r.deltaHeure = o[4];
    r.deltaMinute = o[5];
    r.Nbre = Mot16Bits(o[6], o[7]);
}
