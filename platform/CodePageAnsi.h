#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code page of files shared with Windows machines: Windows-1252.
// The five bytes Windows-1252 leaves undefined map to the C1 controls of the
// same value, so every byte string survives a decode/encode round trip.
namespace CodePageAnsi {

// Character of one byte.
char32_t caractere(quint8 octet);
// Byte of one character, or -1 when the code page has none.
int octet(char32_t c);

QString decode(const QByteArray &octets);
// Characters outside the code page become `remplacement`.
QByteArray encode(const QString &texte, char remplacement = '?');

} // namespace CodePageAnsi
