#include "graph/RemplissageSpans.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

void TremplissageSpans::ecrit(QImage &image, const std::vector<QRect> &spans, quint32 valeur)
{
    constexpr int hauteurBande = 32;
    const int largeur = image.width();
    const int hauteur = image.height();
    const qsizetype pas = image.bytesPerLine();
    uchar *bits = image.bits();
    const int bandes = (hauteur + hauteurBande - 1) / hauteurBande;
    debuts_.assign(size_t(bandes) + 1, 0);
    const auto visible = [&](const QRect &r) {
        return Morceau{std::max(r.left(), 0), std::min(r.right(), largeur - 1), std::max(r.top(), 0),
                       std::min(r.bottom(), hauteur - 1)};
    };
    for (const QRect &r : spans) {
        const Morceau m = visible(r);
        if (m.gauche <= m.droite && m.haut <= m.bas)
            for (int k = m.haut / hauteurBande; k <= m.bas / hauteurBande; ++k)
                ++debuts_[size_t(k) + 1];
    }
    for (int k = 0; k < bandes; ++k)
        debuts_[size_t(k) + 1] += debuts_[size_t(k)];
    morceaux_.resize(size_t(debuts_[size_t(bandes)]));
    for (const QRect &r : spans) {
        const Morceau m = visible(r);
        if (m.gauche > m.droite || m.haut > m.bas)
            continue;
        for (int k = m.haut / hauteurBande; k <= m.bas / hauteurBande; ++k)
            morceaux_[size_t(debuts_[size_t(k)]++)] = {m.gauche, m.droite, std::max(m.haut, k * hauteurBande),
                                                      std::min(m.bas, k * hauteurBande + hauteurBande - 1)};
    }
    for (const Morceau &m : morceaux_)
        for (int x = m.gauche; x <= m.droite; ++x) {
            uchar *ligne = bits + m.haut * pas + qsizetype(x) * 4;
            for (int y = m.haut; y <= m.bas; ++y, ligne += pas)
                *reinterpret_cast<quint32 *>(ligne) = valeur;
        }
}

void TremplissageSpans::remplit(QPainter &p, const std::vector<QRect> &spans, const QColor &couleur)
{
    QPaintDevice *device = p.device();
    QImage *image = device && device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    const bool direct = image && !p.hasClipping()
        && p.combinedTransform().isIdentity() && p.opacity() == 1.0
        && p.compositionMode() == QPainter::CompositionMode_SourceOver && couleur.alpha() == 255
        && (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32
            || image->format() == QImage::Format_ARGB32_Premultiplied);
    if (!direct) {
        const QPen pen = p.pen();
        const QBrush brosse = p.brush();
        p.setPen(Qt::NoPen);
        p.setBrush(couleur);
        p.drawRects(spans.data(), static_cast<int>(spans.size()));
        p.setBrush(brosse);
        p.setPen(pen);
        return;
    }
    ecrit(*image, spans, couleur.rgba());
}

