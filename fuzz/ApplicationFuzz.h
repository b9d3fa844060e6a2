#pragma once
// The one application object of a harness's process, made at its first use.

#include <QCoreApplication>

inline void ApplicationFuzz()
{
    // Local dates in UTC: a run does not depend on the machine's zone, and the C library does
    // not look at the zone's file again at every date it converts.
    static const bool enUtc = qputenv("TZ", "UTC");
    (void)enUtc;
    static int argc = 1;
    static char nom[] = "fuzz";
    static char *argv[] = {nom, nullptr};
    static QCoreApplication app(argc, argv);
}
