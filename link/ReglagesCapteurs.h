#pragma once
// Settings of the special sensors: one object per engine, held by the window (which keeps
// them with the preferences) and shared by reference with the special modes and their dialogs.

#include <QString>

struct TreglagesCapteurs {
    // Optical fork (preferences, section "Fotrak").
    double FotrakPas = 0.0018;  // distance per stripe count
    QString FotrakUnite = QStringLiteral("m");
    QString FotrakNom = QStringLiteral("z");
    bool FotrakArretAuto = true; // the count stops by itself after FotrakNombre seconds
    int FotrakNombre = 10;       // 1..60
    // Radar: distance of the target (m), else time between emission and echo (s).
    bool RadarDistance = true;
    // Heart rate: weight of a new beat in the filtered rate, 1 / MoyenneCardiaque.
    double coeffFiltreCardiaque = 1.0 / 30;
    // Frequencies shown in turns per minute.
    bool FreqTourMin = false;
};
