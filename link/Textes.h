#pragma once
// The names the user sees for the acquisition modes, the triggers and the acquisition states.

#include "link/Protocole.h"
#include "link/Reglages.h"

#include <QString>

QString TexteMode(TmodeAcquisition mode);
QString TexteSynchro(TmodeSynchro synchro);
QString TexteEtat(TetatAcq etat);

// Status line of a search that found no interface; `nomPort` is the last port tried (NomPort),
// empty when the system has no serial port at all.
QString TexteNonDetecte(const QString &nomPort);
// Status line of an acquisition given up before its last point (the stream stopped short).
QString TexteAcquisitionInterrompue(int recus, int voulus);
// Status line once the line to the interface is lost, with the points the page kept.
QString TexteLienPerdu(const QString &nomPort, int pointsConserves);
