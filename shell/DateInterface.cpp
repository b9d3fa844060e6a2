#include "shell/DateInterface.h"

QByteArray CommandeDate(const QDateTime &instant)
{
    const QDate d = instant.date();
    const QTime t = instant.time();
    const auto n = [](int v) { return QByteArray::number(v); };
    // The year keeps its two digits (2005 gives "05"); every other field has no leading zero.
    const QByteArray annee = QByteArray::number(d.year() % 100).rightJustified(2, '0');
    return "ZEDATE " + n(d.dayOfWeek()) + ' ' + n(d.day()) + ' ' + n(d.month()) + ' ' + annee + ' ' + n(t.hour())
        + ' ' + n(t.minute()) + ' ' + n(t.second());
}
