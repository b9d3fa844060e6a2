#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A timed acquisition program as the device understands it.
struct ProgrammeAcquisition {
    QList<int> entrees;     // input codes in scan order
    int points = 0;         // scans
    double periode = 0;     // between two scans, s
    double decalage = 0;    // between two inputs of one scan, s

    int total() const { return points * int(entrees.size()); }
};

// Reads a program command split on single spaces: "ZAPR1 2 1000 20", "ZAPL3 0 500 2000 5",
// "ZAPS 2 500 100 1 1 7". Returns false with the reason when the device would refuse it.
bool lisProgramme(const QList<QByteArray> &champs, ProgrammeAcquisition *programme, QString *erreur);

// A whole decimal number without sign; false when the text is anything else.
bool entierStrict(const QByteArray &texte, long long *valeur);
