#pragma once
// The one application object of a harness's process, made at its first use.

#include <QCoreApplication>

inline void ApplicationFuzz()
{
    static int argc = 1;
    static char nom[] = "fuzz";
    static char *argv[] = {nom, nullptr};
    static QCoreApplication app(argc, argv);
}
