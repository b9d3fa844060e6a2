// What is drawn on the page between two full drawings, and over it: point symbols, the last
// point of a point-by-point recording, cross-hairs, the trigger level and markers.
#include "graph/Graphe.h"

#include "graph/PixelsPhysiques.h"
#include "graph/ReglagesGraphe.h"

#include <QPainter>

#include <algorithm>

void Tgraphe::TraceMotifs(int xi, int yi, Tmotif motif)
{
    TraceMotifs(xi, yi, motif, DimPoint);
}

void Tgraphe::TraceMotifs(int xi, int yi, Tmotif motif, int r)
{
    avantPeintre();
    DessineMotif(*Canvas, xi, yi, motif, r);
    marquePeint(QRectF(xi - r, yi - r, 2 * r + 1, 2 * r + 1));
}

void DessineMotif(QPainter &peintre, int xi, int yi, Tmotif motif, int r)
{
    switch (motif) {
    case mCroix:
        peintre.drawLine(xi - r, yi, xi + r, yi);
        peintre.drawLine(xi, yi - r, xi, yi + r);
        break;
    case mCroixDiag:
        peintre.drawLine(xi - r, yi - r, xi + r, yi + r);
        peintre.drawLine(xi - r, yi + r, xi + r, yi - r);
        break;
    case mCercle:
        peintre.drawEllipse(QRect(xi - r, yi - r, 2 * r + 1, 2 * r + 1));
        break;
    case mCarre:
        peintre.drawRect(QRect(xi - r, yi - r, 2 * r, 2 * r));
        break;
    case mLosange: {
        const QPoint points[5] = {{xi - r, yi}, {xi, yi - r}, {xi + r, yi}, {xi, yi + r}, {xi - r, yi}};
        peintre.drawPolyline(points, 5);
        break;
    }
    }
}

void Tgraphe::TracePoint(indiceVoie voieTracee)
{
    if (!Canvas || voieTracee < 0 || voieTracee >= NombreVoiesGraphe)
        return;
    const Tcourbe &c = voie(voieTracee);
    const Tcourbe &x = abscisse();
    penDefault();
    penOu(c.couleur, Qt::SolidLine);
    // Where the full drawing puts it: in the surface's own pixels.
    const TpixelsPhysiques physique(*Canvas);
    const double r = physique.ratio();
    const auto pixel = [r](const Tcourbe &courbe, int k) { return pixelDe(courbe.vecteurAff[k], courbe.a * r, courbe.b * r); };
    const int k = std::clamp(NbreAff, 0, TailleVecteur - 1);
    const int xi = pixel(x, k);
    const int yi = pixel(c, k);
    if (xi == -1 || yi == -1)
        return;
    if (traceLigne && k > 0) {
        const int xa = pixel(x, k - 1);
        const int ya = pixel(c, k - 1);
        if (xa != -1 && ya != -1)
            Segment(xa, ya, xi, yi);
    }
    if (traceMotif) {
        Canvas->setBrush(ColorGr(c.couleur));
        if (const int taille = physique.longueur(DimPoint); taille > 0) {
            TraceMotifs(xi, yi, c.Motif, taille);
        } else {
            Canvas->drawPoint(xi, yi);
            marquePeint(QRectF(xi, yi, 1, 1));
        }
        Canvas->setBrush(Qt::NoBrush);
    }
}

void Tgraphe::TraceReticule(indiceVoie voieTracee)
{
    if (!Canvas || voieTracee < 0 || voieTracee >= NombreVoiesGraphe)
        return;
    Tcourbe &c = voie(voieTracee);
    const Tcourbe &x = abscisse();
    const TpixelsPhysiques physique(*Canvas);
    const double r = physique.ratio();
    const int xi = pixelDe(x.valeurAff, x.a * r, x.b * r);
    const int yi = pixelDe(c.valeurAff, c.a * r, c.b * r);
    if (xi == -1 || yi == -1)
        return;
    Canvas->save();
    // not-XOR: the same drawing a second time gives back every pixel it changed.
    Canvas->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    Canvas->setPen(QPen(ColorGr(c.couleur), physique.longueur(3)));
    Canvas->setBrush(ColorGr(c.couleur));
    const int demi = physique.longueur(10);
    Segment(xi - demi, yi, xi + demi, yi);
    Segment(xi, yi - demi, xi, yi + demi);
    Canvas->restore();
    c.reticuleTrace = !c.reticuleTrace;
}

void Tgraphe::TraceSynchro()
{
    if (!Canvas || reglages.ModeAcquisition != maTemps || reglages.ModeSynchro != msAnalogique)
        return;
    const int y = voie(1).XWindow(voie(0).valeurAff);
    if (y == -1)
        return;
    Canvas->save();
    Canvas->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    Canvas->setPen(QPen(ColorGr(voie(1).couleur), impressionEnCours ? 3 : 1, Qt::DotLine));
    Segment(LimiteCourbe.Left, y, LimiteCourbe.Right, y);
    Canvas->restore();
}

void Tgraphe::TraceRepere(const Trepere &repere)
{
    if (!Canvas)
        return;
    const int x = voie(voieTemps).XWindow(repere.Valeur);
    if (x == -1)
        return;
    Canvas->save();
    Canvas->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Canvas->setPen(QPen(ColorGr(CouleurRepere), 1, Qt::DashLine));
    Segment(x, LimiteCourbe.Top, x, LimiteCourbe.Bottom);
    Canvas->restore();
}

void Tgraphe::AjouteRepere(const QString &text, double valeur)
{
    ListeRepere.push_back({valeur, text});
    TraceRepere(ListeRepere.back());
}
