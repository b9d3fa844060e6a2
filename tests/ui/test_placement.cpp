// Where a window goes on a screen's available area, frame included.
#include "AffichageGeometrie.h"
#include "shell/PlacementFenetre.h"

#include <gtest/gtest.h>

namespace {

const QSize minimum(550, 380);
const QMargins cadre(4, 28, 4, 4); // title bar and borders
const QRect netbook(0, 0, 1024, 600);
const QRect netbookBarreEnHaut(0, 32, 1024, 568); // a panel along the top
const QRect projecteurADroite(1920, 0, 1280, 720);

} // namespace

TEST(Placement, RameneDansLaZone)
{
    const struct {
        const char *nom;
        QRect client;
        QRect zone;
        QRect attendu;
    } cas[] = {
        {"fits: unchanged", {100, 80, 700, 450}, netbook, {100, 80, 700, 450}},
        {"title bar above the screen", {100, 10, 700, 450}, netbook, {100, 28, 700, 450}},
        {"too large: the frame takes the whole zone", {0, 0, 1048, 747}, netbookBarreEnHaut, {4, 60, 1016, 536}},
        {"off the right edge", {900, 100, 700, 450}, netbook, {320, 100, 700, 450}},
        {"screen gone on the left", {-1500, 300, 800, 500}, netbook, {4, 96, 800, 500}},
        {"on a second screen", {2000, 50, 1600, 900}, projecteurADroite, {1924, 28, 1272, 688}},
        {"never below the minimum", {0, 0, 700, 450}, QRect(0, 0, 480, 320), {4, 28, 550, 380}},
    };
    for (const auto &c : cas)
        EXPECT_EQ(RameneDansZone(c.client, cadre, c.zone, minimum), c.attendu) << c.nom;
}

TEST(Placement, PremierDemarrageCentreOuRemplit)
{
    // The design size on a large screen, centred.
    EXPECT_EQ(GeometrieDepart({1048, 747}, cadre, {0, 0, 1920, 1080}, minimum), QRect(436, 178, 1048, 747));
    // Too high for a projector: as high as fits, still centred across.
    EXPECT_EQ(GeometrieDepart({1048, 747}, cadre, {0, 0, 1280, 720}, minimum), QRect(116, 28, 1048, 688));
    // A netbook: the whole available area.
    EXPECT_EQ(GeometrieDepart({1048, 747}, cadre, netbookBarreEnHaut, minimum), QRect(4, 60, 1016, 536));
}
