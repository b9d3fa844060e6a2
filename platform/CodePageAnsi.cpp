#include "platform/CodePageAnsi.h"

#include <QList>

namespace CodePageAnsi {
namespace {

// Bytes 0x80..0x9F; everything else equals its Latin-1 character.
constexpr char16_t zone80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char32_t caractere(quint8 o)
{
    return (o >= 0x80 && o <= 0x9F) ? zone80[o - 0x80] : char32_t(o);
}

int octet(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (zone80[i] == c)
            return 0x80 + i;
    return -1;
}

QString decode(const QByteArray &octets)
{
    QString texte(octets.size(), Qt::Uninitialized);
    QChar *sortie = texte.data();
    for (char o : octets)
        *sortie++ = QChar(char16_t(caractere(quint8(o))));
    return texte;
}

QByteArray encode(const QString &texte, char remplacement)
{
    QByteArray octets;
    octets.reserve(texte.size());
    const QList<uint> points = texte.toUcs4();
    for (uint c : points) {
        const int o = octet(c);
        octets.append(o >= 0 ? char(o) : remplacement);
    }
    return octets;
}

} // namespace CodePageAnsi
