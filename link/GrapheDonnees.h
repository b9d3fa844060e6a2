#pragma once
// The graph's data object as the engine sees it. The window adapts its graph with it, and
// GrapheSimple owns one.

#include "graph/DonneesGraphe.h"
#include "link/AccesGraphe.h"

class GrapheDonnees : public AccesGraphe {
public:
    explicit GrapheDonnees(TdonneesGraphe &graphe) : g(graphe) {}

    Tvoie &voie(int indice) override;
    int &NbreCourant() override { return g.NbreCourant; }
    int &NbreAff() override { return g.NbreAff; }
    int &NbreInter() override { return g.NbreInter; }
    bool &monocoup() override { return g.monocoup; }
    bool &CapsuleCardiaque() override { return g.CapsuleCardiaque; }
    bool &CapsuleStimul() override { return g.CapsuleStimul; }
    bool &PointAuto() override { return g.PointAuto; }
    double &PreAcq() override { return g.PreAcq; }
    qint16 &valeurSynchro() override { return g.valeurSynchro; }
    bool &montant() override { return g.montant; }
    int voieAbscisse() override { return g.voieAbscisse; }
    void CourantVersAff() override { g.CourantVersAff(); }
    void AjoutsVersAff() override { g.AjoutsVersAff(); }
    void setOrigineTemps() override { g.setOrigineTemps(); }
    void effaceReperes() override { g.ListeRepere.clear(); }
    double *vecteurCardiaque() override { return g.vecteurCardiaque->data(); }

    TdonneesGraphe &g;
};
