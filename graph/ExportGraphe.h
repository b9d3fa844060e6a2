#pragma once
// The graph on other surfaces than the window: an image, the clipboard, an SVG or a PDF file,
// a printed page. All of them are drawn by the same Draw as the window, the curves of a full
// page through the same column spans, so a vector file stays small.
//
// Afterwards the curves' scales and the annotations' pixels are those of that drawing: the
// window draws itself again before it draws anything over its own picture.

#include "graph/Rectangle.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

class QPainter;
class Tgraphe;

// While it lives, the graph draws with `p` within `zone`, for a printer (thick pens, larger
// fonts) when `impression`, in black only when `monochrome`; the graph's surface and flags
// come back when it ends.
class TautreSurface
{
public:
    TautreSurface(Tgraphe &graphe, QPainter &p, const Trectangle &zone, bool impression = false,
                  bool monochrome = false);
    ~TautreSurface();
    TautreSurface(const TautreSurface &) = delete;
    TautreSurface &operator=(const TautreSurface &) = delete;

private:
    Tgraphe &m_graphe;
    QPainter *m_canvas;
    Trectangle m_fenetre;
    bool m_impression;
    bool m_monochrome;
};

// The graph on a white image; a null image when one that large cannot be had.
QImage ImageGraphe(Tgraphe &graphe, QSize taille);
// The 640 × 400 image on the clipboard.
void VersBitMap(Tgraphe &graphe);
constexpr QSize TailleBitMap(640, 400);

// The graph as an SVG picture of taille pixels, or as a PDF page of that many pixels at 96 per
// inch.
QByteArray SvgGraphe(Tgraphe &graphe, QSize taille);
QByteArray PdfGraphe(Tgraphe &graphe, QSize taille);

// The part of a printable area of largeur × hauteur that the printed graph takes: the page
// less about a centimetre on each side in landscape; the top 43 % in portrait, leaving room
// to write below.
Trectangle ZoneImpression(int largeur, int hauteur, bool paysage);
// The printed page on a printer's or PDF writer's painter whose printable area is
// largeur × hauteur.
void DessinePage(Tgraphe &graphe, QPainter &p, int largeur, int hauteur, bool paysage, bool monochrome);
// The printed page, A4 landscape, as a PDF: what "Imprimer" gives when there is no printer.
QByteArray PagePdf(Tgraphe &graphe);
