#pragma once
// Pictures of the channel dialogs for docs/ and the help pages (ui_captures).

#include <QString>

// File names of the pictures; a null name is not taken.
struct NomsCapturesVoies {
    const char *reglages;  // "ZelmoVarnel" on a pH probe, with its live reading
    const char *point1;    // the calibration, first buffer typed
    const char *point2;    // the calibration, first point validated, second buffer typed
    const char *zero;      // "Zéro" on a voltmeter
};

// Runs a window on an emulator of its own (a pH probe and a voltmeter) and saves the pictures
// into `dossier`; false when one could not be taken.
bool CapturesVoies(const QString &dossier, const NomsCapturesVoies &noms);
