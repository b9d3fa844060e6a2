#pragma once
// The window's page kept from one drawing to the next. Drawn whole, a page at 200 % writes
// 33 MB, the time of the whole drawing several times over; yet from one timer tick to the
// next the background (axes, grid, labels) seldom changes, and the curves change only where
// the data did. The page keeps its background apart, the curves' pieces of the last drawing
// column by column, and the zones anything else drew on the image since; the next drawing
// writes only the columns whose pieces changed and those zones.

#include "graph/RemplissageSpans.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <QTransform>

#include <vector>

class QPaintDevice;

// What the axes drew, in order, with the painter's state: two equal journals draw the same
// background.
class TjournalAxes
{
public:
    void debut(const QPainter &p, QRgb fond);
    void segment(const QPainter &p, int x1, int y1, int x2, int y2);
    // A text at its base line's start.
    void texte(const QPainter &p, int x, int y, const QString &s);
    bool operator==(const TjournalAxes &autre) const;

private:
    struct Trait {
        int x1, y1, x2, y2;
        QPen pen;
        QPainter::CompositionMode mode;
        QFont fonte;
        QString texte;
        bool operator==(const Trait &autre) const;
    };
    QTransform transform_;
    QPainter::RenderHints indications_;
    qreal opacite_ = 1;
    Qt::BGMode modeFond_ = Qt::TransparentMode;
    int dpiX_ = 0;
    int dpiY_ = 0;
    QRgb fond_ = 0;
    std::vector<Trait> traits_;
};

class TpageGardee
{
public:
    // `image` still holds the page kept and its background would be drawn by `axes`: the
    // next page can be written as its changes.
    bool reprend(const QImage &image, const TjournalAxes &axes) const;
    // The page just drawn in `image`, without its curves yet, is the background from now on.
    void etablit(const QImage &image, TjournalAxes &&axes);
    // Writes the new curves' pieces (image pixels, drawing order) through `ecrivain`: the
    // columns whose pieces changed, and the zones drawn over since, come back from the
    // background before their pieces are written. False, nothing written, when the changes
    // would cost more than the page written whole: the caller writes it and calls `remplace`.
    bool ecrit(QImage &image, const std::vector<TmorceauSpan> &nouveaux, TremplissageSpans &ecrivain);
    // The page was written whole with the pieces last given to `ecrit`.
    void remplace();
    void oublie();

    // Whether `device` is the image kept.
    bool surImage(const QPaintDevice *device) const { return valide_ && device == image_; }
    // Spans written over the page outside a drawing, in their order.
    void ajoute(const std::vector<TmorceauSpan> &morceaux);
    // A zone of the image's pixels the painter drew in.
    void touche(const QRect &zone);

private:
    struct Piece {
        int haut, bas;
        quint32 valeur;
        bool operator==(const Piece &autre) const
        {
            return haut == autre.haut && bas == autre.bas && valeur == autre.valeur;
        }
    };
    // The pieces of each column, in order: colonne x holds pieces[debuts[x] .. debuts[x + 1]).
    struct Colonnes {
        std::vector<int> debuts;
        std::vector<Piece> pieces;
    };
    // `base`'s pieces, then `ajouts` cut into columns, column after column.
    void enColonnes(const Colonnes &base, const std::vector<TmorceauSpan> &ajouts, Colonnes &sortie) const;
    bool memeImage(const QImage &image) const;

    bool valide_ = false;
    // The image kept: the object, its pixels and their layout.
    const QImage *image_ = nullptr;
    const uchar *bits_ = nullptr;
    QSize taille_;
    qsizetype pas_ = 0;
    QImage::Format format_ = QImage::Format_Invalid;
    qreal ratio_ = 1;

    QImage fond_;
    TjournalAxes axes_;
    Colonnes courbes_;
    std::vector<TmorceauSpan> ajouts_;
    std::vector<QRect> touchees_;
    qint64 aireTouchee_ = 0;
    // Working lists, kept from one drawing to the next.
    Colonnes nouvelles_;
    Colonnes vide_;
    std::vector<TmorceauSpan> ecritures_;
    std::vector<int> changees_;
    std::vector<Piece> couvert_;
};
