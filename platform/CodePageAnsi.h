#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The 8-bit code page of files shared with Windows machines: Windows-1252.
// The five bytes Windows-1252 leaves undefined map to the C1 controls of the
// same value, so every byte string survives a decode/encode round trip.
namespace CodePageAnsi {

// Character of one byte.
char32_t caractere(quint8 octet);
// Byte of one character, or -1 when the code page has none.
int octet(char32_t c);

QString decode(QByteArrayView octets);
// Characters outside the code page become `remplacement`; so does a lone surrogate.
QByteArray encode(QStringView texte, char remplacement = '?');

// No byte above 0x7F: the text reads the same in every code page the files use.
bool estAscii(QByteArrayView octets);
bool estAscii(QStringView texte);

} // namespace CodePageAnsi
