#pragma once
// The emulated interface of --demo: zelmo-sim started on a pseudo-terminal for this run.

#include <QProcess>
#include <QString>

class TInterfaceDemo
{
public:
    TInterfaceDemo() = default;
    ~TInterfaceDemo();
    TInterfaceDemo(const TInterfaceDemo &) = delete;
    TInterfaceDemo &operator=(const TInterfaceDemo &) = delete;

    // Starts the emulator with its built-in scenario; false with a message when it cannot.
    bool demarre(QString *erreur);
    QString peripherique() const { return m_peripherique; }

    // Where zelmo-sim is looked for: VARNEL_ZELMO_SIM, beside the program, in the build tree
    // beside it, then on the PATH.
    static QString programme();

private:
    QProcess m_processus;
    QString m_peripherique;
};
