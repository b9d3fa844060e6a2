/*
 * Builds the window the graph tests use: OuvrePageFenetre opens it without an interface, waits
 * until it is exposed and past its first start, stops both timers, plugs two channels and fills a
 * page through RemplitPage. PageFenetreTest::SetUp then takes its annotation handler.
 */
#include "PageFenetre.h"

#include "OutilsUi.h"

#include "graph/Graphe.h"
#include "shell/AnnotationsFenetre.h"
#include "shell/Oscillo.h"

#include <QFrame>
#include <QTest>

#include <cmath>

std::unique_ptr<TVarnelMainForm> OuvrePageFenetre(DialoguesEnregistres &dialogues)
{
    auto fenetre = FenetreSansInterface(&dialogues);
    fenetre->resize(1000, 700);
    fenetre->show();
    if (!QTest::qWaitForWindowExposed(fenetre.get()))
        return nullptr;
    TVarnelMainForm *f = fenetre.get();
    // A null return makes SetUp's ASSERT_TRUE fail the test rather than drive a half-started
    // window.
    if (!Attend([f] { return !f->premiereFois; }))
        return nullptr;
    f->moteur().Timer.stop();
    f->moteur().reconnaissance.TimerReco.stop();
    // PanelAbsent is hidden so that the graph stays in view.
    f->PanelAbsent->hide();
    BrancheVoies(*f, {{0, QStringLiteral("U")}, {2, QStringLiteral("T")}});
    for (int v : {0, 2}) {
        Tcourbe &c = f->graphe().voie(v);
        c.Mini = -5;
        c.Maxi = 5;
    }
    f->graphe().voie(0).signif = QStringLiteral("Tension");
    RemplitPage(*f, 100, 0.01, [](int v, double t) { return v == 0 ? 4 * std::sin(2 * M_PI * 5 * t) : 8 * t - 4; });
    return fenetre;
}

void RemplitPage(TVarnelMainForm &fenetre, int n, double periode, const std::function<double(int, double)> &valeur)
{
    Tgraphe &g = fenetre.graphe();
    Tcourbe &t = g.voie(voieTemps);
    t.Mini = 0;
    // std::max keeps the time axis non-empty: n = 0 with periode 0.01 still gives Maxi 0.01, and n
    // = 100 gives 1 s.
    t.Maxi = std::max(n, 1) * periode;
    fenetre.reglages().PeriodeEch = periode;
    for (int i = 0; i < n; ++i) {
        t.vecteurCourant[i] = i * periode;
        for (int v : {0, 2})
            g.voie(v).vecteurCourant[i] = valeur(v, i * periode);
    }
    // The count is set only once every point is written, and CourantVersAff runs before the
    // redraw.
    g.NbreCourant = n;
    g.CourantVersAff();
    fenetre.redessine();
}

void PageFenetreTest::SetUp()
{
    fenetre = OuvrePageFenetre(dialogues);
    ASSERT_TRUE(fenetre);
    annotations = fenetre->findChild<TAnnotationsFenetre *>();
    ASSERT_TRUE(annotations);
}
