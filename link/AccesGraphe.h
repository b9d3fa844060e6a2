#pragma once
// The engine's way to the graph's data: the seven curves and the counters it reads and
// writes. GrapheDonnees adapts the graph's data object (TdonneesGraphe) to it; GrapheSimple
// owns one for use without a window.

#include <QtGlobal>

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

    // Acquisition options of the graph. The defaults keep them here for holders that have
    // no graph object behind them.
    virtual bool &PointAuto() { return pointAuto; }
    virtual double &PreAcq() { return preAcq; }    // pre-acquisition fraction 0..1
    virtual qint16 &valeurSynchro() { return seuil; } // threshold, raw 0..1023
    virtual bool &montant() { return montantVal; }  // rising crossing wanted
    virtual int voieAbscisse() { return 4; }
    // Received points to displayed points, with the graph's per-mode treatment.
    virtual void CourantVersAff();
    // Only the points received since the last copy, for a recording that only appends.
    virtual void AjoutsVersAff() { CourantVersAff(); }
    // Time 0 where curve 1 crosses zero (analogue synchro).
    virtual void setOrigineTemps() {}
    virtual void effaceReperes() {}
    // Times of the heart beats of the page (drawn as marks); none without a graph object.
    virtual double *vecteurCardiaque() { return nullptr; }

private:
    bool pointAuto = false;
    double preAcq = 0;
    qint16 seuil = 512;
    bool montantVal = true;
};
