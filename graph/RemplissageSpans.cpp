#include "graph/RemplissageSpans.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cstring>

bool TremplissageSpans::direct(const QPainter &p, const QColor &couleur)
{
    QPaintDevice *device = p.device();
    const QImage *image = device && device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    return image && !p.hasClipping() && p.combinedTransform().isIdentity() && p.opacity() == 1.0
        && p.compositionMode() == QPainter::CompositionMode_SourceOver && couleur.alpha() == 255
        && (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32
            || image->format() == QImage::Format_ARGB32_Premultiplied);
}

bool TremplissageSpans::remplit(QPainter &p, const std::vector<QRect> &spans, const QColor &couleur)
{
    if (!direct(p, couleur)) {
        vide();
        const QPen pen = p.pen();
        const QBrush brosse = p.brush();
        p.setPen(Qt::NoPen);
        p.setBrush(couleur);
        p.drawRects(spans.data(), static_cast<int>(spans.size()));
        p.setBrush(brosse);
        p.setPen(pen);
        return false;
    }
    auto *image = static_cast<QImage *>(p.device());
    if (image != image_)
        vide();
    image_ = image;
    const int largeur = image->width();
    const int hauteur = image->height();
    const quint32 valeur = couleur.rgba();
    for (const QRect &r : spans) {
        const Morceau m{std::max(r.left(), 0), std::min(r.right(), largeur - 1), std::max(r.top(), 0),
                        std::min(r.bottom(), hauteur - 1), valeur, false};
        if (m.gauche <= m.droite && m.haut <= m.bas)
            enAttente_.push_back(m);
    }
    return true;
}

void TremplissageSpans::garde(QImage &image, const std::vector<TmorceauSpan> &morceaux)
{
    if (&image != image_)
        vide();
    image_ = &image;
    enAttente_.insert(enAttente_.end(), morceaux.begin(), morceaux.end());
}

void TremplissageSpans::vide()
{
    if (image_ && (fondEnAttente_ || !enAttente_.empty()))
        ecrit();
    enAttente_.clear();
    image_ = nullptr;
    fondEnAttente_ = false;
}

std::vector<TmorceauSpan> TremplissageSpans::retire()
{
    std::vector<TmorceauSpan> morceaux;
    morceaux.swap(enAttente_);
    image_ = nullptr;
    fondEnAttente_ = false;
    return morceaux;
}

void TremplissageSpans::ecritMorceaux(QImage &image, std::vector<TmorceauSpan> &morceaux, const QImage *source)
{
    vide();
    enAttente_.swap(morceaux);
    image_ = &image;
    source_ = source;
    vide();
    source_ = nullptr;
    // Both lists keep their room for the next time.
    enAttente_.swap(morceaux);
    // `recouvre` is for a page's own spans, not for these.
    ecrite_ = nullptr;
}

void TremplissageSpans::fond(QImage &image, quint32 valeur)
{
    if (&image != image_)
        vide();
    image_ = &image;
    fond_ = valeur;
    fondEnAttente_ = true;
}

namespace {

// A block of 32 rows by 16 columns is 32 cache lines: written block after block, each line
// comes into the cache once.
constexpr int hauteurBloc = 32;
constexpr int largeurBloc = 16;

} // namespace

void TremplissageSpans::ecritMorceau(const Morceau &m, uchar *bits, qsizetype pas) const
{
    // Kept in registers: a store through the image could otherwise be taken for a write to m.
    const int lignes = m.bas - m.haut + 1;
    if (m.copie && m.gauche == m.droite) {
        const uchar *depuis = source_->constBits() + m.haut * pas + qsizetype(m.gauche) * 4;
        uchar *ligne = bits + m.haut * pas + qsizetype(m.gauche) * 4;
        for (int k = 0; k < lignes; ++k, ligne += pas, depuis += pas)
            *reinterpret_cast<quint32 *>(ligne) = *reinterpret_cast<const quint32 *>(depuis);
        return;
    }
    if (m.copie) {
        const uchar *depuis = source_->constBits();
        const qsizetype octets = qsizetype(m.droite - m.gauche + 1) * 4;
        for (int y = m.haut; y <= m.bas; ++y) {
            const qsizetype debut = y * pas + qsizetype(m.gauche) * 4;
            std::memcpy(bits + debut, depuis + debut, size_t(octets));
        }
        return;
    }
    const quint32 valeur = m.valeur;
    for (int x = m.gauche; x <= m.droite; ++x) {
        uchar *ligne = bits + m.haut * pas + qsizetype(x) * 4;
        for (int k = 0; k < lignes; ++k, ligne += pas)
            *reinterpret_cast<quint32 *>(ligne) = valeur;
    }
}

void TremplissageSpans::ecrit()
{
    QImage &image = *image_;
    if (image.width() <= 0 || image.height() <= 0)
        return;
    const qsizetype pas = image.bytesPerLine();
    uchar *bits = image.bits();
    const int colonnes = (image.width() + largeurBloc - 1) / largeurBloc;
    const int bandes = (image.height() + hauteurBloc - 1) / hauteurBloc;
    const int blocs = bandes * colonnes;
    const auto bloc = [colonnes](int rangee, int x) { return rangee * colonnes + x / largeurBloc; };
    debuts_.assign(size_t(blocs) + 1, 0);
    largeurMax_ = 0;
    for (const Morceau &m : enAttente_) {
        largeurMax_ = std::max(largeurMax_, m.droite - m.gauche + 1);
        for (int k = m.haut / hauteurBloc; k <= m.bas / hauteurBloc; ++k)
            ++debuts_[size_t(bloc(k, m.gauche)) + 1];
    }
    for (int b = 0; b < blocs; ++b)
        debuts_[size_t(b) + 1] += debuts_[size_t(b)];
    // In the order they came within each block: a later curve stays over an earlier one.
    morceaux_.resize(size_t(debuts_[size_t(blocs)]));
    for (const Morceau &m : enAttente_)
        for (int k = m.haut / hauteurBloc; k <= m.bas / hauteurBloc; ++k)
            morceaux_[size_t(debuts_[size_t(bloc(k, m.gauche))]++)] = {
                m.gauche, m.droite, std::max(m.haut, k * hauteurBloc), std::min(m.bas, k * hauteurBloc + hauteurBloc - 1),
                m.valeur, m.copie};
    // Now debuts_[b] is where block b ends.
    colonnesBlocs_ = colonnes;
    ecrite_ = &image;
    size_t i = 0;
    for (int k = 0; k < bandes; ++k) {
        if (fondEnAttente_) {
            const int fin = std::min(image.height(), (k + 1) * hauteurBloc);
            for (int y = k * hauteurBloc; y < fin; ++y)
                std::fill_n(reinterpret_cast<quint32 *>(bits + y * pas), image.width(), fond_);
        }
        for (const size_t finBande = size_t(debuts_[size_t((k + 1) * colonnes - 1)]); i < finBande; ++i)
            ecritMorceau(morceaux_[i], bits, pas);
    }
    fondEnAttente_ = false;
}

void TremplissageSpans::recouvre(const QRect &zone)
{
    if (!ecrite_ || morceaux_.empty())
        return;
    QImage &image = *ecrite_;
    const QRect r = zone.intersected(image.rect());
    if (r.isEmpty())
        return;
    const qsizetype pas = image.bytesPerLine();
    uchar *bits = image.bits();
    // In the writing's own order, so that where pieces overlap the same one ends on top; a
    // piece belongs to the block of its left column and may reach into the next ones.
    const int premiere = std::max(r.left() - largeurMax_ + 1, 0) / largeurBloc;
    const int derniere = std::min(r.right() / largeurBloc, colonnesBlocs_ - 1);
    for (int k = r.top() / hauteurBloc; k <= r.bottom() / hauteurBloc; ++k)
        for (int c = premiere; c <= derniere; ++c) {
            const int b = k * colonnesBlocs_ + c;
            for (int i = b == 0 ? 0 : debuts_[size_t(b) - 1]; i < debuts_[size_t(b)]; ++i) {
                const Morceau &m = morceaux_[size_t(i)];
                const Morceau dedans{std::max(m.gauche, r.left()), std::min(m.droite, r.right()),
                                     std::max(m.haut, r.top()), std::min(m.bas, r.bottom()), m.valeur, m.copie};
                if (dedans.gauche <= dedans.droite && dedans.haut <= dedans.bas)
                    ecritMorceau(dedans, bits, pas);
            }
        }
}
