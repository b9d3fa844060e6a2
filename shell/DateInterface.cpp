#include "shell/DateInterface.h"

QByteArray CommandeDate(const QDateTime &instant)
{
    const QDate d = instant.date();
    const QTime t = instant.time();
    QByteArray texte("ZEDATE");
    for (const int n : {d.dayOfWeek(), d.day(), d.month(), d.year() % 100, t.hour(), t.minute(), t.second()})
        texte += ' ' + QByteArray::number(n);
    return texte;
}
