#include "ComparaisonImages.h"
#include "OutilsGraphe.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontInfo>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr Tcouleur bleu = 0xFF0000FF;

bool toutEnGris(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
                return false;
        }
    return true;
}

// A page as an acquisition leaves it: four noisy channels, the calculated channel.
void pagePleine(GrapheSurImage &g, int n)
{
    std::mt19937 alea(5);
    std::normal_distribution<double> bruit(0, 0.08);
    g.tempsRegulier(n, 6);
    for (int v = 0; v < 4; ++v) {
        g.voie(v).active = true;
        for (int i = 0; i < n; ++i)
            g.voie(v).vecteurCourant[i] =
                (v + 1) * std::sin(i * 6.0 / n * 2 * M_PI * (3 + 7 * v)) + bruit(alea);
    }
    Tcourbe &calcul = g.voie(voieCalculee);
    calcul.active = true;
    calcul.Mini = -25;
    calcul.Maxi = 25;
    for (int i = 0; i < n; ++i)
        calcul.vecteurCourant[i] = g.voie(0).vecteurCourant[i] * g.voie(3).vecteurCourant[i];
    g.graphe->CourantVersAff();
}

} // namespace

class LigneCoupee : public ::testing::TestWithParam<int> {};

// A missing point cuts the line, with few points (one segment per pair) and with many
// (column spans).
TEST_P(LigneCoupee, MissingPointsLeaveAGap)
{
    const int n = GetParam();
    GrapheSurImage g;
    g.tempsRegulier(n, 10);
    Tcourbe &v0 = g.voie(0);
    v0.active = true;
    for (int i = 0; i < n; ++i)
        v0.vecteurCourant[i] = 2;
    const int debutTrou = n / 2 - n / 10;
    const int finTrou = n / 2 + n / 10;
    for (int i = debutTrou; i <= finTrou; ++i)
        v0.vecteurCourant[i] = valeurAbsente;
    g.graphe->CourantVersAff();
    const QImage &image = g.dessine();

    const Tcourbe &t = g.voie(voieTemps);
    const int y = v0.XWindow(2);
    const int xAvant = t.XWindow(t.vecteurAff[debutTrou - 1]);
    const int xApres = t.XWindow(t.vecteurAff[finTrou + 1]);
    ASSERT_GT(xApres - xAvant, 20);
    for (int x = g.graphe->LimiteCourbe.Left + 2; x <= xAvant; ++x)
        EXPECT_TRUE(estDeCouleur(image, x, y, bleu)) << x;
    for (int x = xAvant + 1; x < xApres; ++x)
        EXPECT_FALSE(estDeCouleur(image, x, y, bleu)) << x;
    for (int x = xApres; x < g.graphe->LimiteCourbe.Right - 2; ++x)
        EXPECT_TRUE(estDeCouleur(image, x, y, bleu)) << x;
}

INSTANTIATE_TEST_SUITE_P(PeuOuBeaucoupDePoints, LigneCoupee, ::testing::Values(11, 20001));

class PagePleine : public ::testing::TestWithParam<int> {};

// The fast drawing of a full page against every sample drawn as its own segment: each pixel
// of one has a pixel of the same colour in the other at most one pixel away.
TEST_P(PagePleine, ReducedDrawingLooksLikeThePointByPointDrawing)
{
    // Case 4: a high-density screen, 1920×1080 pixels for a 960×540 layout.
    const bool ratio2 = GetParam() == 4;
    GrapheSurImage g(ratio2 ? 960 : 1920, ratio2 ? 540 : 1080, ratio2 ? 2 : 1);
    pagePleine(g, 60000);
    std::vector<std::vector<int>> groupes{{0, 1, 2, 3, voieCalculee}};
    switch (GetParam()) {
    case 1: // another channel as abscissa: the path goes back and forth
        g.graphe->voieAbscisse = 3;
        g.voie(3).Mini = -4;
        g.voie(3).Maxi = 4;
        break;
    case 2: // thick pens of a printout; one curve at a time, so that a curve drawn over
            // another does not hide what is compared
        g.graphe->impressionEnCours = true;
        groupes = {{0}, {1}, {2}, {3}, {voieCalculee}};
        break;
    case 3: // optical fork: lines and a symbol on every point
        g.reglages.ModeAcquisition = maFourchette;
        groupes = {{0}, {3}};
        break;
    case 4: // pens two pixels wide: one curve at a time, as for a printout
        groupes = {{0}, {1}, {2}, {3}, {voieCalculee}};
        break;
    default:
        break;
    }
    for (const auto &groupe : groupes) {
        for (int v : {0, 1, 2, 3, voieCalculee})
            g.voie(v).active = std::find(groupe.begin(), groupe.end(), v) != groupe.end();
        g.graphe->reductionColonnes = false;
        const QImage reference = g.dessine();
        g.graphe->reductionColonnes = true;
        const QImage &reduit = g.dessine();
        EXPECT_EQ(pixelsSansVoisin(reduit, reference, qRgb(255, 255, 255)), 0) << groupe[0];
        EXPECT_EQ(pixelsSansVoisin(reference, reduit, qRgb(255, 255, 255)), 0) << groupe[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PagePleine, ::testing::Values(0, 1, 2, 3, 4));

TEST(DessinGraphe, MonochromeDrawsEverythingInBlack)
{
    GrapheSurImage g;
    pagePleine(g, 2000);
    g.graphe->quadrillage = true;
    g.graphe->avecUnAxe = true;
    g.graphe->CapsuleCardiaque = true;
    g.reglages.VoieSynchro = 1;
    for (int k = 0; k < 20; ++k)
        (*g.graphe->vecteurCardiaque)[k] = 0.3 * k;
    g.graphe->ListeRepere.push_back({2.5, QStringLiteral("Début")});
    auto ligne = std::make_unique<Tdessin>();
    ligne->isTexte = false;
    ligne->x1 = 1;
    ligne->y1 = -4;
    ligne->x2 = 5;
    ligne->y2 = 4;
    g.graphe->Dessins.Add(std::move(ligne));

    EXPECT_FALSE(toutEnGris(g.dessine())) << "in colour, the same page has colours";
    g.graphe->monochrome = true;
    EXPECT_TRUE(toutEnGris(g.dessine()));
}

class DessinAuRatio : public ::testing::TestWithParam<double> {};

TEST_P(DessinAuRatio, CrossHairAndTriggerLevelDrawnTwiceRestoreThePicture)
{
    GrapheSurImage g(800, 600, GetParam());
    pagePleine(g, 500);
    g.graphe->quadrillage = true;
    const QImage avant = g.dessine();
    Tcourbe &v1 = g.voie(1);
    g.voie(voieTemps).valeurAff = 3;
    v1.valeurAff = 0.5;

    g.ajoute([](Tgraphe &graphe) { graphe.TraceReticule(1); });
    EXPECT_TRUE(v1.reticuleTrace);
    EXPECT_GT(pixelsDifferents(g.image, avant), 40);
    g.ajoute([](Tgraphe &graphe) { graphe.TraceReticule(1); });
    EXPECT_FALSE(v1.reticuleTrace);
    EXPECT_EQ(pixelsDifferents(g.image, avant), 0);

    g.reglages.ModeSynchro = msAnalogique;
    g.voie(0).valeurAff = 1;
    g.ajoute([](Tgraphe &graphe) { graphe.TraceSynchro(); });
    EXPECT_GT(pixelsDifferents(g.image, avant), 100);
    g.ajoute([](Tgraphe &graphe) { graphe.TraceSynchro(); });
    EXPECT_EQ(pixelsDifferents(g.image, avant), 0);

    // Nothing at a missing value, and the state stays as it was.
    v1.valeurAff = valeurAbsente;
    g.ajoute([](Tgraphe &graphe) { graphe.TraceReticule(1); });
    EXPECT_FALSE(v1.reticuleTrace);
    EXPECT_EQ(pixelsDifferents(g.image, avant), 0);
}

// At a ratio above 1 the curves take the image's own pixels: a line keeps its look (as thick
// as the ratio) and its place, but is not made of blocks of ratio × ratio pixels.
TEST_P(DessinAuRatio, CurvesAreDrawnWithThePhysicalPixels)
{
    const double ratio = GetParam();
    for (const int n : {41, 20001}) { // a polyline, then one span per pixel column
        GrapheSurImage plat(800, 600, ratio);
        plat.graphe->avecUnAxe = false; // no axis in a curve's colour
        plat.tempsRegulier(n, 10);
        plat.voie(0).active = true;
        plat.voie(0).Mini = 1; // no dotted line at 0 in the curve's colour
        plat.voie(0).Maxi = 2;
        for (int i = 0; i < n; ++i)
            plat.voie(0).vecteurCourant[i] = 1.3;
        plat.graphe->CourantVersAff();
        const QImage &image = plat.dessine();
        const Trectangle &zone = plat.graphe->LimiteCourbe;
        for (int x = int((zone.Left + 20) * ratio); x < int((zone.Right - 20) * ratio); x += 37) {
            int epaisseur = 0;
            for (int y = 0; y < image.height(); ++y)
                epaisseur += estDeCouleur(image, x, y, bleu);
            EXPECT_EQ(epaisseur, int(std::lround(ratio))) << n << " points, column " << x;
        }

        // A steep sine: compared with the same drawing at ratio 1.
        GrapheSurImage pente(800, 600, ratio);
        pente.graphe->avecUnAxe = false; // no axis in a curve's colour
        GrapheSurImage reference(800, 600);
        reference.graphe->avecUnAxe = false; // no axis in a curve's colour
        for (GrapheSurImage *g : {&pente, &reference}) {
            g->tempsRegulier(n, 10);
            g->voie(0).active = true;
            for (int i = 0; i < n; ++i)
                g->voie(0).vecteurCourant[i] = 4.5 * std::sin(i * 10.0 / (n - 1) * 1.7);
            g->graphe->CourantVersAff();
            g->dessine();
        }
        int pixels = 0, horsDeLaReference = 0, blocsEntiers = 0, blocs = 0;
        for (int y = 0; y + 1 < pente.image.height(); ++y)
            for (int x = 0; x + 1 < pente.image.width(); ++x) {
                if (!estDeCouleur(pente.image, x, y, bleu))
                    continue;
                ++pixels;
                bool proche = false;
                for (int dy = -2; dy <= 2 && !proche; ++dy)
                    for (int dx = -2; dx <= 2 && !proche; ++dx)
                        proche = estDeCouleur(reference.image, int(x / ratio) + dx, int(y / ratio) + dy, bleu);
                horsDeLaReference += !proche;
                if (ratio == 2 && x % 2 == 0 && y % 2 == 0) { // the aligned blocks
                    ++blocs;
                    blocsEntiers += estDeCouleur(pente.image, x + 1, y, bleu) && estDeCouleur(pente.image, x, y + 1, bleu)
                        && estDeCouleur(pente.image, x + 1, y + 1, bleu);
                }
            }
        ASSERT_GT(pixels, 1000) << n;
        EXPECT_EQ(horsDeLaReference, 0) << n << " points";
        if (ratio == 2) {
            EXPECT_LT(blocsEntiers, blocs * 3 / 4) << n << " points: drawn in blocks of 2×2";
        }
    }
}

// Curves are drawn in index order, each over the ones before, also when the columns of several
// curves are written together and when a curve with symbols comes between them.
TEST_P(DessinAuRatio, ALaterCurveIsDrawnOverTheEarlierOnes)
{
    const double ratio = GetParam();
    for (const TmodeAcquisition mode : {maTemps, maFourchette}) { // lines only; lines and symbols
        GrapheSurImage g(800, 600, ratio);
        g.graphe->avecUnAxe = false; // no axis in a curve's colour
        g.reglages.ModeAcquisition = mode;
        const int n = 20001;
        g.tempsRegulier(n, 10);
        for (int v : {0, 1, 2}) {
            Tcourbe &c = g.voie(v);
            c.active = true;
            c.Mini = 1; // no dotted line at 0 in a curve's colour
            c.Maxi = 5;
            for (int i = 0; i < n; ++i)
                c.vecteurCourant[i] = 3 + std::sin(i * 0.003);
        }
        g.graphe->CourantVersAff();
        const QImage &image = g.dessine();
        int dessous = 0, dessus = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                dessous += estDeCouleur(image, x, y, g.voie(0).couleur) || estDeCouleur(image, x, y, g.voie(1).couleur);
                dessus += estDeCouleur(image, x, y, g.voie(2).couleur);
            }
        EXPECT_GT(dessus, 1000) << "mode " << int(mode);
        EXPECT_EQ(dessous, 0) << "mode " << int(mode) << ": an earlier curve shows over the last one";
    }
}

// A page the graph fills itself is written in one pass (curves with the background, then the
// axes, labels and grid, then the curves again where those drew): the picture is the plain
// order's, background, axes and curves over them, to the pixel. Steep curves cross the axes,
// the grid and the labels; a marker and an annotation come after.
TEST_P(DessinAuRatio, APageWrittenInOnePassIsThePlainOrdersPicture)
{
    for (const bool grille : {false, true}) {
        GrapheSurImage g(800, 600, GetParam());
        g.graphe->quadrillage = grille;
        g.courbesRaides();
        g.graphe->AjouteRepere(QStringLiteral("repère"), 4);
        const QImage unePasse = g.dessine();
        g.image.fill(Qt::white);
        const QImage simple = g.ajoute([](Tgraphe &graphe) { graphe.Draw(); });
        ASSERT_EQ(unePasse.size(), simple.size());
        int differents = 0;
        for (int y = 0; y < simple.height(); ++y)
            for (int x = 0; x < simple.width(); ++x)
                differents += unePasse.pixel(x, y) != simple.pixel(x, y);
        EXPECT_EQ(differents, 0) << "grid " << grille;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, DessinAuRatio, ::testing::Values(1.0, 1.5, 2.0));

TEST(DessinGraphe, KeyboardModeDrawsSymbolsWithoutLines)
{
    GrapheSurImage g;
    g.reglages.ModeAcquisition = maClavier;
    g.tempsRegulier(3, 1);
    Tcourbe &v0 = g.voie(0);
    v0.active = true;
    v0.Motif = mCarre;
    const double valeurs[] = {-3, 3, -3};
    for (int i = 0; i < 3; ++i) {
        v0.vecteurCourant[i] = valeurs[i];
        g.voie(voieTemps).vecteurCourant[i] = 0.1 + 0.4 * i;
    }
    g.graphe->CourantVersAff();
    const QImage &image = g.dessine();
    EXPECT_FALSE(g.graphe->traceLigne);
    EXPECT_TRUE(g.graphe->traceMotif);
    const Tcourbe &t = g.voie(voieTemps);
    for (int i = 0; i < 3; ++i) {
        const int x = t.XWindow(t.vecteurAff[i]);
        const int y = v0.XWindow(valeurs[i]);
        EXPECT_TRUE(estDeCouleur(image, x, y, bleu)) << "filled square " << i;
        EXPECT_TRUE(estDeCouleur(image, x - g.graphe->DimPoint, y - g.graphe->DimPoint, bleu)) << "its corner";
    }
    // Half-way between two points there is no line (only the dotted line at 0).
    const int xMilieu = (t.XWindow(0.1) + t.XWindow(0.5)) / 2;
    for (int y = v0.courbeTop; y < v0.courbeBottom; ++y) {
        if (y != v0.XWindow(0)) {
            EXPECT_FALSE(estDeCouleur(image, xMilieu, y, bleu)) << y;
        }
    }
}

TEST(DessinGraphe, StackedStripsEachGetTheirAxis)
{
    GrapheSurImage g;
    pagePleine(g, 300);
    g.voie(2).active = false;
    g.voie(voieCalculee).active = false;
    g.graphe->AnalyseurLogique = true;
    const QImage &image = g.dessine();
    const int gauche = g.graphe->LimiteCourbe.Left;
    for (int i : {0, 1, 3}) {
        const Tcourbe &c = g.voie(i);
        EXPECT_TRUE(estDeCouleur(image, gauche, c.courbeTop, c.couleur)) << "arrow of curve " << i;
        EXPECT_TRUE(estDeCouleur(image, gauche, (c.courbeTop + c.courbeBottom) / 2, c.couleur));
    }
}

TEST(DessinGraphe, MarkerIsADashedLineAtItsTime)
{
    GrapheSurImage g;
    pagePleine(g, 300);
    g.voie(0).active = false;
    g.dessine();
    g.ajoute([](Tgraphe &graphe) { graphe.AjouteRepere(QStringLiteral("Début d'effort"), 4.5); });
    ASSERT_EQ(g.graphe->ListeRepere.size(), 1u);
    const int x = g.voie(voieTemps).XWindow(4.5);
    int bleus = 0;
    for (int y = g.graphe->LimiteCourbe.Top; y <= g.graphe->LimiteCourbe.Bottom; ++y)
        bleus += estDeCouleur(g.image, x, y, g.graphe->CouleurRepere);
    const int hauteur = g.graphe->LimiteCourbe.hauteur();
    EXPECT_GT(bleus, hauteur / 3);
    EXPECT_LT(bleus, hauteur) << "dashed";
}

TEST(DessinGraphe, ValuesFarOutOfRangeAreDrawnWithoutHarm)
{
    GrapheSurImage g;
    g.tempsRegulier(9, 1);
    Tcourbe &v0 = g.voie(0);
    v0.active = true;
    const double valeurs[] = {0, 1e300, -1e300, std::nan(""), INFINITY, -INFINITY, 1e-300, 0, 1};
    for (int i = 0; i < 9; ++i)
        v0.vecteurCourant[i] = valeurs[i];
    g.graphe->CourantVersAff();
    g.dessine();
    // The line towards a far value leaves the picture straight up from the point before it.
    const Tcourbe &t = g.voie(voieTemps);
    const int x = t.XWindow(t.vecteurAff[0]);
    for (int y = g.graphe->LimiteCourbe.Top + 1; y < v0.XWindow(0); ++y)
        EXPECT_TRUE(estDeCouleur(g.image, x, y, bleu) || estDeCouleur(g.image, x + 1, y, bleu)) << y;
    // The points after the undefined ones are drawn as usual.
    EXPECT_TRUE(estDeCouleur(g.image, t.XWindow(t.vecteurAff[8]) - 1, v0.XWindow(1), bleu));
}

TEST(DessinGraphe, FontSizeFollowsTheWindowHeightWithinItsBounds)
{
    struct Cas {
        int hauteur;
        bool impression;
        int points;
    };
    // On an image (72 dots per inch) one point is one pixel.
    const Cas cas[] = {{60, false, 8}, {330, false, 10}, {345, false, 10},
                       {600, false, 16}, {600, true, 20}, {480, true, 16}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.hauteur);
        GrapheSurImage g(400, c.hauteur);
        g.image.setDotsPerMeterX(2835);
        g.image.setDotsPerMeterY(2835);
        g.graphe->impressionEnCours = c.impression;
        g.ajoute([&](Tgraphe &graphe) {
            graphe.SetHauteurFonte(c.hauteur / 30);
            EXPECT_EQ(graphe.Canvas->font().pointSize(), c.points);
            const QString famille = QFontInfo(graphe.Canvas->font()).family();
            EXPECT_TRUE(famille == QStringLiteral("Calibri") || famille == QStringLiteral("Carlito"))
                << famille.toStdString();
        });
        EXPECT_EQ(g.graphe->Marge, g.graphe->LargCarac / 2);
        EXPECT_GT(g.graphe->HautCarac, 0);
    }
}

TEST(DessinGraphe, DrawsOnAPrinterPage)
{
    // A PDF page stands for the printer: no raster operations, thick pens, larger fonts.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("page.pdf"));
    GrapheSurImage g;
    pagePleine(g, 60000);
    {
        QPdfWriter pdf(chemin);
        QPainter p(&pdf);
        Tgraphe &graphe = *g.graphe;
        graphe.Canvas = &p;
        graphe.LimiteFenetre = rectangleDe(QRect(0, 0, pdf.width(), pdf.height()));
        graphe.impressionEnCours = true;
        graphe.Draw();
        EXPECT_GE(p.font().pointSize(), 16);
        graphe.Canvas = nullptr;
    }
    EXPECT_GT(QFileInfo(chemin).size(), 1000);
}
