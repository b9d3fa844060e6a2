/*
 * Keeps a copy of a page's background and the curve pieces last written on it, so that the next
 * drawing can rewrite only what changed. TjournalAxes records the painter's state and each axis
 * segment and text, so that two journals compare equal when they would draw the same background;
 * reprend checks that and the image's identity. etablit copies the background and empties the
 * column lists; ajoute and touche record what was written over the page between drawings, and
 * oublie drops it all when that grows too large. ecrit then restores the changed columns and zones
 * from the kept background and writes the new pieces.
 */
#include "graph/PageGardee.h"

#include <QPaintDevice>

#include <algorithm>
#include <cstring>

namespace {

// Beyond these the zones cost more than drawing the page whole.
constexpr int zonesMax = 4096;
// That is 1 048 576 spans gathered by ajoute before the page is dropped.
constexpr size_t ajoutsMax = 1 << 20;
// The changes written as such while they are less than this fraction of the page's pixels.
constexpr int partEcriteMax = 6;

} // namespace

void TjournalAxes::debut(const QPainter &p, QRgb fond)
{
    transform_ = p.combinedTransform();
    indications_ = p.renderHints();
    opacite_ = p.opacity();
    modeFond_ = p.backgroundMode();
    // Without a device the dpi is noted as 0 on both axes.
    dpiX_ = p.device() ? p.device()->logicalDpiX() : 0;
    dpiY_ = p.device() ? p.device()->logicalDpiY() : 0;
    fond_ = fond;
    traits_.clear();
}

void TjournalAxes::segment(const QPainter &p, int x1, int y1, int x2, int y2)
{
    // Segments carry a default font and an empty text, so they compare only on coordinates, pen
    // and composition mode.
    traits_.push_back({x1, y1, x2, y2, p.pen(), p.compositionMode(), QFont(), QString()});
}

void TjournalAxes::texte(const QPainter &p, int x, int y, const QString &s)
{
    traits_.push_back({x, y, 0, 0, p.pen(), p.compositionMode(), p.font(), s});
}

bool TjournalAxes::Trait::operator==(const Trait &autre) const
{
    return x1 == autre.x1 && y1 == autre.y1 && x2 == autre.x2 && y2 == autre.y2 && mode == autre.mode
        && pen == autre.pen && texte == autre.texte && fonte == autre.fonte;
}

bool TjournalAxes::operator==(const TjournalAxes &autre) const
{
    return transform_ == autre.transform_ && indications_ == autre.indications_ && opacite_ == autre.opacite_
        && modeFond_ == autre.modeFond_ && dpiX_ == autre.dpiX_ && dpiY_ == autre.dpiY_ && fond_ == autre.fond_
        && traits_ == autre.traits_;
}

bool TpageGardee::memeImage(const QImage &image) const
{
    // The same object, the same pixel buffer and the same layout: an image given a new buffer at
    // another address fails here.
    return &image == image_ && image.constBits() == bits_ && image.size() == taille_
        && image.bytesPerLine() == pas_ && image.format() == format_ && image.devicePixelRatio() == ratio_;
}

bool TpageGardee::reprend(const QImage &image, const TjournalAxes &axes) const
{
    return valide_ && memeImage(image) && axes == axes_;
}

void TpageGardee::etablit(const QImage &image, TjournalAxes &&axes)
{
    // The background is reallocated only when the size, format or stride differ, so successive
    // etablit calls at one size write into the same pixels.
    if (fond_.size() != image.size() || fond_.format() != image.format()
        || fond_.bytesPerLine() != image.bytesPerLine())
        fond_ = QImage(image.size(), image.format());
    // The memcpy below copies the image as one block, which places rows correctly only when both
    // images have the same stride.
    if (fond_.bytesPerLine() != image.bytesPerLine()) {
        // An image over rows laid out by someone else: nothing kept.
        oublie();
        return;
    }
    // Into the same pixels each time: a new image of this size would be brought in page by page.
    std::memcpy(fond_.bits(), image.constBits(), size_t(image.sizeInBytes()));
    image_ = &image;
    bits_ = image.constBits();
    taille_ = image.size();
    pas_ = image.bytesPerLine();
    format_ = image.format();
    ratio_ = image.devicePixelRatio();
    axes_ = std::move(axes);
    // One start per column plus the end: for a width of 3, debuts is {0,0,0,0}, every column
    // empty.
    courbes_.debuts.assign(size_t(taille_.width()) + 1, 0);
    courbes_.pieces.clear();
    ajouts_.clear();
    touchees_.clear();
    aireTouchee_ = 0;
    valide_ = true;
}

void TpageGardee::oublie()
{
    valide_ = false;
    ajouts_.clear();
    touchees_.clear();
    aireTouchee_ = 0;
}

void TpageGardee::ajoute(const std::vector<TmorceauSpan> &morceaux)
{
    if (!valide_)
        return;
    ajouts_.insert(ajouts_.end(), morceaux.begin(), morceaux.end());
    if (ajouts_.size() > ajoutsMax)
        oublie();
}

void TpageGardee::touche(const QRect &zone)
{
    if (!valide_)
        return;
    // Zones are clipped to the page; a zone wholly outside it adds nothing.
    const QRect r = zone.intersected(QRect(QPoint(0, 0), taille_));
    if (r.isEmpty())
        return;
    touchees_.push_back(r);
    aireTouchee_ += qint64(r.width()) * r.height();
    // Past 4096 zones, or more than half the page's area in all (on 1000×800, over 400 000 pixels,
    // overlaps counted twice), the page is dropped and the next drawing goes whole.
    if (int(touchees_.size()) > zonesMax || aireTouchee_ > qint64(taille_.width()) * taille_.height() / 2)
        oublie();
}

// A counting sort: first each column's size, then prefix sums turn the sizes into starts, then
// pieces are placed by advancing each start, and a shift by one restores the starts. Width 2, base
// sizes {1,0}, one span over x 0..1: sizes {2,1}, starts {0,2,3}, {2,3,3} after placing, {0,2,3}
// after the shift.
void TpageGardee::enColonnes(const Colonnes &base, const std::vector<TmorceauSpan> &ajouts, Colonnes &sortie) const
{
    const int largeur = taille_.width();
    std::vector<int> &debuts = sortie.debuts;
    debuts.assign(size_t(largeur) + 1, 0);
    for (int x = 0; x < largeur; ++x)
        debuts[size_t(x) + 1] = base.debuts[size_t(x) + 1] - base.debuts[size_t(x)];
    for (const TmorceauSpan &m : ajouts)
        for (int x = m.gauche; x <= m.droite; ++x)
            ++debuts[size_t(x) + 1];
    for (int x = 0; x < largeur; ++x)
        debuts[size_t(x) + 1] += debuts[size_t(x)];
    sortie.pieces.resize(size_t(debuts[size_t(largeur)]));
    // Filled from each column's start, which debuts[x] follows; moved back after.
    for (int x = 0; x < largeur; ++x)
        for (int i = base.debuts[size_t(x)]; i < base.debuts[size_t(x) + 1]; ++i)
            sortie.pieces[size_t(debuts[size_t(x)]++)] = base.pieces[size_t(i)];
    for (const TmorceauSpan &m : ajouts)
        for (int x = m.gauche; x <= m.droite; ++x)
            sortie.pieces[size_t(debuts[size_t(x)]++)] = {m.haut, m.bas, m.valeur};
    for (int x = largeur; x > 0; --x)
        debuts[size_t(x)] = debuts[size_t(x) - 1];
    debuts[0] = 0;
}

bool TpageGardee::ecrit(QImage &image, const std::vector<TmorceauSpan> &nouveaux, TremplissageSpans &ecrivain)
{
    // Spans added outside a drawing are folded into the kept columns first, after the pieces
    // already there, so that the comparison sees what the page shows.
    if (!ajouts_.empty()) {
        enColonnes(courbes_, ajouts_, nouvelles_);
        std::swap(courbes_, nouvelles_);
        ajouts_.clear();
    }
    // With every column of vide_ empty, nouvelles_ holds just the new pieces, column by column in
    // drawing order.
    vide_.debuts.assign(size_t(taille_.width()) + 1, 0);
    enColonnes(vide_, nouveaux, nouvelles_);
    const Colonnes &avant = courbes_;
    const Colonnes &apres = nouvelles_;
    const auto pieces = [](const Colonnes &c, int x) {
        return std::make_pair(c.pieces.begin() + c.debuts[size_t(x)], c.pieces.begin() + c.debuts[size_t(x) + 1]);
    };
    // A changed column goes back to the background, then takes its new pieces: all the
    // background's pieces come first, so that within each of the writer's blocks they are
    // written under the new ones.
    std::vector<TmorceauSpan> &e = ecritures_;
    std::vector<int> &changees = changees_;
    e.clear();
    changees.clear();
    for (int x = 0; x < taille_.width(); ++x) {
        const auto [debutAvant, finAvant] = pieces(avant, x);
        const auto [debutApres, finApres] = pieces(apres, x);
        // Compared piece by piece, order included: the same pieces in another order count as a
        // change.
        if (std::equal(debutAvant, finAvant, debutApres, finApres))
            continue;
        changees.push_back(x);
        // Only the old pixels the new pieces do not cover go back to the background.
        couvert_.clear();
        for (auto p = debutApres; p != finApres; ++p)
            couvert_.push_back({p->haut, p->bas, 0});
        // Sorted by top, so that the sweep below can stop at the first cover below the old piece.
        std::sort(couvert_.begin(), couvert_.end(), [](const Piece &a, const Piece &b) { return a.haut < b.haut; });
        // Old piece 10..40, covers 15..20 and 30..35: the background comes back on 10..14, 21..29
        // and 36..40.
        for (auto p = debutAvant; p != finAvant; ++p) {
            int haut = p->haut;
            for (const Piece &c : couvert_) {
                if (c.bas < haut)
                    continue;
                if (c.haut > p->bas)
                    break;
                if (c.haut > haut)
                    e.push_back({x, x, haut, c.haut - 1, 0, true});
                // Taking the maximum keeps haut from moving back when covers overlap.
                haut = std::max(haut, c.bas + 1);
            }
            if (haut <= p->bas)
                e.push_back({x, x, haut, p->bas, 0, true});
        }
    }
    // Touched zones come back whole from the background, in the same background-first block.
    for (const QRect &z : touchees_)
        e.push_back({z.left(), z.right(), z.top(), z.bottom(), 0, true});
    for (const int x : changees) {
        const auto [debut, fin] = pieces(apres, x);
        for (auto p = debut; p != fin; ++p)
            e.push_back({x, x, p->haut, p->bas, p->valeur, false});
    }
    // Restoring a zone erased the new pieces inside it, so every piece of each of its columns is
    // written again, clipped to the zone.
    for (const QRect &z : touchees_)
        for (int x = z.left(); x <= z.right(); ++x) {
            const auto [debut, fin] = pieces(apres, x);
            for (auto p = debut; p != fin; ++p)
                if (p->bas >= z.top() && p->haut <= z.bottom())
                    e.push_back({x, x, std::max(p->haut, z.top()), std::min(p->bas, z.bottom()), p->valeur, false});
        }
    // Written column by column, a pixel costs a line brought in from memory; past a share of
    // the page, the page written whole in one pass costs less.
    qint64 pixels = 0;
    for (const TmorceauSpan &m : e)
        pixels += qint64(m.droite - m.gauche + 1) * (m.bas - m.haut + 1);
    // On a 1000×800 page, more than 133 333 pixels of writes and nothing is written; remplace has
    // not run, so nouvelles_ still holds the new columns for the caller's later call.
    if (pixels > qint64(taille_.width()) * taille_.height() / partEcriteMax)
        return false;
    // From here courbes_ holds the new columns and the touched zones are cleared, since after this
    // write the page shows exactly those pieces.
    remplace();
    if (!e.empty())
        ecrivain.ecritMorceaux(image, e, &fond_);
    return true;
}

void TpageGardee::remplace()
{
    // On a page already dropped the columns are left as they were.
    if (!valide_)
        return;
    touchees_.clear();
    aireTouchee_ = 0;
    std::swap(courbes_, nouvelles_);
}
