#pragma once

#include "graph/ColonnesEpaisses.h"
#include "graph/DonneesGraphe.h"
#include "graph/Dessin.h"
#include "graph/PageGardee.h"
#include "graph/Polyligne.h"
#include "graph/ReductionColonnes.h"
#include "graph/RemplissageSpans.h"

#include <QColor>
#include <QRect>

#include <vector>

class QPainter;

// The graph: lays out and draws the curves, axes, markers and annotations of TdonneesGraphe
// on any painter (a widget's image buffer, a QImage, a printer).
class Tgraphe : public TdonneesGraphe
{
public:
    explicit Tgraphe(const TreglagesAcquisition &reglages);
    ~Tgraphe() override;

    // Full drawing on Canvas within LimiteFenetre.
    void Draw();
    void TraceCourbes();
    // The last displayed point of one curve (point-by-point recording).
    void TracePoint(indiceVoie voie);
    // Toggles the cross-hair of one curve at its displayed value: a second call at the same
    // place restores the picture.
    void TraceReticule(indiceVoie voie);
    // Toggles the analogue trigger level line (time mode, analogue trigger only).
    void TraceSynchro();
    void TraceRepere(const Trepere &repere);
    void AjouteRepere(const QString &text, double valeur);
    // One point symbol of size DimPoint (or r).
    void TraceMotifs(int xi, int yi, Tmotif motif);
    void TraceMotifs(int xi, int yi, Tmotif motif, int r);
    void Segment(int x1, int y1, int x2, int y2);
    // Font for a character height of H pixels ("Calibri", or its metric twin Carlito).
    void SetHauteurFonte(int H);
    QColor ColorGr(Tcouleur couleur) const;
    void penDefault();
    // Whatever draws on Canvas other than through Segment, texts and spans notes its zone
    // (Canvas's coordinates) here: a kept page writes that zone back at its next drawing.
    void marquePeint(const QRectF &zone);

    // ---- Annotation editing (EditionDessins.cpp)
    // The annotation under pixel (x, y) of the last drawing and the part of it there; the
    // earliest in the list wins. Null and sdNone when there is none.
    void GetDessin(int x, int y, Tdessin *&Adessin, TselectDessin &posDessin) const;
    // Rubber bands: a rectangle, or a line from (Left, Top) to (Right, Bottom), drawn in
    // not-XOR so that a second drawing gives the picture back.
    void RectangleGr(const Trectangle &Arect);
    void LineGr(const Trectangle &Arect);
    // Moves r, size kept, so that its centre is at (x, y), then back inside LimiteFenetre.
    void AffecteCentreRect(int x, int y, Trectangle &r) const;

    QPainter *Canvas = nullptr;
    // The page's background, for the next Draw only: Draw fills the page with it (on a plain
    // image in one pass with the curves, which saves a pass over an image larger than the
    // cache) and clears it. Left invalid, the caller has filled the page.
    QColor fond;
    // Set with `fond` by the owner of a lasting image (the window's buffer) when the image
    // still holds the page this graph last drew on it and nothing but this graph has drawn on
    // it since: Draw then writes only what changed. For the next Draw only.
    bool pageIntacte = false;
    TlisteDessin Dessins;
    // Many more points than pixel columns are drawn as one span per pixel column, which
    // lights the pixels the full line would; false draws every sample as its own segment
    // (the reference drawing).
    bool reductionColonnes = true;

private:
    void traceAxes();
    void traceAxeX();
    void traceAxeY(const Tcourbe &c, bool titreEnBande);
    void traceCourbe(indiceVoie i);
    void traceLignes(const Tcourbe &c);
    // Symbols of `taille` pixels of the surface, or single pixels.
    void traceSymboles(const Tcourbe &c, int taille);
    void traceCardiaque(const Tcourbe &c);
    void ligneHorizontale(int y);
    void texte(int x, int y, const QString &s, int alignement);
    void choisitStyleTrace();
    void penOu(Tcouleur couleur, Qt::PenStyle style);
    // The whole surface in `couleur`, whatever the painter's transform and mode.
    void effacePage(const QColor &couleur);
    // The curves of this page are spans only, which the span writer writes directly.
    bool courbesEnSpans();
    bool pageEnUnePasse(const QColor &couleur);
    // The axes and labels over the curves just written, and the curves again where they drew.
    void axesSurCourbes();
    // The page kept in the image: its changes written, or drawn whole and kept again.
    bool pageGardeeEcrite(const QColor &couleur, bool intacte);
    // Spans still waiting are written (or, when collecting, left waiting).
    void videSpans();
    // Before the painter draws: spans still waiting are written first, under what it draws.
    void avantPeintre();

    Tpolyligne polyligne_;
    // Pixel columns of the abscissa's displayed points, shared by all curves of one drawing.
    std::vector<int> pixelsX_;
    std::vector<int> pixelsY_;
    // The abscissa's pixel columns cut into runs, shared by all curves of one drawing.
    TreductionColonnes reduction_;
    std::vector<QRect> spans_;
    TcolonnesEpaisses epaisses_;
    TremplissageSpans remplissage_;
    std::vector<bool> symboleTrace_;
    // Painter drawings since the count was reset (the one-pass page checks none came among
    // its curves), and while set, the image rectangles the axes and labels drew into.
    int dessinsPeintre_ = 0;
    std::vector<QRect> *zonesAxes_ = nullptr;
    // Physical pixels per layout pixel of the curves being drawn.
    double ratio_ = 1;
    // Segment and texts draw; or only note what the axes would draw, in `journal_`; or, while
    // the curves' spans are collected for the kept page, draw nothing and mark the collection
    // failed, since anything the painter drew would come out of order.
    enum class TmodeDessin { dessin, journal, collecte };
    TmodeDessin modeDessin_ = TmodeDessin::dessin;
    TjournalAxes *journal_ = nullptr;
    bool collecteRatee_ = false;
    TpageGardee pageGardee_;
};

// One point symbol of half-size r centred on (xi, yi), as the curves draw it.
void DessineMotif(QPainter &peintre, int xi, int yi, Tmotif motif, int r);

// The layout rectangle of a widget or image area.
Trectangle rectangleDe(const QRect &r);
