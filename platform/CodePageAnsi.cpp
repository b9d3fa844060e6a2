#include "platform/CodePageAnsi.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace CodePageAnsi {
namespace {

// Bytes 0x80..0x9F; everything else equals its Latin-1 character.
constexpr char16_t zone80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
constexpr char16_t zone80Premier = *std::min_element(std::begin(zone80), std::end(zone80));
constexpr char16_t zone80Dernier = *std::max_element(std::begin(zone80), std::end(zone80));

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
    // Most characters beyond Latin-1 are outside the zone's span: no search for them.
    if (c < zone80Premier || c > zone80Dernier)
        return -1;
    for (int i = 0; i < 32; ++i)
        if (zone80[i] == c)
            return 0x80 + i;
    return -1;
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
    // As many UTF-8 bytes as characters: ASCII throughout, the same bytes in this code page.
    QByteArray utf8 = texte.toUtf8();
    if (utf8.size() == texte.size())
        return utf8;
    QByteArray octets(texte.size(), Qt::Uninitialized);
    char *sortie = octets.data();
    const char16_t *c = texte.utf16();
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Four ASCII characters at a time.
        while (i + 4 <= n) {
            quint64 quatre;
            std::memcpy(&quatre, c + i, sizeof quatre);
            if (quatre & 0xFF80FF80FF80FF80ULL)
                break;
            for (int k = 0; k < 4; ++k)
                *sortie++ = char(c[i + k]);
            i += 4;
        }
        if (i >= n)
            break;
        const char16_t u = c[i];
        if (u < 0x80) {
            *sortie++ = char(u);
            continue;
        }
        // A pair of surrogates is one character beyond the code page: one replacement.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(c[i + 1]))
            ++i;
        const int o = octet(u);
        *sortie++ = o >= 0 ? char(o) : remplacement;
    }
    octets.truncate(sortie - octets.data());
    return octets;
}

} // namespace CodePageAnsi
