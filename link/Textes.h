#pragma once
// The names the user sees for the acquisition modes, the triggers and the acquisition states.

#include "link/Protocole.h"

#include <QString>

QString TexteMode(int mode);
QString TexteSynchro(int synchro);
QString TexteEtat(TetatAcq etat);
