#include "OutilsGraphe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::unique_ptr<Tdessin> texte(const QStringList &lignes, double x, double y)
{
    auto d = std::make_unique<Tdessin>();
    d->Texte = lignes;
    d->x2 = x;
    d->y2 = y;
    return d;
}

} // namespace

// Annotations themselves belong to their own module; the graph draws them last and drops
// the empty texts first.
TEST(Annotations, EmptyTextsDisappearLabelsStayAndTextsStayInsideThePlot)
{
    GrapheSurImage g;
    g.voie(0).active = true;
    g.voie(voieTemps).Mini = 0;
    g.voie(voieTemps).Maxi = 10;
    TlisteDessin &dessins = g.graphe->Dessins;
    dessins.Add(texte({QString(), QString()}, 1, 1));
    auto etiquette = texte({}, 2, 2);
    etiquette->isIdentification = true;
    dessins.Add(std::move(etiquette));
    dessins.Add(texte({QStringLiteral("Loin à droite")}, 50, 0));
    dessins.Add(texte({QString(), QStringLiteral("Deux"), QStringLiteral("lignes")}, 5, 0));

    g.dessine();
    ASSERT_EQ(dessins.Count(), 3);
    EXPECT_TRUE(dessins.Get(0)->isIdentification);
    EXPECT_EQ(dessins.Get(0)->Texte, QStringList{QStringLiteral("V0=")});

    const Trectangle &lc = g.graphe->LimiteCourbe;
    const Tdessin &loin = *dessins.Get(1);
    EXPECT_EQ(loin.x2i, (4 * lc.Right + lc.Left) / 5);
    EXPECT_LE(loin.cadre.Right, g.graphe->LimiteFenetre.Right);

    const Tdessin &deux = *dessins.Get(2);
    EXPECT_EQ(deux.Texte.size(), 2) << "empty lines are dropped";
    EXPECT_EQ(deux.cadre.Top, deux.y2i);
    EXPECT_GT(deux.cadre.Bottom - deux.cadre.Top, 2 * g.graphe->HautCarac / 2);
    EXPECT_LT(deux.cadre.Left, deux.x2i);
    EXPECT_GT(deux.cadre.Right, deux.x2i);
}

TEST(Annotations, ListOwnsAndRemovesItsItems)
{
    TlisteDessin dessins;
    dessins.Add(texte({QStringLiteral("a")}, 0, 0));
    dessins.Add(texte({QStringLiteral("b")}, 0, 0));
    Tdessin *premier = dessins.Get(0);
    dessins.Remove(premier);
    ASSERT_EQ(dessins.Count(), 1);
    EXPECT_EQ(dessins.Get(0)->Texte, QStringList{QStringLiteral("b")});
    EXPECT_EQ(dessins.Get(5), nullptr);
    dessins.Clear();
    EXPECT_EQ(dessins.Count(), 0);
}

TEST(TracePoint, DrawsTheNewPointAndItsLinkToThePreviousOne)
{
    GrapheSurImage g;
    g.reglages.ModeAcquisition = maPoint;
    g.graphe->modeTrace = mtMotifLigne;
    Tcourbe &v0 = g.voie(0);
    Tcourbe &t = g.voie(voieTemps);
    v0.active = true;
    t.Mini = 0;
    t.Maxi = 10;
    t.vecteurAff[0] = 2;
    v0.vecteurAff[0] = -2;
    g.graphe->NbreAff = 1;
    g.dessine();
    // The next point is written at index NbreAff before it is counted.
    t.vecteurAff[1] = 8;
    v0.vecteurAff[1] = 2;
    g.ajoute([](Tgraphe &graphe) { graphe.TracePoint(0); });
    const QPoint a(t.XWindow(2), v0.XWindow(-2));
    const QPoint b(t.XWindow(8), v0.XWindow(2));
    const QPoint milieu = (a + b) / 2;
    EXPECT_TRUE(estDeCouleur(g.image, b.x(), b.y(), v0.couleur));
    bool ligne = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            ligne = ligne || estDeCouleur(g.image, milieu.x() + dx, milieu.y() + dy, v0.couleur);
    EXPECT_TRUE(ligne);
}

namespace {

// Channel 0 from -5 to 5 over a time axis of 0 to 10 s, laid out on an 800 × 600 image.
struct GrapheAnnote : GrapheSurImage {
    GrapheAnnote()
    {
        voie(0).active = true;
        voie(voieTemps).Mini = 0;
        voie(voieTemps).Maxi = 10;
        dessine();
    }

    // A line between two pixels of the last drawing, world anchors from them.
    Tdessin &ligne(QPoint p1, QPoint p2)
    {
        auto d = std::make_unique<Tdessin>();
        d->isTexte = false;
        d->AffectePosition(*graphe, p1.x(), p1.y(), false, sdPoint1);
        d->AffectePosition(*graphe, p2.x(), p2.y(), false, sdPoint2);
        Tdessin &ref = *d;
        graphe->Dessins.Add(std::move(d));
        return ref;
    }
};

QPoint Point1(const Tdessin &d)
{
    return {d.x1i, d.y1i};
}

QPoint Point2(const Tdessin &d)
{
    return {d.x2i, d.y2i};
}

} // namespace

// Moving a line end, its middle or a text: where it lands in pixels, and the world anchors
// that bring it back there at the next drawing.
TEST(Annotations, AffectePositionAimanteAvecShiftEtGardeLaPositionAuDessinSuivant)
{
    struct Cas {
        const char *nom;
        bool texte;
        QPoint p1, p2;
        TselectDessin partie;
        QPoint pointeur;
        bool shift;
        QPoint attendu1, attendu2;
    };
    const Cas cas[] = {
        {"bout_2_libre", false, {100, 300}, {300, 200}, sdPoint2, {400, 250}, false, {100, 300}, {400, 250}},
        {"bout_2_horizontal", false, {100, 300}, {300, 200}, sdPoint2, {400, 330}, true, {100, 300}, {400, 300}},
        {"bout_2_vertical", false, {100, 300}, {300, 200}, sdPoint2, {130, 100}, true, {100, 300}, {100, 100}},
        {"bout_1_horizontal", false, {100, 300}, {300, 200}, sdPoint1, {50, 190}, true, {50, 200}, {300, 200}},
        {"bout_1_vertical", false, {100, 300}, {300, 200}, sdPoint1, {290, 400}, true, {300, 400}, {300, 200}},
        {"milieu", false, {100, 300}, {300, 200}, sdCentre, {250, 260}, true, {150, 310}, {350, 210}},
        {"ligne_reduite_a_un_point", false, {100, 300}, {100, 300}, sdPoint1, {120, 320}, false, {120, 320}, {102, 302}},
        {"texte_sans_aimant", true, {200, 200}, {200, 200}, sdCadre, {430, 170}, true, {200, 200}, {430, 170}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        GrapheAnnote g;
        Tdessin &d = g.ligne(c.p1, c.p2);
        d.isTexte = c.texte;
        d.Texte = QStringList{QStringLiteral("T")};
        d.AffectePosition(*g.graphe, c.pointeur.x(), c.pointeur.y(), c.shift, c.partie);
        EXPECT_EQ(Point1(d), c.attendu1);
        EXPECT_EQ(Point2(d), c.attendu2);
        g.dessine();
        EXPECT_EQ(Point2(d), c.attendu2) << "the world anchor gives the same pixel back";
        if (!c.texte) {
            EXPECT_EQ(Point1(d), c.attendu1);
        }
    }
}

TEST(Annotations, UneLigneSuitLesDonneesQuandLEchelleChange)
{
    GrapheAnnote g;
    Tcourbe &v0 = g.voie(0);
    const Tcourbe &t = g.voie(voieTemps);
    Tdessin &d = g.ligne({t.XWindow(2), v0.XWindow(-1)}, {t.XWindow(8), v0.XWindow(2.5)});
    v0.Mini = -10;
    v0.Maxi = 10;
    g.voie(voieTemps).Maxi = 20;
    g.dessine();
    EXPECT_NEAR(d.x1i, t.XWindow(2), 1);
    EXPECT_NEAR(d.y1i, v0.XWindow(-1), 1);
    EXPECT_NEAR(d.x2i, t.XWindow(8), 1);
    EXPECT_NEAR(d.y2i, v0.XWindow(2.5), 1);
}

// A text anchored outside the plot is drawn at four fifths of the way back, on each side.
TEST(Annotations, TexteHorsDuTraceRameneAuxQuatreCinquiemes)
{
    struct Cas {
        const char *nom;
        double x, y;
    };
    const Cas cas[] = {{"a_droite", 50, 0}, {"a_gauche", -5, 0}, {"en_dessous", 5, -50}, {"au_dessus", 5, 50}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        GrapheAnnote g;
        g.graphe->Dessins.Add(texte({QStringLiteral("Hors")}, c.x, c.y));
        g.dessine();
        const Tdessin &d = *g.graphe->Dessins.Get(0);
        const Trectangle &lc = g.graphe->LimiteCourbe;
        const Trectangle &lf = g.graphe->LimiteFenetre;
        const Tcourbe &t = g.voie(voieTemps);
        const Tcourbe &v0 = g.voie(0);
        const int x = c.x > 10 ? (4 * lc.Right + lc.Left) / 5 : c.x < 0 ? (4 * lc.Left + lc.Right) / 5 : t.XWindow(c.x);
        const int y = c.y < -5 ? (4 * lc.Bottom + lc.Top) / 5 : c.y > 5 ? (4 * lf.Top + lf.Bottom) / 5 : v0.XWindow(c.y);
        EXPECT_EQ(d.x2i, x);
        EXPECT_EQ(d.y2i, y);
        EXPECT_GE(d.cadre.Left, lf.Left);
        EXPECT_LE(d.cadre.Right, lf.Right);
    }
}

// The hit test on what the last drawing placed: texts by their frame, lines by their ends or
// middle (a third of their length around each), the earliest annotation first.
TEST(Annotations, GetDessinTrouveLaPartieSousLaSourisEtLaPremiereDeLaListe)
{
    GrapheAnnote g;
    TlisteDessin &dessins = g.graphe->Dessins;
    dessins.Add(texte({QStringLiteral("Premier")}, 5, 0));
    dessins.Add(texte({QStringLiteral("Second, dessous")}, 5, 0));
    g.dessine();
    Tdessin *premier = dessins.Get(0);
    const Tdessin *second = dessins.Get(1);
    const auto ligne = [&](QPoint p1, QPoint p2) {
        auto d = std::make_unique<Tdessin>();
        d->isTexte = false;
        d->x1i = p1.x();
        d->y1i = p1.y();
        d->x2i = p2.x();
        d->y2i = p2.y();
        Tdessin *ref = d.get();
        dessins.Add(std::move(d));
        return ref;
    };
    // Drawn pixels: set after the drawing, as the mouse finds them.
    const Tdessin *horizontale = ligne({100, 200}, {400, 200});
    const Tdessin *verticale = ligne({520, 100}, {520, 400});
    const Tdessin *point = ligne({600, 500}, {600, 500});
    const Tdessin *lointaine = ligne({100, 100}, {1000000, 100});

    const QPoint centreTexte((premier->cadre.Left + premier->cadre.Right) / 2, premier->cadre.Top + 2);
    struct Cas {
        const char *nom;
        QPoint pointeur;
        const Tdessin *dessin;
        TselectDessin partie;
    };
    const Cas cas[] = {
        {"textes_superposes_le_premier", centreTexte, premier, sdCadre},
        {"bord_du_cadre", {premier->cadre.Right, premier->cadre.Bottom}, premier, sdCadre},
        {"pres_du_bout_1", {110, 203}, horizontale, sdPoint1},
        {"pres_du_bout_2", {390, 197}, horizontale, sdPoint2},
        {"pres_du_milieu", {250, 205}, horizontale, sdCentre},
        {"dans_le_prolongement_trop_loin_la_suivante", {520, 200}, verticale, sdCentre},
        {"a_15_pixels_de_la_ligne", {250, 215}, nullptr, sdNone},
        {"ligne_reduite_a_un_point", {601, 502}, point, sdCentre},
        {"ligne_vers_un_point_lointain", {300, 102}, lointaine, sdPoint1},
        {"rien", {700, 50}, nullptr, sdNone},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Tdessin *trouve = premier;
        TselectDessin partie = sdPoint2;
        g.graphe->GetDessin(c.pointeur.x(), c.pointeur.y(), trouve, partie);
        EXPECT_EQ(trouve, c.dessin);
        EXPECT_EQ(partie, c.partie);
    }
    EXPECT_NE(second, premier);
}

TEST(Annotations, AffecteCentreRectGardeLaTailleDansLaFenetre)
{
    GrapheAnnote g; // 800 × 600
    struct Cas {
        const char *nom;
        QPoint centre;
        QRect attendu;
    };
    const Cas cas[] = {
        {"au_milieu", {400, 300}, {350, 280, 100, 40}},
        {"contre_la_droite", {790, 300}, {700, 280, 100, 40}},
        {"contre_la_gauche", {10, 300}, {0, 280, 100, 40}},
        {"contre_le_bas", {400, 595}, {350, 560, 100, 40}},
        {"contre_le_haut", {400, 5}, {350, 0, 100, 40}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Trectangle r{10, 10, 110, 50};
        g.graphe->AffecteCentreRect(c.centre.x(), c.centre.y(), r);
        EXPECT_EQ(QRect(r.Left, r.Top, r.largeur(), r.hauteur()), c.attendu);
    }
}

// The rubber bands are drawn in not-XOR: a second drawing gives back every pixel, whatever
// lies under them (curves, texts) and at any pixel ratio.
TEST(Annotations, ElastiquesDessinesDeuxFoisRendentLImage)
{
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        GrapheAnnote g;
        g.tempsRegulier(500, 10);
        for (int i = 0; i < 500; ++i)
            g.voie(0).vecteurCourant[i] = 4 * std::sin(i / 20.0);
        g.graphe->CourantVersAff();
        g.graphe->Dessins.Add(texte({QStringLiteral("Sous l'élastique")}, 5, 1));
        QImage image(int(800 * ratio), int(600 * ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter p(&image);
        g.graphe->Canvas = &p;
        g.graphe->Draw();
        const QImage avant = image.copy();
        const Trectangle zone{120, 150, 470, 390};
        g.graphe->RectangleGr(zone);
        g.graphe->LineGr(zone);
        EXPECT_NE(image, avant);
        g.graphe->RectangleGr(zone);
        g.graphe->LineGr(zone);
        p.end();
        g.graphe->Canvas = nullptr;
        EXPECT_EQ(image, avant);
    }
}
