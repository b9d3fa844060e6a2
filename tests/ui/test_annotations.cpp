// Annotating the graph in the window with the mouse and the drawing surface's menu.
#include "OutilsUi.h"
#include "PageFenetre.h"

#include "graph/Graphe.h"
#include "shell/AnnotationsFenetre.h"
#include "shell/Oscillo.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Annotations : public PageFenetreTest
{
protected:
    void SetUp() override
    {
        PageFenetreTest::SetUp();
        if (HasFatalFailure())
            return;
        annotations->LitOption = [this](Tdessin &d) {
            ++dialoguesOuverts;
            if (d.isTexte && reponse)
                d.Texte = texteSaisi;
            return reponse;
        };
    }
    void TearDown() override
    {
        if (QMenu *menu = annotations ? annotations->MenuDessin() : nullptr)
            menu->hide();
    }

    QWidget *surface() const { return fenetre->Oscillo; }
    Tgraphe &graphe() const { return fenetre->graphe(); }
    TlisteDessin &dessins() const { return graphe().Dessins; }

    // Left button from `de` to `a`, through a few points on the way.
    void glisse(QPoint de, QPoint a, Qt::KeyboardModifiers touches = {})
    {
        QTest::mousePress(surface(), Qt::LeftButton, touches, de);
        for (int pas = 1; pas <= 4; ++pas) {
            const QPoint p = de + (a - de) * pas / 4;
            QMouseEvent mouvement(QEvent::MouseMove, p, surface()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                                  touches);
            QApplication::sendEvent(surface(), &mouvement);
        }
        QTest::mouseRelease(surface(), Qt::LeftButton, touches, a);
    }
    // A right click at `p`: the names of the menu items it shows.
    QStringList menuEn(QPoint p)
    {
        QTest::mousePress(surface(), Qt::RightButton, {}, p);
        QContextMenuEvent demande(QContextMenuEvent::Mouse, p, surface()->mapToGlobal(p));
        QApplication::sendEvent(surface(), &demande);
        QTest::mouseRelease(surface(), Qt::RightButton, {}, p);
        QStringList items;
        QMenu *menu = annotations->MenuDessin();
        EXPECT_TRUE(menu->isVisible());
        for (QAction *a : menu->actions())
            if (a->isVisible())
                items << a->text();
        menu->hide();
        return items;
    }
    Tdessin &ajouteTexte(const QString &texte, QPoint ancre)
    {
        annotations->TexteItem->trigger();
        texteSaisi = QStringList{texte};
        QTest::mouseClick(surface(), Qt::LeftButton, {}, ancre);
        return *dessins().Get(dessins().Count() - 1);
    }

    bool reponse = true;
    QStringList texteSaisi{QStringLiteral("Texte")};
    int dialoguesOuverts = 0;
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

TEST_F(Annotations, LigneTireeALaSouris)
{
    struct Cas {
        const char *nom;
        QPoint de, a;
        Qt::KeyboardModifiers touches;
        bool ok;
        QPoint bout2; // (-1, -1): no line
        const char *erreur;
    };
    const Cas cas[] = {
        {"libre", {150, 300}, {420, 180}, {}, true, {420, 180}, nullptr},
        {"shift_horizontale", {150, 300}, {420, 280}, Qt::ShiftModifier, true, {420, 300}, nullptr},
        {"shift_verticale", {150, 300}, {170, 100}, Qt::ShiftModifier, true, {150, 100}, nullptr},
        {"trop_courte", {150, 300}, {151, 301}, {}, true, {-1, -1}, "Ligne trop courte"},
        {"dialogue_abandonne", {150, 300}, {420, 180}, {}, false, {-1, -1}, nullptr},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        dessins().Clear();
        dialogues.erreurs.clear();
        reponse = c.ok;
        annotations->LigneItem->trigger();
        EXPECT_EQ(annotations->Curseur, curLigne);
        EXPECT_EQ(surface()->cursor().shape(), Qt::UpArrowCursor);
        glisse(c.de, c.a, c.touches);
        EXPECT_EQ(annotations->Curseur, curSelect);
        EXPECT_EQ(surface()->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(dialogues.erreurs, c.erreur ? QStringList{QString::fromUtf8(c.erreur)} : QStringList());
        if (c.bout2.x() < 0) {
            EXPECT_EQ(dessins().Count(), 0);
            continue;
        }
        ASSERT_EQ(dessins().Count(), 1);
        const Tdessin &d = *dessins().Get(0);
        EXPECT_FALSE(d.isTexte);
        EXPECT_EQ(Point1(d), c.de);
        EXPECT_EQ(Point2(d), c.bout2);
        EXPECT_EQ(d.NumVoie, 0) << "the first curve shown gives the scale";
    }
}

TEST_F(Annotations, TextePoseAuClicOuOublieSurAbandon)
{
    Tdessin &texte = ajouteTexte(QStringLiteral("Maximum"), {300, 200});
    ASSERT_EQ(dessins().Count(), 1);
    EXPECT_EQ(texte.Texte, QStringList{QStringLiteral("Maximum")});
    EXPECT_EQ(Point2(texte), QPoint(300, 200));
    EXPECT_EQ(annotations->Curseur, curSelect);

    reponse = false;
    annotations->TexteItem->trigger();
    QTest::mouseClick(surface(), Qt::LeftButton, {}, {400, 250});
    EXPECT_EQ(dessins().Count(), 1);
    EXPECT_EQ(annotations->DessinCourant, nullptr);
    EXPECT_EQ(dialoguesOuverts, 2);
}

// A text dragged by its frame lands where the rubber frame was let go; the rubber frame is
// gone from the picture.
TEST_F(Annotations, TexteDeplaceParSonCadre)
{
    Tdessin &texte = ajouteTexte(QStringLiteral("Déplacé"), {300, 200});
    const QPoint saisi(texte.cadre.Left + 4, texte.cadre.Bottom - 3);
    glisse(saisi, saisi + QPoint(120, 90));
    EXPECT_EQ(Point2(texte), QPoint(420, 290));
    const QImage apres = fenetre->Oscillo->image().copy();
    fenetre->redessine();
    EXPECT_EQ(apres, fenetre->Oscillo->image());
}

// A repaint during a drag (an acquisition draws the page again) does not leave a ghost of the
// rubber frame behind.
TEST_F(Annotations, ElastiqueSansFantomeQuandLeGrapheEstRedessine)
{
    Tdessin &texte = ajouteTexte(QStringLiteral("Cadre"), {300, 200});
    const Trectangle cadre = texte.cadre;
    const QPoint saisi((cadre.Left + cadre.Right) / 2, (cadre.Top + cadre.Bottom) / 2);
    QTest::mousePress(surface(), Qt::LeftButton, {}, saisi);
    fenetre->redessine();
    const QPoint lache = saisi + QPoint(100, 60);
    QMouseEvent mouvement(QEvent::MouseMove, lache, surface()->mapToGlobal(lache), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(surface(), &mouvement);

    QImage sansElastique = fenetre->Oscillo->image().copy();
    {
        QPainter p(&sansElastique);
        graphe().Canvas = &p;
        graphe().RectangleGr({cadre.Left + 100, cadre.Top + 60, cadre.Right + 100, cadre.Bottom + 60});
        graphe().Canvas = nullptr;
    }
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, saisi);
    fenetre->redessine(); // the text back where it was: the picture of the page alone
    EXPECT_EQ(sansElastique, fenetre->Oscillo->image());
}

TEST_F(Annotations, BoutDeLigneDeplaceEtAimante)
{
    annotations->LigneItem->trigger();
    glisse({150, 300}, {450, 150});
    ASSERT_EQ(dessins().Count(), 1);
    const Tdessin &ligne = *dessins().Get(0);
    glisse({446, 153}, {504, 283}, Qt::ShiftModifier);
    EXPECT_EQ(Point1(ligne), QPoint(150, 300));
    EXPECT_EQ(Point2(ligne), QPoint(508, 300)) << "the grabbed point keeps its offset, then snaps";
    glisse({300, 300}, {320, 250});
    EXPECT_EQ(Point1(ligne), QPoint(170, 250));
    EXPECT_EQ(Point2(ligne), QPoint(528, 250));
}

TEST_F(Annotations, MenuSelonCeQuiEstSousLaSouris)
{
    const QStringList toujours = {QStringLiteral("Ligne"), QStringLiteral("Texte"), QStringLiteral("Identification"),
                                  QStringLiteral("Analyse"), QStringLiteral("Oscilloscope")};
    Tdessin &texte = ajouteTexte(QStringLiteral("À supprimer"), {300, 200});
    const QPoint surLeTexte((texte.cadre.Left + texte.cadre.Right) / 2, texte.cadre.Top + 3);
    EXPECT_EQ(menuEn(surLeTexte), QStringList{QStringLiteral("&Supprimer")} + QStringList{QStringLiteral("&Propriétés")} + toujours);
    EXPECT_EQ(annotations->DessinCourant, &texte);
    annotations->SupprimerItem->trigger();
    EXPECT_EQ(dessins().Count(), 0);
    EXPECT_EQ(menuEn(surLeTexte), toujours) << "the text is gone, the click falls on empty graph";
    EXPECT_EQ(annotations->DessinCourant, nullptr);
}

TEST_F(Annotations, IdentificationParVoieEtSansDialogue)
{
    ajouteTexte(QStringLiteral("Reste"), {500, 400});
    annotations->IdentificationItem->trigger();
    ASSERT_EQ(dessins().Count(), 3);
    const Tdessin &u = *dessins().Get(1);
    const Tdessin &t = *dessins().Get(2);
    EXPECT_TRUE(u.isIdentification);
    EXPECT_EQ(u.NumVoie, 0);
    EXPECT_EQ(t.NumVoie, 2);
    EXPECT_EQ(u.Texte, QStringList{QStringLiteral("U=Tension")});
    EXPECT_EQ(t.y2i - u.y2i, fenetre->fontMetrics().height());
    EXPECT_EQ(u.x2i, graphe().LimiteCourbe.Left + surface()->width() / 10);

    const int avant = dialoguesOuverts;
    menuEn({u.cadre.Left + 2, u.cadre.Top + 2});
    annotations->ProprietesItem->trigger();
    EXPECT_EQ(dialoguesOuverts, avant) << "a label has no properties to edit";

    annotations->IdentificationItem->trigger();
    ASSERT_EQ(dessins().Count(), 1);
    EXPECT_EQ(dessins().Get(0)->Texte, QStringList{QStringLiteral("Reste")});
}

// Annotations are part of the page: a resize keeps them on their data.
TEST_F(Annotations, SuiventLesDonneesAuRedimensionnement)
{
    annotations->LigneItem->trigger();
    const Tcourbe &t = graphe().voie(voieTemps);
    const Tcourbe &u = graphe().voie(0);
    glisse({t.XWindow(0.25), u.XWindow(1)}, {t.XWindow(0.75), u.XWindow(-1)});
    fenetre->resize(760, 520);
    QCoreApplication::processEvents();
    fenetre->redessine();
    const Tdessin &d = *dessins().Get(0);
    EXPECT_NEAR(d.x1i, t.XWindow(0.25), 1);
    EXPECT_NEAR(d.y1i, u.XWindow(1), 1);
    EXPECT_NEAR(d.x2i, t.XWindow(0.75), 1);
    EXPECT_NEAR(d.y2i, u.XWindow(-1), 1);
}
