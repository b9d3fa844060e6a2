#pragma once

#include <QDateTime>
#include <QString>

// Seconds between t and `maintenant` (now by default), whole days dropped; the order of the
// two instants does not matter. An invalid date gives 0. Now is taken in UTC: the same
// instant, without a local-time conversion (a time-zone file check) at every call.
double SecondesDepuis(const QDateTime &t, const QDateTime &maintenant = QDateTime::currentDateTimeUtc());

// Whole seconds (halves to even) as hh:mm:ss, each field at least two digits; hours are not
// limited to 24. Negative durations get a leading "-".
QString FormatDuree(double s);

// s >= 1000: FormatDuree; otherwise seconds with a prefix ("250 ms").
QString FormatTemps(double s);
