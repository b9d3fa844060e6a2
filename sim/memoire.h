#pragma once

#include "scenario.h"

#include <QByteArray>
#include <QList>

#include <array>

// The autonomous memory as the device serves it: the directory (ZMEMO) and page read-outs (ZRESUL s n).
namespace MemoireSimulee {

constexpr int champsParPage = 38;
constexpr int entreeInutilisee = 255;   // directory positions 4..7 left free by a page

double periodeDuCode(int indice);       // sampling period of a period index 0..25, seconds

// Directory entries in page order; each page starts where the previous one ends.
QList<std::array<int, champsParPage>> repertoire(const QList<PageSimulee> &pages);

// Every field closed by a comma, the whole ended by a carriage return.
QByteArray texteRepertoire(const QList<PageSimulee> &pages);

// Bytes of the page that starts at debut, for nombre units of its exercise (samples for a generic
// page, values for heart rate, half records for a fall, records for respiration, scans for dosage).
// Returns false when no page starts there.
bool donneesPage(const QList<PageSimulee> &pages, double pasFourche, int debut, int nombre, QByteArray *octets);

} // namespace MemoireSimulee
