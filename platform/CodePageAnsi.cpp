#include "platform/CodePageAnsi.h"

#include <QtEndian>

#include <cstring>

namespace CodePageAnsi {
namespace {

// Bytes 0x80..0x9F; everything else equals its Latin-1 character.
constexpr char16_t zone80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// The zone's characters fall in distinct slots modulo 122: a lookup is one comparison.
constexpr int casesZone80 = 122;
struct TableZone80 {
    qint8 indice[casesZone80];
    constexpr TableZone80() : indice{}
    {
        for (qint8 &i : indice)
            i = -1;
        for (int i = 0; i < 32; ++i)
            indice[zone80[i] % casesZone80] = qint8(i);
    }
};
constexpr TableZone80 tableZone80;
static_assert([] {
    int pris = 0;
    for (const qint8 i : tableZone80.indice)
        pris += i >= 0;
    return pris == 32;
}());

// Four UTF-16 characters that are their own byte: Latin-1, outside 0x80..0x9F.
bool quatreDirects(quint64 quatre)
{
    if (quatre & 0xFF00FF00FF00FF00ULL)
        return false;
    // A lane of 0x80..0x9F is zero here; the test for a zero lane, a word at a time.
    const quint64 zone = (quatre & 0x00E000E000E000E0ULL) ^ 0x0080008000800080ULL;
    return ((zone - 0x0001000100010001ULL) & ~zone & 0x8000800080008000ULL) == 0;
}

// The first byte from `debut` with its high bit set, or the size: eight bytes a step, since
// most of what the files hold is ASCII.
qsizetype premierNonAscii(QByteArrayView octets, qsizetype debut)
{
    const char *d = octets.data();
    const qsizetype n = octets.size();
    qsizetype i = debut;
    for (; i + 8 <= n; i += 8) {
        quint64 mot;
        std::memcpy(&mot, d + i, sizeof mot);
        if (mot & 0x8080808080808080ULL)
            break;
    }
    while (i < n && quint8(d[i]) < 0x80)
        ++i;
    return i;
}

} // namespace

char32_t caractere(quint8 o)
{
    return (o >= 0x80 && o <= 0x9F) ? zone80[o - 0x80] : char32_t(o);
}

int octet(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    const int i = tableZone80.indice[c % casesZone80];
    return i >= 0 && zone80[i] == c ? 0x80 + i : -1;
}

bool estAscii(QByteArrayView octets)
{
    return premierNonAscii(octets, 0) == octets.size();
}

bool estAscii(QStringView texte)
{
    const char16_t *c = texte.utf16();
    const qsizetype n = texte.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 quatre;
        std::memcpy(&quatre, c + i, sizeof quatre);
        if (quatre & 0xFF80FF80FF80FF80ULL)
            return false;
    }
    for (; i < n; ++i)
        if (c[i] >= 0x80)
            return false;
    return true;
}

QString decode(QByteArrayView octets)
{
    // Latin-1 everywhere but 0x80..0x9F.
    QString texte = QString::fromLatin1(octets);
    QChar *sortie = nullptr;
    for (qsizetype i = premierNonAscii(octets, 0); i < octets.size(); i = premierNonAscii(octets, i + 1)) {
        const quint8 o = quint8(octets[i]);
        if (o <= 0x9F) {
            if (!sortie)
                sortie = texte.data();
            sortie[i] = QChar(zone80[o - 0x80]);
        }
    }
    return texte;
}

QByteArray encode(QStringView texte, char remplacement)
{
    const char16_t *c = texte.utf16();
    const qsizetype n = texte.size();
    QByteArray octets(n, Qt::Uninitialized);
    char *sortie = octets.data();
    qsizetype i = 0;
    while (i < n) {
        // Four characters that are their own byte at a time: most of a text.
        for (; i + 4 <= n; i += 4, sortie += 4) {
            const quint64 quatre = qFromLittleEndian<quint64>(c + i);
            if (!quatreDirects(quatre))
                break;
            // The low byte of each: one store for the four.
            qToLittleEndian(quint32((quatre & 0xFF) | (quatre >> 8 & 0xFF00) | (quatre >> 16 & 0xFF0000) |
                                    (quatre >> 24 & 0xFF000000)),
                            sortie);
        }
        if (i >= n)
            break;
        const char16_t u = c[i++];
        // A pair of surrogates is one character beyond the code page: one replacement.
        if (QChar::isHighSurrogate(u) && i < n && QChar::isLowSurrogate(c[i]))
            ++i;
        const int o = octet(u);
        *sortie++ = o >= 0 ? char(o) : remplacement;
    }
    octets.truncate(sortie - octets.data());
    return octets;
}

} // namespace CodePageAnsi
