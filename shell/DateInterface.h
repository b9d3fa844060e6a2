#pragma once
// The interface keeps its own clock, set from the PC's at every close.

#include <QByteArray>
#include <QDateTime>

// "ZEDATE" + weekday (1 Monday .. 7 Sunday), day, month, the year's last two digits, hour,
// minute, second, the others without leading zeros: Sunday 3 May 2015 09:05:07 gives "ZEDATE 7 3 5 15 9 5 7".
QByteArray CommandeDate(const QDateTime &instant);
