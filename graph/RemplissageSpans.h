#pragma once
// Narrow columns in opaque colours, as the span tracer gives them. On a plain 32-bit image
// the pixels are written directly: the painter's work per row costs more than the pixel
// itself. Anything else goes through the painter in one call. Keeps its working lists from
// one drawing to the next.

#include <QRect>
#include <QtGlobal>

#include <vector>

class QColor;
class QImage;
class QPainter;

// A rectangle of image pixels, bounds included, in one colour or, with `copie`, copied from
// the writer's source image.
struct TmorceauSpan {
    int gauche, droite, haut, bas;
    quint32 valeur;
    bool copie = false;
};

class TremplissageSpans
{
public:
    // The spans of one curve in one colour: through the painter at once when it cannot take
    // them directly (returns false); otherwise kept until `vide`, so that the curves of one
    // drawing are written together.
    bool remplit(QPainter &p, const std::vector<QRect> &spans, const QColor &couleur);
    // Keeps `morceaux`, pixels of `image`, as `remplit` keeps its spans.
    void garde(QImage &image, const std::vector<TmorceauSpan> &morceaux);
    // Whether `remplit` would keep the spans rather than draw them through `p`.
    static bool direct(const QPainter &p, const QColor &couleur);
    // Writes what is kept, a later curve over an earlier one.
    void vide();
    // The next writing into `image` first gives every pixel the background `valeur`, band of
    // rows after band, each band's spans written while it is in the cache: the image is then
    // written once rather than filled and written again.
    void fond(QImage &image, quint32 valeur);
    // Writes again, inside `zone` (the image's pixels), the spans of the last writing: what the
    // painter drew there since is covered again by the curves.
    void recouvre(const QRect &zone);
    // Writes `morceaux` into `image` now, in their order (a later one over an earlier one),
    // and empties the list; a copied piece takes its pixels from `source`, an image of the
    // same size and format.
    void ecritMorceaux(QImage &image, std::vector<TmorceauSpan> &morceaux, const QImage *source);

    // The spans kept and not yet written, and the image they go to.
    const std::vector<TmorceauSpan> &enAttente() const { return enAttente_; }
    const QImage *image() const { return image_; }
    // Hands over the spans kept, which will not be written.
    std::vector<TmorceauSpan> retire();

private:
    using Morceau = TmorceauSpan;
    // Rows of the image lie far apart in memory: column after column, tall spans visit as
    // many pages and cache lines as rows for every column, and curve after curve an image
    // larger than the cache is read again for each. Cut into blocks of rows and columns and
    // written block after block, all curves at once, the spans find their lines again.
    void ecrit();

    void ecritMorceau(const Morceau &m, uchar *bits, qsizetype pas) const;

    QImage *image_ = nullptr;
    const QImage *source_ = nullptr;
    // The image of the last writing, and where its blocks end (in debuts_).
    QImage *ecrite_ = nullptr;
    bool fondEnAttente_ = false;
    quint32 fond_ = 0;
    // The last writing's blocks across, and its widest piece.
    int colonnesBlocs_ = 0;
    int largeurMax_ = 0;
    std::vector<Morceau> enAttente_;
    std::vector<int> debuts_;
    std::vector<Morceau> morceaux_;
};
