#pragma once
// Recording double of the engine's view: keeps the last state of every command and panel,
// the status texts, and a journal of the calls.

#include "link/VueMoteur.h"

#include <QMap>
#include <QStringList>

class VueEnregistreuse : public VueMoteur {
public:
    QString statut[3];
    QString titre;
    QMap<Commande, bool> actives, visibles;
    QMap<Commande, QString> indications;
    QMap<Panneau, bool> panneauxVisibles, panneauxActifs;
    QMap<Panneau, QString> textesPanneaux;
    QMap<int, QString> voltmetres;
    int progression = 0, progressionMax = 0;
    Curseur curseur = crNormal;
    int redessins = 0;
    QStringList erreurs, confirmations;
    bool reponseConfirme = false;
    QStringList journal;

    void setStatut(int panneau, const QString &texte) override;
    void setTitre(const QString &texte) override;
    void activeCommande(Commande commande, bool actif) override;
    void montreCommande(Commande commande, bool visible) override;
    void setIndication(Commande commande, const QString &texte) override;
    void montrePanneau(Panneau panneau, bool visible) override;
    void activePanneau(Panneau panneau, bool actif) override;
    void donneFocus(Panneau panneau) override;
    void setTextePanneau(Panneau panneau, const QString &texte) override;
    void setTexteVoltmetre(int voie, const QString &texte) override;
    void setProgression(int valeur) override;
    void setProgressionMax(int maximum) override;
    void setCurseur(Curseur c) override;
    void redessine() override;
    void afficheErreur(const QString &texte) override;
    bool confirme(const QString &texte) override;
};
