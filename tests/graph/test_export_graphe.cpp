// The graph as an image, an SVG or a PDF, and the printed page: sizes, layout, what survives
// bad pages.
#include "OutilsGraphe.h"
#include "OutilsPdf.h"

#include "graph/ExportGraphe.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

// The SVG's root attributes when the whole text parses as XML; empty otherwise.
QXmlStreamAttributes RacineSvg(const QByteArray &svg)
{
    QXmlStreamReader xml(svg);
    QXmlStreamAttributes racine;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("svg") && racine.isEmpty())
            racine = xml.attributes();
    }
    if (xml.hasError())
        return {};
    return racine;
}

// "Page size: 960 x 600 pts" of pdfinfo.
QSizeF TaillePagePdf(const QByteArray &info)
{
    const QRegularExpression motif(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch m = motif.match(QString::fromUtf8(info));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Four channels over n points, noisy sines unless `valeur` (channel, point) says otherwise,
// and annotations of every kind.
void PageAnnotee(GrapheSurImage &g, int n, std::function<double(int, int)> valeur = {})
{
    std::mt19937 alea(7);
    std::normal_distribution<double> bruit(0, 0.1);
    if (!valeur)
        valeur = [&](int v, int i) { return (v + 1) * std::sin(i * (v + 3) * 40.0 / n) + bruit(alea); };
    g.tempsRegulier(std::max(n, 2), 2);
    g.graphe->NbreCourant = n;
    for (int v = 0; v < 4; ++v) {
        g.voie(v).active = true;
        for (int i = 0; i < n; ++i)
            g.voie(v).vecteurCourant[i] = valeur(v, i);
    }
    g.graphe->CourantVersAff();
    auto texte = std::make_unique<Tdessin>();
    texte->Texte = QStringList{QStringLiteral("Période <T> & \"fréquence\"")};
    texte->x2 = 1;
    texte->avecCadre = true;
    g.graphe->Dessins.Add(std::move(texte));
    auto etiquette = std::make_unique<Tdessin>();
    etiquette->isIdentification = true;
    etiquette->NumVoie = 1;
    g.graphe->Dessins.Add(std::move(etiquette));
    auto ligne = std::make_unique<Tdessin>();
    ligne->isTexte = false;
    ligne->x1 = 0.2;
    ligne->x2 = 1.8;
    ligne->y2 = 3;
    g.graphe->Dessins.Add(std::move(ligne));
}

} // namespace

TEST(Impression, ZoneDuGrapheSurLaPage)
{
    struct Cas {
        const char *nom;
        int largeur, hauteur;
        bool paysage;
        Trectangle attendu;
    };
    // A4 at 300 pixels per inch; the margin is a thirtieth of the width in landscape, a
    // twenty-first in portrait, half of it at the top; portrait keeps the top 43 %.
    const Cas cas[] = {
        {"paysage", 3508, 2480, true, {116, 58, 3392, 2364}},
        {"portrait", 2480, 3508, false, {118, 59, 2362, 59 + 1508}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const Trectangle r = ZoneImpression(c.largeur, c.hauteur, c.paysage);
        EXPECT_EQ(r.Left, c.attendu.Left);
        EXPECT_EQ(r.Top, c.attendu.Top);
        EXPECT_EQ(r.Right, c.attendu.Right);
        EXPECT_EQ(r.Bottom, c.attendu.Bottom);
    }
}

// Each file has the size asked for, and the graph is left as the window had it.
TEST(Export, TailleDemandeeEtGrapheRenduALaFenetre)
{
    GrapheSurImage g;
    PageAnnotee(g, 300);
    g.dessine();
    const Trectangle fenetre = g.graphe->LimiteFenetre;
    const QSize taille(1000, 640);

    EXPECT_EQ(ImageGraphe(*g.graphe, taille).size(), taille);
    const QXmlStreamAttributes svg = RacineSvg(SvgGraphe(*g.graphe, taille));
    EXPECT_EQ(svg.value(QLatin1String("viewBox")), QLatin1String("0 0 1000 640"));
    const QSizeF page = TaillePagePdf(InfoPdf(PdfGraphe(*g.graphe, taille)));
    EXPECT_NEAR(page.width(), 750, 1);
    EXPECT_NEAR(page.height(), 480, 1);

    EXPECT_EQ(g.graphe->Canvas, nullptr);
    EXPECT_EQ(g.graphe->LimiteFenetre.Right, fenetre.Right);
    EXPECT_EQ(g.graphe->LimiteFenetre.Bottom, fenetre.Bottom);
    EXPECT_FALSE(g.graphe->impressionEnCours);
    EXPECT_FALSE(g.graphe->monochrome);
}

// A full page of 60000 points on four channels stays a small vector file: the curves go out
// as one span per pixel column, as on screen.
TEST(Export, PagePleineEnSvgEtPdfSousDeuxMegaoctets)
{
    GrapheSurImage g;
    PageAnnotee(g, 60000);
    const QSize taille(1600, 1000);
    const QByteArray svg = SvgGraphe(*g.graphe, taille);
    EXPECT_LT(svg.size(), 2 * 1024 * 1024);
    EXPECT_FALSE(RacineSvg(svg).isEmpty()) << "the SVG parses as XML";
    EXPECT_FALSE(svg.contains("<image")) << "vector output stays vector";
    const QByteArray pdf = PdfGraphe(*g.graphe, taille);
    EXPECT_LT(pdf.size(), 2 * 1024 * 1024);
    EXPECT_EQ(PagesPdf(pdf), 1);
    const QByteArray page = PagePdf(*g.graphe);
    EXPECT_LT(page.size(), 2 * 1024 * 1024);
    EXPECT_EQ(PagesPdf(page), 1);
}

// Pages a user can meet, and texts typed or pasted: every output is made and readable.
TEST(Export, PagesEtTextesDifficilesDonnentDesFichiersLisibles)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infini = std::numeric_limits<double>::infinity();
    struct Cas {
        const char *nom;
        int n;
        std::function<double(int)> valeur;
        QString texte;
    };
    const QString controles = QStringLiteral("a\x01\x02\x1b[31mb\x7f\u0085c\td");
    const Cas cas[] = {
        {"valeurs_manquantes", 200, [](int i) { return i % 3 ? std::sin(i / 9.0) : valeurAbsente; }, {}},
        {"un_seul_point", 1, [](int) { return 2.0; }, {}},
        {"ligne_plate", 500, [](int) { return 1.0; }, {}},
        {"nan_et_infinis", 300, [](int i) { return i % 7 == 0 ? nan : i % 11 == 0 ? infini : i % 13 == 0 ? -infini : 1.0 * i; }, {}},
        {"page_vide", 0, [](int) { return 0.0; }, {}},
        {"texte_de_10000_caracteres", 100, [](int i) { return i / 50.0; }, QString(10000, u'W')},
        {"caracteres_de_controle", 100, [](int i) { return i / 50.0; }, controles},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        GrapheSurImage g;
        PageAnnotee(g, c.n, [&c](int, int i) { return c.valeur(i); });
        if (!c.texte.isEmpty())
            g.graphe->Dessins.Get(0)->Texte = QStringList{c.texte, c.texte};
        g.voie(0).nom = QStringLiteral("V\x01");
        g.dessine();
        EXPECT_FALSE(ImageGraphe(*g.graphe, {640, 400}).isNull());
        const QByteArray svg = SvgGraphe(*g.graphe, {640, 400});
        EXPECT_FALSE(RacineSvg(svg).isEmpty()) << "the SVG parses as XML";
        EXPECT_EQ(PagesPdf(PdfGraphe(*g.graphe, {640, 400})), 1);
        EXPECT_EQ(g.graphe->Dessins.Count(), 3) << "nothing lost on the way";
    }
}
