#pragma once
// A view that shows nothing and answers "no": for the engine run without a window.

#include "link/VueMoteur.h"

class VueMuette : public VueMoteur {
public:
    void setStatut(int, const QString &) override {}
    void setTitre(const QString &) override {}
    void activeCommande(Commande, bool) override {}
    void montreCommande(Commande, bool) override {}
    void setIndication(Commande, const QString &) override {}
    void montrePanneau(Panneau, bool) override {}
    void activePanneau(Panneau, bool) override {}
    void donneFocus(Panneau) override {}
    void setTextePanneau(Panneau, const QString &) override {}
    void setTexteVoltmetre(int, const QString &) override {}
    void setProgression(int) override {}
    void setProgressionMax(int) override {}
    void setCurseur(Curseur) override {}
    void redessine() override {}
    void afficheErreur(const QString &) override {}
    bool confirme(const QString &) override { return false; }
};
