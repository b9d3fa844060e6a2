// What the mouse needs to edit the annotations: the hit test and the rubber bands.
#include "graph/Graphe.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int Manhattan(int x1, int y1, int x2, int y2)
{
    return std::abs(x1 - x2) + std::abs(y1 - y2);
}

// The part of a line near (x, y): an end or the middle within a third of its length of the
// pointer, the line itself within 8 pixels.
TselectDessin PartieDeLigne(const Tdessin &d, int x, int y)
{
    // Far ends are held a million pixels away: the products need 64 bits.
    const qint64 dx = qint64(d.x2i) - d.x1i;
    const qint64 dy = qint64(d.y1i) - d.y2i;
    const qint64 L = std::llround(std::sqrt(double(dx * dx + dy * dy)));
    // A line reduced to a point is taken whole, or it could never be taken again.
    if (L == 0)
        return Manhattan(x, y, d.x1i, d.y1i) < 8 ? sdCentre : sdNone;
    const qint64 distance = std::llabs(dy * x + dx * y + qint64(d.y2i) * d.x1i - qint64(d.y1i) * d.x2i) / L;
    if (distance >= 8)
        return sdNone;
    const qint64 T = L / 3;
    TselectDessin partie = sdNone;
    if (Manhattan(x, y, d.x1i, d.y1i) <= T)
        partie = sdPoint1;
    if (Manhattan(x, y, d.x2i, d.y2i) <= T)
        partie = sdPoint2;
    if (Manhattan(x, y, (d.x1i + d.x2i) / 2, (d.y1i + d.y2i) / 2) <= T)
        partie = sdCentre;
    return partie;
}

} // namespace

void Tgraphe::GetDessin(int x, int y, Tdessin *&Adessin, TselectDessin &posDessin) const
{
    for (int i = 0; i < Dessins.Count(); ++i) {
        Tdessin *d = Dessins.Get(i);
        TselectDessin partie = sdNone;
        if (d->isTexte) {
            const Trectangle &c = d->cadre;
            if (x >= c.Left && x <= c.Right && y >= c.Top && y <= c.Bottom)
                partie = sdCadre;
        } else {
            partie = PartieDeLigne(*d, x, y);
        }
        if (partie != sdNone) {
            Adessin = d;
            posDessin = partie;
            return;
        }
    }
    Adessin = nullptr;
    posDessin = sdNone;
}

void Tgraphe::RectangleGr(const Trectangle &Arect)
{
    if (!Canvas)
        return;
    Canvas->save();
    // A black pen in not-XOR inverts what it covers, on any background.
    Canvas->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    Canvas->setPen(QPen(Qt::black, 1, Qt::DashLine));
    Canvas->setBrush(Qt::NoBrush);
    Canvas->drawRect(QRect(Arect.Left, Arect.Top, Arect.largeur(), Arect.hauteur()));
    // Its four sides: the inside is not drawn.
    marquePeint(QRectF(QPointF(Arect.Left, Arect.Top), QPointF(Arect.Right, Arect.Top)));
    marquePeint(QRectF(QPointF(Arect.Left, Arect.Bottom), QPointF(Arect.Right, Arect.Bottom)));
    marquePeint(QRectF(QPointF(Arect.Left, Arect.Top), QPointF(Arect.Left, Arect.Bottom)));
    marquePeint(QRectF(QPointF(Arect.Right, Arect.Top), QPointF(Arect.Right, Arect.Bottom)));
    Canvas->restore();
}

void Tgraphe::LineGr(const Trectangle &Arect)
{
    if (!Canvas)
        return;
    Canvas->save();
    Canvas->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    Canvas->setPen(QPen(Qt::black, 1));
    Canvas->drawLine(Arect.Left, Arect.Top, Arect.Right, Arect.Bottom);
    marquePeint(QRectF(QPointF(Arect.Left, Arect.Top), QPointF(Arect.Right, Arect.Bottom)).normalized());
    Canvas->restore();
}

void Tgraphe::AffecteCentreRect(int x, int y, Trectangle &r) const
{
    const int w = r.largeur();
    const int h = r.hauteur();
    r.Left = std::max(std::min(LimiteFenetre.Right, x + w / 2) - w, LimiteFenetre.Left);
    r.Top = std::max(std::min(LimiteFenetre.Bottom, y + h / 2) - h, LimiteFenetre.Top);
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
}
