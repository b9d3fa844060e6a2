// The window's image kept from one drawing to the next: whatever happened on it or to the
// data since, the page written as its changes is the page drawn afresh, to the pixel.
#include "ComparaisonImages.h"
#include "OutilsGraphe.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr QRgb temoin = 0xFFFF00FF;

std::unique_ptr<Tdessin> annotation()
{
    auto d = std::make_unique<Tdessin>();
    d->Texte = QStringList{QStringLiteral("maximum"), QStringLiteral("ici")};
    d->x2 = 6;
    d->y2 = 2;
    return d;
}

struct Etape {
    const char *nom;
    std::function<void(GrapheSurImage &)> avant;
    // Written as its changes; otherwise written whole (the axes changed, or so many pixels
    // that the whole page costs less).
    bool changementsSeuls;
};

const Etape etapes[] = {
    {"same page", [](GrapheSurImage &) {}, true},
    {"new data", [](GrapheSurImage &g) { g.courbesRaides(0.7); }, false},
    {"a few points changed",
     [](GrapheSurImage &g) {
         for (int i = 5000; i < 5400; ++i)
             g.voie(1).vecteurCourant[i] = -4;
         g.graphe->CourantVersAff();
     },
     true},
    {"cross-hair left on the page",
     [](GrapheSurImage &g) {
         g.voie(voieTemps).valeurAff = 3;
         g.voie(1).valeurAff = 0.5;
         g.ajoute([](Tgraphe &graphe) { graphe.TraceReticule(1); });
     },
     true},
    {"marker added", [](GrapheSurImage &g) { g.ajoute([](Tgraphe &graphe) { graphe.AjouteRepere("t", 4); }); }, true},
    {"markers taken away", [](GrapheSurImage &g) { g.graphe->ListeRepere.clear(); }, true},
    {"annotation added", [](GrapheSurImage &g) { g.graphe->Dessins.Add(annotation()); }, true},
    {"annotation taken away", [](GrapheSurImage &g) { g.graphe->Dessins.Clear(); }, true},
    {"rubber bands left on the page",
     [](GrapheSurImage &g) {
         g.ajoute([](Tgraphe &graphe) {
             graphe.RectangleGr({100, 80, 500, 400});
             graphe.LineGr({120, 500, 300, 420});
         });
     },
     true},
    {"curves drawn over the page with new data",
     [](GrapheSurImage &g) {
         g.courbesRaides(1.9);
         g.ajoute([](Tgraphe &graphe) { graphe.TraceCourbes(); });
     },
     false},
    {"a channel switched off", [](GrapheSurImage &g) { g.voie(2).active = false; g.graphe->CourantVersAff(); }, false},
    {"a curve's colour", [](GrapheSurImage &g) { g.voie(1).couleur = 0xFF008000; }, false},
    {"the axis curve's colour", [](GrapheSurImage &g) { g.voie(0).couleur = 0xFF800080; }, false},
    {"range changed", [](GrapheSurImage &g) { g.voie(0).Maxi = 8; }, false},
    {"grid", [](GrapheSurImage &g) { g.graphe->quadrillage = true; }, false},
    {"same page with its grid", [](GrapheSurImage &) {}, true},
    {"few points", [](GrapheSurImage &g) { g.graphe->NbreCourant = 300; g.graphe->CourantVersAff(); }, false},
    {"many points again", [](GrapheSurImage &g) { g.courbesRaides(0.2); }, false},
    {"and again", [](GrapheSurImage &g) { g.courbesRaides(0.4); }, false},
    {"the same again", [](GrapheSurImage &) {}, true},
};

} // namespace

class PageGardee : public ::testing::TestWithParam<double> {};

// A pixel set where nothing is drawn tells whether the page was written whole. Steps run in
// order on the same image, each after the drawing of the one before.
TEST_P(PageGardee, WritingTheChangesGivesThePageDrawnAfresh)
{
    GrapheSurImage g(800, 600, GetParam());
    g.courbesRaides(0);
    g.dessine();
    g.redessine();
    const QPoint coin(g.image.width() - 2, 1);
    for (const Etape &e : etapes) {
        e.avant(g);
        g.image.setPixel(coin, temoin);
        g.redessine();
        EXPECT_EQ(g.image.pixel(coin) == temoin, e.changementsSeuls) << e.nom;
        QImage frais = g.dessineAilleurs();
        frais.setPixel(coin, g.image.pixel(coin));
        EXPECT_EQ(pixelsDifferents(g.image, frais), 0) << e.nom;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, PageGardee, ::testing::Values(1.0, 1.5, 2.0));

// Without the owner's word that the image is as the graph left it, the page is drawn whole:
// what someone else drew there goes.
TEST(PageGardee, AnImageTheOwnerDrewOnIsDrawnWhole)
{
    GrapheSurImage g(400, 300, 2);
    g.courbesRaides(0);
    g.redessine();
    g.redessine();
    const QImage page = g.image.copy();
    g.image.fill(Qt::red);
    g.dessine();
    EXPECT_EQ(pixelsDifferents(g.image, page), 0);
}
