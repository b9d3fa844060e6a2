// A laptop screen and a high-density one at 200 % side by side (offscreen platform with the
// screens of deux-ecrans.json): the graph follows the window from one to the other.
#include "OutilsUi.h"

#include "graph/Graphe.h"
#include "shell/Oscillo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The graph's image has the pixels of the screen the window is on.
bool ImageAuRatio(const TOscillo &oscillo, double ratio)
{
    const QImage &image = oscillo.image();
    return image.devicePixelRatio() == ratio && image.size() == oscillo.size() * ratio;
}

// Share of the curve's pixels that come in aligned 2×2 blocks: all of them when the curve is
// drawn in layout pixels and blown up.
double PartEnBlocs(const QImage &image, QRgb couleur)
{
    int blocs = 0, entiers = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const int n = (image.pixel(x, y) == couleur) + (image.pixel(x + 1, y) == couleur)
                + (image.pixel(x, y + 1) == couleur) + (image.pixel(x + 1, y + 1) == couleur);
            blocs += n > 0;
            entiers += n == 4;
        }
    return blocs ? double(entiers) / blocs : 1;
}

} // namespace

TEST(DeuxEcrans, LeGrapheEstRedessineALaDensiteDeLEcranOuVaLaFenetre)
{
    const QList<QScreen *> ecrans = QGuiApplication::screens();
    ASSERT_EQ(ecrans.size(), 2) << "run with the screens of deux-ecrans.json";
    ASSERT_EQ(ecrans[1]->devicePixelRatio(), 2);

    auto fenetre = FenetreSansInterface();
    BrancheVoies(*fenetre, {{0, QStringLiteral("U")}});
    Tcourbe &temps = fenetre->graphe().voie(voieTemps);
    Tcourbe &u = fenetre->graphe().voie(0);
    constexpr int n = 20001;
    for (int i = 0; i < n; ++i) {
        temps.vecteurCourant[i] = double(i) / (n - 1);
        u.vecteurCourant[i] = 4 * std::sin(i * 0.0013);
    }
    fenetre->graphe().NbreCourant = n;
    fenetre->graphe().CourantVersAff();
    fenetre->AfficheReglage();
    fenetre->setGeometry(100, 100, 900, 600);
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    TOscillo &oscillo = *fenetre->Oscillo;
    EXPECT_TRUE(Attend([&] { return ImageAuRatio(oscillo, 1); }));

    // Dragged onto the screen at 200 %: drawn again with its pixels.
    fenetre->move(ecrans[1]->geometry().topLeft() + QPoint(100, 100));
    ASSERT_TRUE(Attend([&] { return fenetre->screen() == ecrans[1]; }));
    EXPECT_TRUE(Attend([&] { return ImageAuRatio(oscillo, 2); }));
    EXPECT_LT(PartEnBlocs(oscillo.image(), QColor(u.couleur).rgb()), 0.5);

    // And back.
    fenetre->move(QPoint(100, 100));
    EXPECT_TRUE(Attend([&] { return ImageAuRatio(oscillo, 1); }));
}
