/*
 * Renders the graph to images, SVG, PDF and print pages by borrowing it. TautreSurface points the
 * graph's Canvas, LimiteFenetre and print and monochrome flags at another painter and zone, and
 * its destructor puts the screen values back. Each export paints within such a scope. SVG and PDF
 * go to an in-memory buffer; the painter and writer live in an inner block, so they finish before
 * the buffer is read.
 */
#include "graph/ExportGraphe.h"

#include "graph/Graphe.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace {

// One pixel of `taille` is 1/96 inch, so a 960 by 480 picture becomes a 720 by 360 point PDF page.
constexpr int ppp = 96; // pixels per inch of the exported pictures
constexpr int pppImpression = 300;

// XML 1.0 allows no control character but tab, line feed and carriage return, even escaped;
// a name or unit from a configuration file could bring one. In UTF-8 they are single bytes.
void OteControlesXml(QByteArray &svg)
{
    svg.removeIf([](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
    });
}

void DessineSurFondBlanc(Tgraphe &graphe, QPainter &p, QSize taille)
{
    p.fillRect(QRect(QPoint(0, 0), taille), Qt::white);
    // The surface lives until the function returns, so Draw sees the zone from (0, 0) at the
    // picture's size; the screen state comes back afterwards.
    const TautreSurface surface(graphe, p, {0, 0, taille.width(), taille.height()});
    graphe.Draw();
}

} // namespace

// The five screen fields are saved before being overwritten, for the destructor to restore.
TautreSurface::TautreSurface(Tgraphe &graphe, QPainter &p, const Trectangle &zone, bool impression, bool monochrome)
    : m_graphe(graphe), m_canvas(graphe.Canvas), m_fenetre(graphe.LimiteFenetre),
      m_impression(graphe.impressionEnCours), m_monochrome(graphe.monochrome)
{
    graphe.Canvas = &p;
    graphe.LimiteFenetre = zone;
    graphe.impressionEnCours = impression;
    graphe.monochrome = monochrome;
}

TautreSurface::~TautreSurface()
{
    m_graphe.Canvas = m_canvas;
    m_graphe.LimiteFenetre = m_fenetre;
    m_graphe.impressionEnCours = m_impression;
    m_graphe.monochrome = m_monochrome;
}

QImage ImageGraphe(Tgraphe &graphe, QSize taille)
{
    QImage image(taille, QImage::Format_RGB32);
    // A size that gives a null image is returned without painting.
    if (image.isNull())
        return image;
    QPainter p(&image);
    DessineSurFondBlanc(graphe, p, taille);
    return image;
}

void VersBitMap(Tgraphe &graphe)
{
    // Without a clipboard nothing is copied.
    if (QClipboard *pressePapiers = QGuiApplication::clipboard())
        pressePapiers->setImage(ImageGraphe(graphe, TailleBitMap));
}

QByteArray SvgGraphe(Tgraphe &graphe, QSize taille)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&tampon);
        svg.setSize(taille);
        svg.setViewBox(QRect(QPoint(0, 0), taille));
        svg.setResolution(ppp);
        svg.setTitle(QStringLiteral("Graphe"));
        svg.setDescription(QStringLiteral("Varnel 2"));
        QPainter p(&svg);
        DessineSurFondBlanc(graphe, p, taille);
    }
    QByteArray octets = tampon.data();
    OteControlesXml(octets);
    return octets;
}

QByteArray PdfGraphe(Tgraphe &graphe, QSize taille)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&tampon);
        pdf.setCreator(QStringLiteral("Varnel 2"));
        pdf.setTitle(QStringLiteral("Graphe"));
        pdf.setResolution(ppp);
        const QSizeF points = QSizeF(taille) * 72.0 / ppp;
        pdf.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF()));
        QPainter p(&pdf);
        // The page's own device size is used, so the drawing fills the page exactly as set above.
        DessineSurFondBlanc(graphe, p, QSize(pdf.width(), pdf.height()));
    }
    return tampon.data();
}

Trectangle ZoneImpression(int largeur, int hauteur, bool paysage)
{
    // About one centimetre on an A4 sheet either way.
    const int m = largeur / (paysage ? 30 : 21);
    Trectangle zone{0, 0, largeur, hauteur};
    zone.Left += m;
    zone.Right -= m;
    zone.Top += m / 2;
    if (paysage)
        zone.Bottom -= m;
    else
        zone.Bottom = zone.Top + int(std::lround(hauteur * 0.43));
    return zone;
}

void DessinePage(Tgraphe &graphe, QPainter &p, int largeur, int hauteur, bool paysage, bool monochrome)
{
    // The print flag is set for the whole drawing and restored afterwards.
    const TautreSurface surface(graphe, p, ZoneImpression(largeur, hauteur, paysage), true, monochrome);
    graphe.Draw();
}

QByteArray PagePdf(Tgraphe &graphe)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&tampon);
        pdf.setCreator(QStringLiteral("Varnel 2"));
        pdf.setTitle(QStringLiteral("Graphe"));
        pdf.setResolution(pppImpression);
        // A4 landscape without margins at 300 dpi; ZoneImpression supplies the margins.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter p(&pdf);
        DessinePage(graphe, p, pdf.width(), pdf.height(), true, false);
    }
    return tampon.data();
}
