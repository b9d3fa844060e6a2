#pragma once

#include <QString>
#include <QStringList>

struct OptionsSimulateur {
    QString scenario;           // scenario file; empty: the built-in one
    QString journal;            // transcript file
    QString lien;               // symbolic link to make to the device
    QString entrees;            // inputs file re-read while running
    QStringList defauts;        // faults given on the command line
    bool rapide = false;
    bool quitteFinEntree = false;
    bool afficheScenario = false;
    bool aide = false;
};

// Returns false with a message for a bad command line; texteAide gets the usage text.
bool lisOptions(const QStringList &arguments, OptionsSimulateur *options, QString *erreur, QString *texteAide);
