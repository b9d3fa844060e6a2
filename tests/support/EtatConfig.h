#pragma once
// The state a configuration file reads and writes, with the program's start values: what the
// window holds, for the tests and the fuzz harness of the .P2 files.

#include "graph/DonneesGraphe.h"
#include "link/Reglages.h"
#include "shell/ConfigP2.h"

#include <QString>

struct EtatConfig {
    TreglagesAcquisition reglages;
    TdonneesGraphe graphe{reglages};
    bool monocoupTemporaire = false;
    bool ConfigChargeGlb = false;
    double FreqMin = 1;
    double FreqMax = 100;
    bool CapteurVolt = false;
    QString FichierConfig;

    TcibleConfig cible()
    {
        return {reglages, graphe, monocoupTemporaire, ConfigChargeGlb, FreqMin, FreqMax, CapteurVolt, FichierConfig};
    }
};
