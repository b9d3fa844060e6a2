/*
 * Draws the graph's axes, labels and curves on whatever painter Canvas points to. TraceCourbes
 * turns the abscissa into physical pixel columns once, and each visible curve reuses them.
 * Depending on the settings and the point count, a curve is drawn as one segment per sample, as a
 * polyline broken at unplaced points, or, with many more points than columns, as one span per
 * column handed to the span filler. Spans may wait unwritten, so each painter drawing first goes
 * through avantPeintre, which writes them to keep the stacking order. modeDessin_ sends Segment
 * and texte to the axis journal or suppresses them while collecting; drawings on the kept page's
 * image report the zones they touched.
 */
#include "graph/Graphe.h"

#include "graph/ColonnesEpaisses.h"
#include "graph/PixelsPhysiques.h"
#include "graph/RemplissageSpans.h"
#include "graph/ReglagesGraphe.h"
#include "graph/TraceColonnes.h"
#include "model/Numerique.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

enum Alignement { enHautAGauche, enHautAuCentre, enBasAGauche };

// True when input 0 carries either synchro capsule; traceCourbe then leaves the synchro curve
// undrawn in front-trigger mode.
bool capsuleSynchroSurEntree0(const Tcourbe &v0)
{
    return v0.indexCapsule == capsuleSynchro || v0.indexCapsule == capsuleSynchroBis;
}

} // namespace

// Right and Bottom lie one past the last pixel (left + width), not on it as QRect::right() and
// bottom() do.
Trectangle rectangleDe(const QRect &r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Each piece of the polyline is drawn after pending spans are written; on the kept page every
// segment's box is noted on its own. The pixel buffers start at -1, the mark of a point with no
// pixel.
Tgraphe::Tgraphe(const TreglagesAcquisition &reglages)
    : TdonneesGraphe(reglages),
      polyligne_([this](const QPoint *points, int nombre) {
          avantPeintre();
          Canvas->drawPolyline(points, nombre);
          if (pageGardee_.surImage(Canvas->device()))
              for (int i = 1; i < nombre; ++i)
                  marquePeint(QRectF(points[i - 1], points[i]).normalized());
      }),
      pixelsX_(TailleVecteur, -1), pixelsY_(TailleVecteur, -1)
{
}

Tgraphe::~Tgraphe() = default;

QColor Tgraphe::ColorGr(Tcouleur couleur) const
{
    if (monochrome)
        return Qt::black;
    return QColor(qRed(couleur), qGreen(couleur), qBlue(couleur));
}

// Resets composition to plain painting and the pen to solid, 1 pixel wide or 3 when printing,
// keeping its colour.
void Tgraphe::penDefault()
{
    Canvas->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen = Canvas->pen();
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(impressionEnCours ? 3 : 1);
    Canvas->setPen(pen);
}

void Tgraphe::penOu(Tcouleur couleur, Qt::PenStyle style)
{
    QPen pen = Canvas->pen();
    pen.setColor(ColorGr(couleur));
    pen.setStyle(style);
    Canvas->setPen(pen);
}

void Tgraphe::SetHauteurFonte(int H)
{
    if (!Canvas)
        return;
    int ppp = Canvas->device() ? Canvas->device()->logicalDpiY() : 96;
    if (ppp <= 0)
        ppp = 96;
    // Pixels to points, at least 8, rounded down to even: H = 20 at 96 dpi gives 15, then 14. The
    // screen stops at 16 and printing at 20, so H = 30 on screen gives 22, capped to 16.
    int taille = std::max(H * 72 / ppp, 8) & ~1;
    if (impressionEnCours) {
        if (taille > 18)
            taille = 20;
    } else if (taille > 14) {
        taille = 16;
    }
    QFont fonte;
    // Carlito has Calibri's metrics; fontconfig usually maps one to the other anyway.
    fonte.setFamilies({QStringLiteral("Calibri"), QStringLiteral("Carlito")});
    fonte.setPointSize(taille);
    Canvas->setFont(fonte);
    // Measured for the device, so HautCarac and LargCarac are in its pixels; Marge, half a
    // character, sizes ticks and arrow heads.
    const QFontMetrics fm(fonte, Canvas->device());
    HautCarac = fm.height();
    LargCarac = fm.horizontalAdvance(QLatin1Char('A'));
    Marge = LargCarac / 2;
}

void Tgraphe::avantPeintre()
{
    // While collecting, nothing may go through the painter: the drawing is dropped and the
    // collection marked failed.
    if (modeDessin_ == TmodeDessin::collecte) {
        collecteRatee_ = true;
        return;
    }
    // Spans still waiting go first: what is drawn after them is over them.
    videSpans();
    ++dessinsPeintre_;
}

void Tgraphe::videSpans()
{
    if (modeDessin_ == TmodeDessin::collecte)
        return;
    if (pageGardee_.surImage(remplissage_.image()))
        pageGardee_.ajoute(remplissage_.enAttente());
    remplissage_.vide();
}

namespace {

// The image pixels a drawing in `zone` (the painter's coordinates) may reach with its pen.
QRect zoneImage(const QPainter &p, const QRectF &zone)
{
    // m11 is taken as the scale. The margin covers the pen: a 3-pixel pen at scale 2 adds 6 + 2 =
    // 8 pixels on each side.
    const qreal t = p.combinedTransform().m11();
    const int marge = int(std::ceil(std::max(p.pen().widthF(), 1.0) * t)) + 2;
    return p.combinedTransform().mapRect(zone).toAlignedRect().adjusted(-marge, -marge, marge, marge);
}

} // namespace

void Tgraphe::marquePeint(const QRectF &zone)
{
    // Noted only when Canvas paints the kept page's image.
    if (Canvas && pageGardee_.surImage(Canvas->device()))
        pageGardee_.touche(zoneImage(*Canvas, zone));
}

void Tgraphe::Segment(int x1, int y1, int x2, int y2)
{
    if (modeDessin_ == TmodeDessin::journal) {
        journal_->segment(*Canvas, x1, y1, x2, y2);
        return;
    }
    avantPeintre();
    if (modeDessin_ == TmodeDessin::collecte)
        return;
    Canvas->drawLine(x1, y1, x2, y2);
    // The zone feeds the axes' zone list while one is gathered, and the kept page.
    if (zonesAxes_ || pageGardee_.surImage(Canvas->device())) {
        const QRect zone = zoneImage(*Canvas, QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
        if (zonesAxes_)
            zonesAxes_->push_back(zone);
        pageGardee_.touche(zone);
    }
}

void Tgraphe::texte(int x, int y, const QString &s, int alignement)
{
    const QFontMetrics fm = Canvas->fontMetrics();
    // enHautAuCentre centres on x. y is the text's top, except for enBasAGauche, where it is the
    // bottom, so the baseline sits an ascent below or a descent above it.
    if (alignement == enHautAuCentre)
        x -= fm.horizontalAdvance(s) / 2;
    const int ligneDeBase = alignement == enBasAGauche ? y - fm.descent() : y + fm.ascent();
    if (modeDessin_ == TmodeDessin::journal) {
        journal_->texte(*Canvas, x, ligneDeBase, s);
        return;
    }
    if (modeDessin_ == TmodeDessin::collecte) {
        collecteRatee_ = true;
        return;
    }
    Canvas->drawText(x, ligneDeBase, s);
    if (zonesAxes_ || pageGardee_.surImage(Canvas->device())) {
        const QRect zone = Canvas->combinedTransform()
                               .mapRect(QRectF(fm.boundingRect(s).translated(x, ligneDeBase)))
                               .toAlignedRect()
                               .adjusted(-2, -2, 2, 2);
        if (zonesAxes_)
            zonesAxes_->push_back(zone);
        pageGardee_.touche(zone);
    }
}

void Tgraphe::ligneHorizontale(int y)
{
    Segment(LimiteCourbe.Left, y, LimiteCourbe.Right, y);
}

void Tgraphe::traceAxeX()
{
    Tcourbe &x = abscisse();
    penDefault();
    penOu(voie(voieTemps).couleur, Qt::SolidLine);
    const int bas = LimiteCourbe.Bottom;
    const int x0 = x.XWindow(0);
    // The zero line is drawn only strictly inside the curve area, dashed and then dotted over the
    // same segment.
    if (x0 > LimiteCourbe.Left && x0 < LimiteCourbe.Right) {
        penOu(voie(voieTemps).couleur, Qt::DashLine);
        Segment(x0, LimiteCourbe.Top, x0, bas);
        penOu(voie(voieTemps).couleur, Qt::DotLine);
        Segment(x0, LimiteCourbe.Top, x0, bas);
        penOu(voie(voieTemps).couleur, Qt::SolidLine);
    }
    Segment(LimiteFenetre.Left, bas, LimiteFenetre.Right, bas);
    // Two strokes, from three margins back and one margin above and below to the right end, form
    // the arrow head.
    Segment(LimiteFenetre.Right - 3 * Marge, bas - Marge, LimiteFenetre.Right, bas);
    Segment(LimiteFenetre.Right - 3 * Marge, bas + Marge, LimiteFenetre.Right, bas);

    for (const Tgraduee &g : graduationsX()) {
        // With the grid, each graduation is a dotted line across the curves; without it, a tick
        // one margin long below the axis.
        if (quadrillage) {
            penOu(CouleurGrille, Qt::DotLine);
            Segment(g.pixel, LimiteCourbe.Top, g.pixel, bas);
            penOu(voie(voieTemps).couleur, Qt::SolidLine);
        } else {
            Segment(g.pixel, bas, g.pixel, bas + Marge);
        }
        if (g.avecTexte)
            texte(g.pixel, bas + Marge, g.texte, enHautAuCentre);
    }
    texte(LimiteFenetre.Left + Marge, bas + Marge, x.NomAxe(x.exposant), enHautAGauche);
}

// Without room for the axis, only a dotted line at the curve's 0.
void Tgraphe::traceAxeY(const Tcourbe &c, bool titreEnBande)
{
    penDefault();
    // XWindow(0) gives the pixel row of the curve's zero; only a zero strictly inside the curve's
    // band gets a line.
    const int y0 = c.XWindow(0);
    const bool zeroDansBande = y0 > c.courbeTop && y0 < c.courbeBottom;
    if (!avecAxeY) {
        if (zeroDansBande) {
            penOu(c.couleur, Qt::DotLine);
            ligneHorizontale(y0);
        }
        return;
    }
    const int gauche = LimiteCourbe.Left;
    if (zeroDansBande) {
        penOu(c.couleur, Qt::DashLine);
        ligneHorizontale(y0);
    }
    penOu(c.couleur, Qt::SolidLine);
    Segment(gauche, LimiteCourbe.Bottom, gauche, c.courbeTop);
    Segment(gauche - Marge, c.courbeTop + 3 * Marge, gauche, c.courbeTop);
    Segment(gauche + Marge, c.courbeTop + 3 * Marge, gauche, c.courbeTop);

    for (const Tgraduee &g : graduationsY(c)) {
        if (quadrillage) {
            penOu(CouleurGrille, Qt::DotLine);
            Segment(LimiteCourbe.Left, g.pixel, LimiteCourbe.Right, g.pixel);
            penOu(c.couleur, Qt::SolidLine);
        } else {
            Segment(gauche, g.pixel, gauche + Marge, g.pixel);
        }
        if (g.avecTexte)
            texte(LimiteFenetre.Left + Marge, g.pixel + Marge, g.texte, enBasAGauche);
    }
    // The title goes at the top of the curve's own band when titreEnBande, else at the window top.
    const int yTitre = titreEnBande ? c.courbeTop : LimiteFenetre.Top + Marge;
    texte(gauche + Marge, yTitre, c.NomAxe(c.exposant), enHautAGauche);
}

void Tgraphe::choisitStyleTrace()
{
    if (modeTrace != mtAuto) {
        traceLigne = modeTrace == mtLigne || modeTrace == mtMotifLigne;
        traceMotif = modeTrace == mtMotif || modeTrace == mtMotifLigne;
        return;
    }
    switch (reglages.ModeAcquisition) {
    case maClavier:
    case maPoint:
        traceLigne = false;
        traceMotif = true;
        break;
    case maTemps:
    case maLongueDuree:
        traceLigne = true;
        traceMotif = false;
        break;
    case maFourchette:
        traceLigne = true;
        traceMotif = true;
        break;
    case maRadar:
    case maCardiaque:
        break;
    }
}

void Tgraphe::TraceCourbes()
{
    if (!Canvas)
        return;
    Tcourbe &v0 = voie(0);
    // Analogue synchro: every displayed value of input 0 is set to the first one, and that level
    // is drawn as a line on curve 1's scale; -1 means off scale.
    if (v0.indexCapsule == capsuleSynchroAnalogique) {
        const int n = nombreAff();
        std::fill_n(v0.vecteurAff.begin(), n, v0.vecteurAff[0]);
        const int y = voie(1).XWindow(v0.vecteurAff[0]);
        if (y != -1) {
            penDefault();
            penOu(voie(1).couleur, Qt::SolidLine);
            ligneHorizontale(y);
        }
    }
    choisitStyleTrace();
    // Curves go to the surface's own pixels: at 200 % a line is not a staircase of blocks.
    ratio_ = RatioPhysique(*Canvas);
    const Tcourbe &x = abscisse();
    // a and b are multiplied by ratio_ so the columns land in physical pixels; the columns and the
    // runs cut from them serve every curve of this drawing.
    pixelsDe(x.vecteurAff.data(), pixelsX_.data(), nombreAff(), x.a * ratio_, x.b * ratio_);
    if (reductionColonnes)
        reduction_.decoupe(pixelsX_.data(), nombreAff());
    for (int i = 0; i < NombreVoiesGraphe; ++i)
        if (voie(i).Yvisible)
            traceCourbe(i);
    videSpans();
}

void Tgraphe::traceCourbe(indiceVoie i)
{
    const Tcourbe &c = voie(i);
    penDefault();
    if (CapsuleStimul && i == reglages.VoieSynchro) {
        const int y = c.XWindow(c.ValeurCourante);
        if (y != -1) {
            penOu(c.couleur, Qt::DashLine);
            ligneHorizontale(y);
        }
    }
    const Tcourbe &v0 = voie(0);
    // The synchro curve is skipped in front mode when input 0 carries a synchro capsule, as is
    // input 0 under analogue synchro, whose level line TraceCourbes drew.
    if (reglages.ModeSynchro == msFront && i == reglages.VoieSynchro && capsuleSynchroSurEntree0(v0))
        return;
    if (i == 0 && v0.indexCapsule == capsuleSynchroAnalogique)
        return;
    if (nombreAff() == 0)
        return;
    penOu(c.couleur, Qt::SolidLine);
    {
        // Lines and symbols use ratio_-scaled pixels; the cardiac marks after this block use
        // XWindow's layout pixels. Symbols follow lines, so they lie on top.
        const TpixelsPhysiques physique(*Canvas);
        if (traceLigne)
            traceLignes(c);
        if (traceMotif)
            traceSymboles(c, physique.longueur(DimPoint));
    }
    if (CapsuleCardiaque && i == reglages.VoieSynchro)
        traceCardiaque(c);
}

// Without reduction, one segment per pair of placed samples; with it and more than two samples per
// physical column, one span per column; otherwise a polyline broken at unplaced points.
void Tgraphe::traceLignes(const Tcourbe &c)
{
    const int n = nombreAff();
    const int *px = pixelsX_.data();
    const double a = c.a * ratio_;
    const double b = c.b * ratio_;
    if (!reductionColonnes) {
        int yAvant = -1;
        for (int i = 0; i < n; ++i) {
            const int yi = pixelDe(c.vecteurAff[i], a, b);
            // Both samples need a pixel in both coordinates; a -1 anywhere skips the pair.
            if (i > 0 && yi != -1 && px[i] != -1 && yAvant != -1 && px[i - 1] != -1)
                Segment(px[i - 1], yAvant, px[i], yi);
            yAvant = yi;
        }
        return;
    }
    int *py = pixelsY_.data();
    // A curve 500 layout pixels wide at ratio 2 has 1000 columns, so more than 2000 samples go to
    // spans.
    if (n > 2 * std::max(1.0, LimiteCourbe.largeur() * ratio_)) {
        // A thick pen (printing, a high-density screen) widens each span as it widens a line,
        // square ends included.
        QPainter &p = *Canvas;
        const int epaisseur = std::max(p.pen().width(), 1);
        spans_.clear();
        if (epaisseur > 1)
            epaisses_.debut(int(std::lround(LimiteFenetre.Left * ratio_)),
                            int(std::lround(LimiteFenetre.largeur() * ratio_)) + 1, epaisseur);
        TtraceColonnes colonnes(
            [this, epaisseur](int x, int yHaut, int yBas) {
                if (epaisseur > 1)
                    epaisses_.ajoute(x, yHaut, yBas);
                else
                    spans_.emplace_back(x, yHaut, 1, yBas - yHaut + 1);
            },
            [this](int x1, int y1, int x2, int y2) { Segment(x1, y1, x2, y2); }, epaisseur > 2);
        // The runs cut in TraceCourbes are used when worthwhile; otherwise the ordinates are
        // computed and every sample is traced by column.
        if (reduction_.rentable()) {
            reduction_.trace(c.vecteurAff.data(), a, b, colonnes);
        } else {
            pixelsDe(c.vecteurAff.data(), py, n, a, b);
            colonnes.trace(px, py, n);
        }
        if (epaisseur > 1)
            epaisses_.fin(spans_);
        if (!remplissage_.direct(p, p.pen().color())) {
            // Through the painter: what waits goes first, and the kept page notes the zone.
            avantPeintre();
            QRect zone;
            for (const QRect &r : spans_)
                zone |= r;
            marquePeint(zone);
        }
        remplissage_.remplit(p, spans_, p.pen().color());
        return;
    }
    pixelsDe(c.vecteurAff.data(), py, n, a, b);
    polyligne_.debut();
    for (int i = 0; i < n; ++i) {
        if (px[i] == -1 || py[i] == -1)
            polyligne_.rupture();
        else
            polyligne_.ajoute(px[i], py[i]);
    }
    polyligne_.fin();
}

void Tgraphe::traceSymboles(const Tcourbe &c, int taille)
{
    const int n = nombreAff();
    const int *px = pixelsX_.data();
    int *py = pixelsY_.data();
    pixelsDe(c.vecteurAff.data(), py, n, c.a * ratio_, c.b * ratio_);
    // A symbol drawn again on itself changes nothing: each pixel of the window gets one.
    const int gauche = int(std::lround(LimiteFenetre.Left * ratio_));
    const int haut = int(std::lround(LimiteFenetre.Top * ratio_));
    const int largeur = std::max(int(std::lround(LimiteFenetre.largeur() * ratio_)), 0);
    const int hauteur = std::max(int(std::lround(LimiteFenetre.hauteur() * ratio_)), 0);
    avantPeintre();
    // The flags cover the window in physical pixels and are cleared for each curve; 800 × 400
    // gives 320000. A symbol outside the window, or drawn without reduction, is never skipped.
    symboleTrace_.assign(size_t(largeur) * size_t(hauteur), false);
    Canvas->setBrush(ColorGr(c.couleur));
    for (int i = 0; i < n; ++i) {
        const int xi = px[i];
        const int yi = py[i];
        if (xi == -1 || yi == -1)
            continue;
        const int u = xi - gauche;
        const int v = yi - haut;
        if (reductionColonnes && u >= 0 && u < largeur && v >= 0 && v < hauteur) {
            const size_t k = size_t(v) * size_t(largeur) + size_t(u);
            if (symboleTrace_[k])
                continue;
            symboleTrace_[k] = true;
        }
        if (taille > 0) {
            TraceMotifs(xi, yi, c.Motif, taille);
        } else {
            Canvas->drawPoint(xi, yi);
            // A single pixel is drawn straight by the painter, so its zone is noted here.
            marquePeint(QRectF(xi, yi, 1, 1));
        }
    }
    Canvas->setBrush(Qt::NoBrush);
}

void Tgraphe::traceCardiaque(const Tcourbe &c)
{
    const Tcourbe &x = abscisse();
    // Marks run from 0 to 20 on the curve's scale; when either end is off scale (-1), none is
    // drawn.
    const int bas = c.XWindow(0);
    const int haut = c.XWindow(20);
    if (bas == -1 || haut == -1)
        return;
    penOu(0xFFFF0000, Qt::SolidLine);
    const int n = nombreAff();
    for (int k = 0; k < n; ++k) {
        const int px = x.XWindow((*vecteurCardiaque)[k]);
        if (px != -1)
            Segment(px, bas, px, haut);
    }
    penOu(c.couleur, Qt::SolidLine);
}
