#pragma once
// The engine's way to the graph's data: the seven curves and the counters it reads and
// writes. The window adapts the graph object to it; tests and harnesses use GrapheSimple.

class Tvoie;

class AccesGraphe {
public:
    virtual ~AccesGraphe() = default;
    // voieZelmo[0..6]: sockets 0..3, time, free abscissa, calculated channel.
    virtual Tvoie &voie(int indice) = 0;
    virtual int &NbreCourant() = 0;
    virtual int &NbreAff() = 0;
    virtual int &NbreInter() = 0;
    virtual bool &monocoup() = 0;
    virtual bool &CapsuleCardiaque() = 0;
    virtual bool &CapsuleStimul() = 0;
};
