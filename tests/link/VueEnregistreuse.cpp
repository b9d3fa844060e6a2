#include "VueEnregistreuse.h"

void VueEnregistreuse::setStatut(int panneau, const QString &texte)
{
    if (panneau >= 0 && panneau < 3)
        statut[panneau] = texte;
    journal << QStringLiteral("statut %1 %2").arg(panneau).arg(texte);
}

void VueEnregistreuse::setTitre(const QString &texte)
{
    titre = texte;
    journal << QStringLiteral("titre ") + texte;
}

void VueEnregistreuse::activeCommande(Commande commande, bool actif)
{
    actives[commande] = actif;
    journal << QStringLiteral("active %1 %2").arg(commande).arg(actif);
}

void VueEnregistreuse::montreCommande(Commande commande, bool visible)
{
    visibles[commande] = visible;
    journal << QStringLiteral("montre %1 %2").arg(commande).arg(visible);
}

void VueEnregistreuse::setIndication(Commande commande, const QString &texte)
{
    indications[commande] = texte;
}

void VueEnregistreuse::montrePanneau(Panneau panneau, bool visible)
{
    panneauxVisibles[panneau] = visible;
    journal << QStringLiteral("panneau %1 %2").arg(panneau).arg(visible);
}

void VueEnregistreuse::activePanneau(Panneau panneau, bool actif)
{
    panneauxActifs[panneau] = actif;
}

void VueEnregistreuse::donneFocus(Panneau panneau)
{
    journal << QStringLiteral("focus %1").arg(panneau);
}

void VueEnregistreuse::setTextePanneau(Panneau panneau, const QString &texte)
{
    textesPanneaux[panneau] = texte;
}

void VueEnregistreuse::setTexteVoltmetre(int voie, const QString &texte)
{
    voltmetres[voie] = texte;
}

void VueEnregistreuse::setProgression(int valeur)
{
    progression = valeur;
}

void VueEnregistreuse::setProgressionMax(int maximum)
{
    progressionMax = maximum;
}

void VueEnregistreuse::setCurseur(Curseur c)
{
    curseur = c;
}

void VueEnregistreuse::redessine()
{
    ++redessins;
}

void VueEnregistreuse::afficheErreur(const QString &texte)
{
    erreurs << texte;
}

bool VueEnregistreuse::confirme(const QString &texte)
{
    confirmations << texte;
    return reponseConfirme;
}
