#pragma once
// The engine's view of the program's graph object.

#include "graph/Graphe.h"
#include "link/AccesGraphe.h"

class TGrapheFenetre : public AccesGraphe
{
public:
    explicit TGrapheFenetre(Tgraphe &graphe) : g(graphe) {}

    Tvoie &voie(int indice) override { return g.voie(indice); }
    int &NbreCourant() override { return g.NbreCourant; }
    int &NbreAff() override { return g.NbreAff; }
    int &NbreInter() override { return g.NbreInter; }
    bool &monocoup() override { return g.monocoup; }
    bool &CapsuleCardiaque() override { return g.CapsuleCardiaque; }
    bool &CapsuleStimul() override { return g.CapsuleStimul; }

private:
    Tgraphe &g;
};
