#pragma once
// The special sensor modes plugged into an engine: optical fork, radar, heart rate, frequency
// and period readings, oxygen meter and stimulation output. Each is a module of the engine
// (TMoteurAcquisition::ajouteModule) working with the settings given here.

#include "link/EtalonnageO2.h"
#include "link/ModeCardiaque.h"
#include "link/ModeFourchette.h"
#include "link/ModeFrequence.h"
#include "link/ModeRadar.h"
#include "link/SortieBinaire.h"

struct TreglagesCapteurs;

struct TcapteursSpeciaux {
    TmodeFourchette &fourchette;
    TmodeCardiaque &cardiaque;
    TmodeRadar &radar;
    TmesureFrequence &frequence;
    TetalonnageO2 &oxymetre;
    TmoduleStimulation &stimulation;
};

// Adds every special mode to the engine; they live as long as it does.
TcapteursSpeciaux InstalleCapteursSpeciaux(TMoteurAcquisition &moteur, TreglagesCapteurs &reglages);
