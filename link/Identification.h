#pragma once
// What the version and identification lines tell of the interface: pure functions, so the
// probe only sequences the two questions.

#include "link/Protocole.h"

#include <QByteArray>

struct LigneVersion {
    bool varnel = false;        // "Varnel" in the line: an interface answered
    bool formatOk = false;      // "-V" present (and the version readable when it is needed)
    bool numerique = false;     // "2+-": numeric model, no version, no "ZIDENT"
    bool deuxPlus = false;      // "2+": graphic or Rando
    double version = 0;         // the four characters after "-V"
};

LigneVersion AnalyseVersion(const QByteArray &ligne);
// The model, once the identification line is known (not used for the numeric model).
TzelmoVarnel ModeleSelonIdent(bool deuxPlus, const QByteArray &ident);
// The firmware measures periods.
bool PeriodePermisPour(TzelmoVarnel modele, double version);
// A newer firmware exists.
bool MessageMajPour(TzelmoVarnel modele, double version);
