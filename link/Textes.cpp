#include "link/Textes.h"

QString TexteMode(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("Clavier");
    case 1: return QStringLiteral("Acquisition temporelle");
    case 2: return QStringLiteral("Point par point");
    case 3: return QStringLiteral("Acquisition avec fouchette optique");
    case 4: return QStringLiteral("Radar");
    case 5: return QStringLiteral("Fréq. cardiaque");
    case 6: return QStringLiteral("Acquisition temporelle");
    default: return {};
    }
}

QString TexteSynchro(int synchro)
{
    switch (synchro) {
    case 0: return QStringLiteral("Front");
    case 1: return QStringLiteral("Seuil");
    case 2: return QStringLiteral("Relaxé");
    case 3: return QStringLiteral("Barre d'espace");
    case 4: return QStringLiteral("Seuil");
    default: return {};
    }
}

QString TexteEtat(TetatAcq etat)
{
    switch (etat) {
    case eaAttenteSynchro: return QStringLiteral("Attente de synchronisation");
    case eaAttenteResul: return QStringLiteral("Enregistrement en cours");
    case eaMajResul: return QStringLiteral("Attente lecture");
    case eaTerminee: return QStringLiteral("Acquisition terminée");
    case eaCodinc: return QStringLiteral("Lecture des données de la fourchette optique");
    case eaStop: return {};
    }
    return {};
}
