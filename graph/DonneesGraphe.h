#pragma once

#include "graph/Courbe.h"
#include "graph/Rectangle.h"
#include "link/Reglages.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

enum TmodeTrace { mtAuto, mtLigne, mtMotif, mtMotifLigne };

// A vertical marker line at an abscissa value.
struct Trepere {
    double Valeur = 0;
    QString Text;
};

// One graduation of an axis: its pixel and, when there is room for it, its label.
struct Tgraduee {
    int pixel = 0;
    bool avecTexte = false;
    QString texte;
};

// Indices of voieZelmo beyond the four inputs.
using indiceVoie = int;
constexpr indiceVoie NombreVoiesGraphe = 7;
constexpr indiceVoie voieTemps = 4;
constexpr indiceVoie voieX = 5;
constexpr indiceVoie voieCalculee = 6;

// Everything of the graph that is not drawing: the seven curves, the counters the acquisition
// engine fills, the options, the layout and the post-processing of acquired series. Needs no
// painter, so the engine works on it without a GUI; Tgraphe adds the drawing.
class TdonneesGraphe
{
public:
    // The graph follows the acquisition settings (mode, trigger, period) it is given.
    explicit TdonneesGraphe(const TreglagesAcquisition &reglages);
    virtual ~TdonneesGraphe();
    TdonneesGraphe(const TdonneesGraphe &) = delete;
    TdonneesGraphe &operator=(const TdonneesGraphe &) = delete;

    // Copies the acquired series into the displayed ones, then the per-mode treatment
    // (analogue trigger, stimulation pattern, fork time origin, radar smoothing, calculated
    // channel).
    void CourantVersAff();
    // The points received since the last copy, for a recording that only appends: those shown
    // stay as they are. The whole copy where a treatment spans the page.
    void AjoutsVersAff();
    // Time mode with the analogue trigger: puts time 0 where curve 1 crosses zero.
    void setOrigineTemps();
    // Statistics of every curve over the displayed points, phases against voieRefCalcul.
    void CalculValeurs();
    // Visible curves, axis rooms, plotting area, strips and mappings from LimiteFenetre and
    // the character size. False when no curve is visible.
    bool Disposition();

    // Graduations of the horizontal axis and of a curve's vertical axis that fall inside the
    // plotting area, after Disposition.
    std::vector<Tgraduee> graduationsX();
    std::vector<Tgraduee> graduationsY(const Tcourbe &c) const;

    // The calculated channel comes from its own module; it replaces slot 6.
    void installeVoieCalculee(std::unique_ptr<Tcourbe> voie);
    // State (0 or 1) of the stimulation output t seconds after the start, from the binary
    // output pattern; without it the stimulation channel is left as acquired.
    std::function<int(double t)> EtatSortieBinaire;

    Tcourbe &voie(indiceVoie i) { return *voieZelmo[i]; }
    const Tcourbe &voie(indiceVoie i) const { return *voieZelmo[i]; }
    Tcourbe &abscisse();
    // Stacked strips in effect (the oscilloscope view always superposes).
    bool bandesEmpilees() const { return AnalyseurLogique && !isOscillo; }
    // Number of displayed (acquired) points, held within the size of the series.
    int nombreAff() const;
    int nombreCourant() const;

    const TreglagesAcquisition &reglages;

    // Display settings, set by the mode dialog and the configuration files.
    int DimPoint = 2;                    // point-symbol size in pixels, 0 for a single pixel
    Tcouleur CouleurRepere = 0xFF0000FF; // vertical markers
    Tcouleur CouleurGrille = 0xFF808080; // grid lines

    bool isOscillo = false;
    bool traceSpiro = false;
    bool traceLigne = true;
    bool traceMotif = false;
    TmodeTrace modeTrace = mtAuto;
    qint32 NbreCourbe = 0;
    qint32 codeErreur = 0;
    bool avecAxeX = false;
    bool avecAxeY = false;
    // As a set-up file without the key "AxeY" gives it: a first start shows the vertical axis.
    bool avecUnAxe = true;
    bool grandAxeX = false;
    bool grandAxeY = false;
    std::unique_ptr<Tcourbe> voieZelmo[NombreVoiesGraphe];
    qint16 valeurSynchro = 0;
    Trectangle LimiteCourbe;
    Trectangle LimiteFenetre;
    qint32 LargCarac = 8;
    qint32 HautCarac = 16;
    qint32 Marge = 4;
    qint32 NbreInter = 64;
    qint32 NbreAff = 0;
    qint32 NbreCourant = 0;
    indiceVoie voieAbscisse = voieTemps;
    bool quadrillage = false;
    bool AnalyseurLogique = false;
    bool monocoup = false;
    bool PointAuto = false;
    bool montant = true;
    std::vector<Trepere> ListeRepere;
    bool CapsuleStimul = false;
    bool CapsuleCardiaque = false;
    // Times of the detected heartbeats (kept out of line: 480 kB).
    std::unique_ptr<Vecteur> vecteurCardiaque;
    bool loupeAuto = false;
    bool monochrome = false;
    bool impressionEnCours = false;
    double deltaSpiro = 1;
    double PreAcq = 0;
    qint32 voieRefCalcul = 0;

private:
    void bornesVoie(indiceVoie i, double &bas, double &haut) const;
    void echelleVerticale(Tcourbe &c, double bas, double haut, bool avecGainOscillo);
    void lisseRadar();
    // Acquired points from `debut` (within what is shown) to the count, then the analogue level.
    void copieVersAff(int debut);
    void recalculeVoieCalculee();
    // The stimulation channel is shown as its pattern at its mean level.
    bool motifStimulation() const;
};
