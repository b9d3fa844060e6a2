#include "graph/Dessin.h"

#include "graph/Graphe.h"
#include "model/Numerique.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Control characters have no glyph, and an SVG file may not hold them.
QString SansControles(const QString &ligne)
{
    QString propre = ligne;
    propre.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return propre;
}

} // namespace

const Tcourbe &CourbeDe(const TdonneesGraphe &graphe, const Tdessin &dessin)
{
    return graphe.voie(std::clamp(dessin.NumVoie, 0, NombreVoiesGraphe - 1));
}

Tdessin::Tdessin() : pen(QColor(Qt::blue))
{
}

void Tdessin::placePoint1(TdonneesGraphe &graphe, int x, int y)
{
    x1i = x;
    y1i = y;
    x1 = graphe.abscisse().XMonde(x);
    y1 = CourbeDe(graphe, *this).XMonde(y);
}

void Tdessin::placePoint2(TdonneesGraphe &graphe, int x, int y)
{
    x2i = x;
    y2i = y;
    x2 = graphe.abscisse().XMonde(x);
    y2 = CourbeDe(graphe, *this).XMonde(y);
}

void Tdessin::Point1SurPoint2()
{
    x1 = x2;
    y1 = y2;
    x1i = x2i;
    y1i = y2i;
}

void Tdessin::Point2SurPoint1()
{
    x2 = x1;
    y2 = y1;
    x2i = x1i;
    y2i = y1i;
}

void Tdessin::AffectePosition(TdonneesGraphe &graphe, int x, int y, bool Shift, TselectDessin PosDessin)
{
    // A line whose ends meet could never be taken by one end again.
    if (!isTexte && std::abs(x1i - x2i) + std::abs(y1i - y2i) < 3)
        placePoint2(graphe, x1i + 2, y1i + 2);
    const bool contrainte = Shift && !isTexte;
    const auto aligne = [&](int xAutre, int yAutre) {
        if (std::abs(y - yAutre) < std::abs(x - xAutre))
            y = yAutre;
        else
            x = xAutre;
    };
    switch (PosDessin) {
    case sdCadre:
    case sdPoint2:
        if (contrainte && PosDessin == sdPoint2)
            aligne(x1i, y1i);
        placePoint2(graphe, x, y);
        break;
    case sdPoint1:
        if (contrainte)
            aligne(x2i, y2i);
        placePoint1(graphe, x, y);
        break;
    case sdCentre: {
        const int dx = x - (x1i + x2i) / 2;
        const int dy = y - (y1i + y2i) / 2;
        placePoint1(graphe, x1i + dx, y1i + dy);
        placePoint2(graphe, x2i + dx, y2i + dy);
        break;
    }
    case sdNone:
        break;
    }
}

void Tdessin::Draw(Tgraphe &graphe)
{
    if (!graphe.Canvas)
        return;
    graphe.Canvas->save();
    if (isTexte)
        traceTexte(graphe);
    else
        traceLigne(graphe);
    graphe.Canvas->restore();
}

void Tdessin::traceLigne(Tgraphe &graphe)
{
    const Tcourbe &x = graphe.abscisse();
    const Tcourbe &y = CourbeDe(graphe, *this);
    x1i = x.XWindow(x1);
    y1i = y.XWindow(y1);
    x2i = x.XWindow(x2);
    y2i = y.XWindow(y2);
    // An end at a missing or undefined value has no place on the graph.
    if (x1i == -1 || y1i == -1 || x2i == -1 || y2i == -1)
        return;
    QPen trait = pen;
    trait.setColor(graphe.ColorGr(pen.color().rgb()));
    trait.setWidth(graphe.impressionEnCours ? 3 : 1);
    graphe.Canvas->setPen(trait);
    graphe.Segment(x1i, y1i, x2i, y2i);
}

void Tdessin::traceTexte(Tgraphe &graphe)
{
    QPainter &p = *graphe.Canvas;
    const Tcourbe &x = graphe.abscisse();
    const Tcourbe &courbe = CourbeDe(graphe, *this);
    const Trectangle &lc = graphe.LimiteCourbe;
    const Trectangle &lf = graphe.LimiteFenetre;

    x2i = x.XWindow(x2);
    y2i = courbe.XWindow(y2);
    if (x2i > lc.Right)
        x2i = (4 * lc.Right + lc.Left) / 5;
    if (x2i < lc.Left)
        x2i = (4 * lc.Left + lc.Right) / 5;
    if (y2i > lc.Bottom)
        y2i = (4 * lc.Bottom + lc.Top) / 5;
    if (y2i < lf.Top)
        y2i = (4 * lf.Top + lf.Bottom) / 5;

    const int P = Arrondi(hauteur / 100.0 * (lf.largeur() + lf.hauteur()) / 2);
    graphe.SetHauteurFonte(P);
    if (isIdentification) {
        pen.setColor(QColor::fromRgb(courbe.couleur));
        Texte = QStringList{courbe.nom + QLatin1Char('=') + courbe.SignifEtComment()};
    }
    Texte.removeIf([](const QString &ligne) { return ligne.isEmpty(); });
    QStringList affichees;
    for (const QString &ligne : std::as_const(Texte))
        affichees << SansControles(ligne);

    const QFontMetrics fm = p.fontMetrics();
    const int h = fm.height();
    struct Ligne {
        int gauche, haut;
    };
    std::vector<Ligne> lignes;
    cadre = {x2i, y2i, x2i, y2i};
    for (int m = 0; m < affichees.size(); ++m) {
        const int w = fm.horizontalAdvance(affichees[m]);
        const int t = std::max({x2i - w / 2, lc.Left, lf.Left + 2 * P});
        const int haut = y2i + m * h;
        cadre.Left = std::min(cadre.Left, t - 3);
        cadre.Right = std::max(cadre.Right, t + w + 3);
        cadre.Bottom = haut + h;
        lignes.push_back({t, haut});
    }

    const QColor couleur = graphe.ColorGr(pen.color().rgb());
    QPen trait = pen;
    trait.setColor(couleur);
    p.setPen(trait);
    if (isIdentification && graphe.traceMotif) {
        p.setBrush(couleur);
        graphe.TraceMotifs(cadre.Left - P, (cadre.Top + cadre.Bottom) / 2, courbe.Motif, P / 2);
    }
    // A black-and-white printer gets no coloured background.
    const QColor fond = isOpaque && !graphe.monochrome ? couleurFond : QColor(Qt::white);
    if (avecCadre) {
        p.setBrush(fond);
        p.drawRect(QRect(cadre.Left, cadre.Top, cadre.largeur(), cadre.hauteur()));
        graphe.marquePeint(QRectF(cadre.Left, cadre.Top, cadre.largeur(), cadre.hauteur()));
    }
    if (isOpaque) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(fond);
    }
    p.setPen(couleur);
    for (int m = 0; m < affichees.size(); ++m) {
        const QPoint base(lignes[m].gauche, lignes[m].haut + fm.ascent());
        p.drawText(base, affichees[m]);
        // The glyphs, and the line's box that an opaque background fills.
        graphe.marquePeint(QRectF(fm.boundingRect(affichees[m]).translated(base))
                               .united(QRectF(lignes[m].gauche, lignes[m].haut, fm.horizontalAdvance(affichees[m]), h)));
    }
}

void TlisteDessin::Add(std::unique_ptr<Tdessin> dessin)
{
    if (dessin)
        dessins_.push_back(std::move(dessin));
}

Tdessin *TlisteDessin::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return dessins_[index].get();
}

int TlisteDessin::IndexOf(const Tdessin *dessin) const
{
    for (int i = 0; i < Count(); ++i)
        if (dessins_[i].get() == dessin)
            return i;
    return -1;
}

void TlisteDessin::Put(int index, std::unique_ptr<Tdessin> dessin)
{
    if (index >= 0 && index < Count() && dessin)
        dessins_[index] = std::move(dessin);
}

void TlisteDessin::Remove(Tdessin *dessin)
{
    dessins_.erase(std::remove_if(dessins_.begin(), dessins_.end(),
                                  [dessin](const auto &d) { return d.get() == dessin; }),
                   dessins_.end());
}

void TlisteDessin::Clear()
{
    dessins_.clear();
}

void TlisteDessin::SupprimeTextesVides()
{
    dessins_.erase(std::remove_if(dessins_.begin(), dessins_.end(),
                                  [](const auto &d) {
                                      return d->isTexte && !d->isIdentification
                                          && std::all_of(d->Texte.begin(), d->Texte.end(),
                                                         [](const QString &l) { return l.isEmpty(); });
                                  }),
                   dessins_.end());
}

void TlisteDessin::Draw(Tgraphe &graphe)
{
    for (const auto &d : dessins_)
        d->Draw(graphe);
}
