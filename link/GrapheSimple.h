#pragma once
// The seven curves and the counters in a plain holder, for the engine without a window
// (tests, harnesses, benchmarks).

#include "link/AccesGraphe.h"

#include <array>
#include <memory>

class GrapheSimple : public AccesGraphe {
public:
    GrapheSimple();
    ~GrapheSimple() override;

    Tvoie &voie(int indice) override;
    int &NbreCourant() override { return nbreCourant; }
    int &NbreAff() override { return nbreAff; }
    int &NbreInter() override { return nbreInter; }
    bool &monocoup() override { return monocoupVal; }
    bool &CapsuleCardiaque() override { return capsuleCardiaque; }
    bool &CapsuleStimul() override { return capsuleStimul; }

private:
    std::array<std::unique_ptr<Tvoie>, 7> voies; // about 1 MB each: on the heap
    int nbreCourant = 0;
    int nbreAff = 0;
    int nbreInter = 64;
    bool monocoupVal = false;
    bool capsuleCardiaque = false;
    bool capsuleStimul = false;
};
