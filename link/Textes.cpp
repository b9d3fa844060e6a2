#include "link/Textes.h"

QString TexteMode(TmodeAcquisition mode)
{
    switch (mode) {
    case maClavier: return QStringLiteral("Clavier");
    case maTemps: return QStringLiteral("Acquisition temporelle");
    case maPoint: return QStringLiteral("Point par point");
    case maFourchette: return QStringLiteral("Acquisition avec fouchette optique");
    case maRadar: return QStringLiteral("Radar");
    case maCardiaque: return QStringLiteral("Fréq. cardiaque");
    case maLongueDuree: return QStringLiteral("Acquisition temporelle");
    }
    return {};
}

QString TexteSynchro(TmodeSynchro synchro)
{
    switch (synchro) {
    case msFront: return QStringLiteral("Front");
    case msSeuil: return QStringLiteral("Seuil");
    case msRelaxe: return QStringLiteral("Relaxé");
    case msUtilisateur: return QStringLiteral("Barre d'espace");
    case msAnalogique: return QStringLiteral("Seuil");
    }
    return {};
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

QString TexteNonDetecte(const QString &nomPort)
{
    if (nomPort.isEmpty())
        return QStringLiteral("Zelmo Varnel II non détecté : aucun port série");
    return QStringLiteral("Zelmo Varnel II non détecté sur ") + nomPort;
}

QString TexteAcquisitionInterrompue(int recus, int voulus)
{
    if (recus <= 0)
        return QStringLiteral("Acquisition interrompue : aucun point reçu");
    return QStringLiteral("Acquisition interrompue : %1 point%2 reçu%2 sur %3")
        .arg(recus)
        .arg(recus > 1 ? QStringLiteral("s") : QString())
        .arg(voulus);
}

QString TexteLienPerdu(const QString &nomPort, int pointsConserves)
{
    QString texte = QStringLiteral("Liaison perdue");
    if (!nomPort.isEmpty())
        texte += QStringLiteral(" sur ") + nomPort;
    if (pointsConserves == 1)
        texte += QStringLiteral(" : 1 point conservé");
    else if (pointsConserves > 1)
        texte += QStringLiteral(" : %1 points conservés").arg(pointsConserves);
    return texte;
}
