#include "graph/Dessin.h"

#include "graph/Graphe.h"
#include "model/Numerique.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

Tdessin::Tdessin() : pen(QColor(Qt::blue))
{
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
    const Tcourbe &y = graphe.voie(std::clamp(NumVoie, 0, NombreVoiesGraphe - 1));
    x1i = x.XWindow(x1);
    y1i = y.XWindow(y1);
    x2i = x.XWindow(x2);
    y2i = y.XWindow(y2);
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
    const Tcourbe &courbe = graphe.voie(std::clamp(NumVoie, 0, NombreVoiesGraphe - 1));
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

    const QFontMetrics fm = p.fontMetrics();
    const int h = fm.height();
    struct Ligne {
        int gauche, haut;
    };
    std::vector<Ligne> lignes;
    cadre = {x2i, y2i, x2i, y2i};
    for (int m = 0; m < Texte.size(); ++m) {
        const int w = fm.horizontalAdvance(Texte[m]);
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
    if (avecCadre) {
        p.setBrush(isOpaque ? couleurFond : QColor(Qt::white));
        p.drawRect(QRect(cadre.Left, cadre.Top, cadre.largeur(), cadre.hauteur()));
    }
    if (isOpaque) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(couleurFond);
    }
    p.setPen(couleur);
    for (int m = 0; m < Texte.size(); ++m)
        p.drawText(lignes[m].gauche, lignes[m].haut + fm.ascent(), Texte[m]);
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
