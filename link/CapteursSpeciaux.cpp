/*
 * Adds each special sensor module to the engine through ajouteModule and returns references to
 * them. Only the last two are created without the sensor settings.
 */
#include "link/CapteursSpeciaux.h"

#include "link/MoteurAcquisition.h"

TcapteursSpeciaux InstalleCapteursSpeciaux(TMoteurAcquisition &moteur, TreglagesCapteurs &reglages)
{
    return {moteur.ajouteModule<TmodeFourchette>(reglages), moteur.ajouteModule<TmodeCardiaque>(reglages),
            moteur.ajouteModule<TmodeRadar>(reglages), moteur.ajouteModule<TmesureFrequence>(reglages),
            moteur.ajouteModule<TetalonnageO2>(),
            moteur.ajouteModule<TmoduleStimulation>()};
}
