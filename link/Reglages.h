#pragma once
// Process-wide acquisition settings, shared by the engine, the panels and the configuration
// files.

#include <QtGlobal>

extern quint8 ModeAcquisition; // 0 keyboard, 1 time, 2 point, 3 fork, 4 radar, 5 heart, 6 long
extern quint8 ModeSynchro;     // 0 edge, 1 threshold, 2 none, 3 user start, 4 analogue synchro
extern quint8 VoieSynchro;     // socket of the synchro capsule, 4 = none
extern double DureeAcq;        // s
extern double PeriodeEch;      // s
extern int IndexVitesse;       // link speed index 0..3

constexpr quint8 AucuneVoieSynchro = 4;
