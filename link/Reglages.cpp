#include "link/Reglages.h"

quint8 ModeAcquisition = 1;
quint8 ModeSynchro = 2;
quint8 VoieSynchro = AucuneVoieSynchro;
double DureeAcq = 1.0;
double PeriodeEch = 1.0 / 64;
int IndexVitesse = 0;
