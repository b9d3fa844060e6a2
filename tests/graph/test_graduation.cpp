#include "graph/Courbe.h"
#include "graph/Graduation.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

namespace {

// Labels of the graduations of [mini, maxi], as the vertical axis writes them.
QStringList etiquettes(bool grandAxe, double mini, double maxi)
{
    Tcourbe c(QStringLiteral("V0"), 0, QString(), QStringLiteral("V"));
    c.Mini = mini;
    c.Maxi = maxi;
    c.setDelta(grandAxe, mini, maxi);
    QStringList textes;
    TparcoursGraduation parcours(c.graduation(), c.Maxi);
    double v;
    while (parcours.suivant(v))
        textes << c.etiquette(v, 1000);
    return textes;
}

struct CasGraduation {
    bool grandAxe;
    double mini, maxi;
    double deltaAxe, pointDebut, exposant;
    QStringList textes;
};

} // namespace

TEST(Graduation, StepsStartPowerAndLabels)
{
    const CasGraduation cas[] = {
        // 10 = Maxi ends the walk before it is written.
        {true, 0, 10, 2, 0, 1, {"0", "2", "4", "6", "8"}},
        // Narrow: 1 / 0.2 = 5 is not below 5, so the step is 5.
        {false, 0, 10, 5, 0, 1, {"0", "5"}},
        // Single precision reaches 0.0029999998 after six steps: that is Maxi, not a label.
        {true, -0.003, 0.003, 0.001, -0.003, 0.001, {"-3", "-2", "-1", "0", "1", "2"}},
        {true, -5, 5, 2, -4, 1, {"-4", "-2", "0", "2", "4"}},
        {true, 0, 2500, 500, 0, 1000, {"0", "0.5", "1", "1.5", "2"}},
        // A step below 1 writes the labels in thousandths (the title then says m).
        {false, 0.5, 0.9, 0.1, 0.5, 0.001, {"500", "600", "700", "800"}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(c.mini).arg(c.maxi).toStdString());
        const Tgraduation g = CalculeGraduation(c.grandAxe, c.mini, c.maxi);
        EXPECT_DOUBLE_EQ(g.deltaAxe, c.deltaAxe);
        EXPECT_NEAR(g.pointDebut, c.pointDebut, 1e-12);
        EXPECT_DOUBLE_EQ(g.exposant, c.exposant);
        EXPECT_GE(g.NbreChiffre, 3);
        EXPECT_LE(g.NbreChiffre, 4);
        EXPECT_EQ(etiquettes(c.grandAxe, c.mini, c.maxi), c.textes);
    }
}

TEST(Graduation, ValueNearZeroFromSinglePrecisionStepsIsWrittenZero)
{
    // Stepping by 0.1 in single precision passes a few 1e-9 away from 0.
    Tcourbe c(QStringLiteral("U"), 0, QString(), QStringLiteral("V"));
    c.Mini = -0.3;
    c.Maxi = 0.6;
    c.setDelta(true, c.Mini, c.Maxi);
    TparcoursGraduation parcours(c.graduation(), c.Maxi);
    double v;
    bool trouve = false;
    while (!trouve && parcours.suivant(v))
        trouve = std::fabs(v) < 1e-6;
    ASSERT_TRUE(trouve);
    EXPECT_NE(v, 0.0);
    EXPECT_EQ(c.etiquette(v, 1000), QStringLiteral("0"));
}

TEST(Graduation, DegenerateRangesEndWithFewGraduations)
{
    struct Cas {
        double mini, maxi;
    };
    const Cas cas[] = {
        {3, 3},                 // empty span
        {5, -5},                // reversed
        {1000, 1000.0001},      // step far below the float resolution of the values
        {-1e300, 1e300},        // beyond single precision
        {0, std::nan("")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.mini);
        const Tgraduation g = CalculeGraduation(true, c.mini, c.maxi);
        EXPECT_TRUE(std::isfinite(g.deltaAxe) && g.deltaAxe > 0);
        TparcoursGraduation parcours(g, c.maxi);
        int n = 0;
        double v;
        while (parcours.suivant(v) && n < 100000)
            ++n;
        EXPECT_LE(n, 20);
    }
}
