#include "OutilsGraphe.h"

#include <gtest/gtest.h>

namespace {

// The layout alone, with a fixed character size: no painter needed.
struct Disposition : ::testing::Test {
    Disposition()
    {
        g.LimiteFenetre = {0, 0, 800, 600};
        g.HautCarac = 16;
        g.LargCarac = 8;
        g.Marge = 4;
    }
    TreglagesAcquisition reglages;
    Tgraphe g{reglages};
};

} // namespace

TEST_F(Disposition, StackedStripsGiveEqualBandsSeparatedByTheMargin)
{
    g.AnalyseurLogique = true;
    for (int i : {0, 1, 3})
        g.voie(i).active = true;
    ASSERT_TRUE(g.Disposition());
    EXPECT_EQ(g.NbreCourbe, 3);
    EXPECT_TRUE(g.avecAxeY) << "each strip has its own axis";
    EXPECT_FALSE(g.voie(2).Yvisible);
    // Left: margin + 4 characters; bottom: margin + one text line; no top room in strips.
    EXPECT_EQ(g.LimiteCourbe.Left, 36);
    EXPECT_EQ(g.LimiteCourbe.Top, 0);
    EXPECT_EQ(g.LimiteCourbe.Bottom, 580);
    const int h = 580 / 3 - 4;
    int haut = 4;
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.voie(i).courbeTop, haut);
        EXPECT_EQ(g.voie(i).courbeBottom - g.voie(i).courbeTop, h);
        // The strip's range fills it exactly, values growing upwards.
        EXPECT_EQ(g.voie(i).XWindow(g.voie(i).Maxi), g.voie(i).courbeTop);
        EXPECT_EQ(g.voie(i).XWindow(g.voie(i).Mini), g.voie(i).courbeBottom);
        haut = g.voie(i).courbeBottom + 4;
    }
}

TEST_F(Disposition, SuperposedCurvesShareThePlottingArea)
{
    g.avecUnAxe = true;
    g.voie(voieTemps).Mini = 0;
    g.voie(voieTemps).Maxi = 1;
    g.voie(0).active = true;
    g.voie(voieCalculee).active = true;
    g.voie(voieCalculee).Mini = 0;
    g.voie(voieCalculee).Maxi = 100;
    ASSERT_TRUE(g.Disposition());
    EXPECT_EQ(g.NbreCourbe, 2);
    EXPECT_EQ(g.LimiteCourbe.Left, 36);
    EXPECT_EQ(g.LimiteCourbe.Top, 4 + 16);
    EXPECT_EQ(g.LimiteCourbe.Bottom, 580);
    EXPECT_EQ(g.LimiteCourbe.Right, 800);
    for (int i : {0, voieCalculee}) {
        EXPECT_EQ(g.voie(i).courbeTop, 20);
        EXPECT_EQ(g.voie(i).courbeBottom, 580);
    }
    EXPECT_EQ(g.voie(0).XWindow(0), 300);
    EXPECT_EQ(g.voie(voieCalculee).XWindow(50), 300);
    // The abscissa spans the whole width.
    EXPECT_EQ(g.abscisse().XWindow(0), 36);
    EXPECT_EQ(g.abscisse().XWindow(1), 800);
}

TEST_F(Disposition, NoVisibleCurveStopsTheLayout)
{
    EXPECT_FALSE(g.Disposition());
    // Synchro capsules are not drawn, unless they measure a frequency.
    g.voie(0).active = true;
    g.voie(0).indexCapsule = 3;
    EXPECT_FALSE(g.Disposition());
    g.voie(0).mesureFreq = true;
    EXPECT_TRUE(g.Disposition());
    // The abscissa curve is never drawn as a curve.
    g.voieAbscisse = 0;
    EXPECT_FALSE(g.Disposition());
}

TEST_F(Disposition, RoomForAxesDependsOnTheWindowSize)
{
    g.voie(0).active = true;
    g.avecUnAxe = true;
    g.LimiteFenetre = {0, 0, 150, 90};
    ASSERT_TRUE(g.Disposition());
    EXPECT_FALSE(g.avecAxeX);  // 20 characters do not fit
    EXPECT_FALSE(g.avecAxeY);  // 5/4 of a line is not below a fifth of the height
    EXPECT_FALSE(g.grandAxeX);
    EXPECT_EQ(g.LimiteCourbe.Left, 4);
    EXPECT_EQ(g.LimiteCourbe.Bottom, 86);
}

TEST_F(Disposition, ScaleFromTheData)
{
    Tcourbe &v0 = g.voie(0);
    v0.active = true;
    g.NbreAff = 100;
    for (int i = 0; i < 100; ++i)
        v0.vecteurAff[i] = 1 + i / 99.0;
    ASSERT_TRUE(g.Disposition());
    EXPECT_EQ(v0.XWindow(5), v0.courbeTop);

    g.loupeAuto = true;
    ASSERT_TRUE(g.Disposition());
    // Extremes 1 and 2 widened by a fiftieth of the 10 V range.
    EXPECT_EQ(v0.XWindow(2.2), v0.courbeTop);
    EXPECT_EQ(v0.XWindow(0.8), v0.courbeBottom);

    g.loupeAuto = false;
    v0.AffPositif = true;
    ASSERT_TRUE(g.Disposition());
    EXPECT_EQ(v0.XWindow(0), v0.courbeBottom);

    v0.AffPositif = false;
    v0.indexCapsule = 41;
    v0.setNomUnite(QStringLiteral("%"));
    v0.Mini = 0;
    v0.Maxi = 100;
    ASSERT_TRUE(g.Disposition());
    EXPECT_EQ(v0.XWindow(22), v0.courbeTop) << "the oxygen meter shows 0..22 %";
}

TEST_F(Disposition, OscilloscopeAppliesGainAndOffsetWithoutAxes)
{
    Tcourbe &v0 = g.voie(0);
    v0.active = true;
    g.voie(1).active = true;
    g.isOscillo = true;
    ASSERT_TRUE(g.Disposition());
    EXPECT_FALSE(g.avecAxeX);
    EXPECT_FALSE(g.avecAxeY);
    const double a = v0.a;
    const double b = v0.b;

    // Superposed whatever the stacked choice, which is kept for when the view is left.
    g.AnalyseurLogique = true;
    v0.coeffY = 2;
    v0.decalageY = 10;
    ASSERT_TRUE(g.Disposition());
    EXPECT_TRUE(g.AnalyseurLogique);
    EXPECT_DOUBLE_EQ(v0.a, 2 * a);
    EXPECT_DOUBLE_EQ(v0.b, b + 10);
    EXPECT_DOUBLE_EQ(g.voie(1).a, a) << "gains are per channel";

    g.isOscillo = false;
    ASSERT_TRUE(g.Disposition());
    EXPECT_LT(v0.courbeBottom, g.voie(1).courbeTop) << "stacked again";
}

TEST_F(Disposition, EmptyAbscissaRangeIsRepaired)
{
    g.voie(0).active = true;
    g.voie(voieTemps).Mini = 3;
    g.voie(voieTemps).Maxi = 3;
    ASSERT_TRUE(g.Disposition());
    EXPECT_EQ(g.voie(voieTemps).Maxi, 4);
    EXPECT_EQ(g.abscisse().XWindow(4), g.LimiteCourbe.Right);
}

TEST_F(Disposition, AxisTitleCarriesThePrefixOfTheGraduation)
{
    Tcourbe &v0 = g.voie(0);
    v0.active = true;
    v0.Mini = -0.003;
    v0.Maxi = 0.003;
    ASSERT_TRUE(g.Disposition());
    ASSERT_TRUE(g.grandAxeY);
    EXPECT_DOUBLE_EQ(v0.deltaAxe, 0.001);
    EXPECT_DOUBLE_EQ(v0.exposant, 0.001);
    EXPECT_EQ(v0.NomAxe(v0.exposant), QStringLiteral("V0/mV"));
    // The bounds sit on the strip's edges: only the graduations inside are drawn.
    QStringList textes;
    for (const Tgraduee &gr : g.graduationsY(v0))
        if (gr.avecTexte)
            textes << gr.texte;
    EXPECT_EQ(textes, (QStringList{"-2", "-1", "0", "1", "2"}));
    g.voie(voieTemps).Mini = 0;
    g.voie(voieTemps).Maxi = 0.5;
    ASSERT_TRUE(g.Disposition());
    EXPECT_EQ(g.abscisse().NomAxe(g.abscisse().exposant), QStringLiteral("t/ms"));
}

TEST_F(Disposition, GraduationsInsideThePlottingAreaWithRoomForTheirLabels)
{
    g.voie(0).active = true;
    Tcourbe &t = g.voie(voieTemps);
    t.Mini = 0;
    t.Maxi = 10;
    ASSERT_TRUE(g.Disposition());
    ASSERT_TRUE(g.grandAxeX);
    std::vector<int> pixels;
    QStringList textes;
    for (const Tgraduee &gr : g.graduationsX()) {
        pixels.push_back(gr.pixel);
        if (gr.avecTexte)
            textes << gr.texte;
    }
    // 0 lies on the left edge and 10 ends the walk: ticks at 2, 4, 6 and 8.
    EXPECT_EQ(pixels, (std::vector<int>{t.XWindow(2), t.XWindow(4), t.XWindow(6), t.XWindow(8)}));
    EXPECT_EQ(textes, (QStringList{"2", "4", "6", "8"}));

    // Narrow window: steps of 5; the label at 5 still fits.
    g.LimiteFenetre = {0, 0, 300, 600};
    ASSERT_TRUE(g.Disposition());
    ASSERT_FALSE(g.grandAxeX);
    ASSERT_EQ(g.graduationsX().size(), 1u);
    EXPECT_EQ(g.graduationsX()[0].texte, QStringLiteral("5"));
}

// The stimulation channel (0..8 V) drawn before any point spans 0..10 mV: its labels are those
// millivolts, not zeros measured against the channel's 8 V.
TEST_F(Disposition, LabelsOfANarrowerSpanThanTheChannelsRange)
{
    Tcourbe &stimul = g.voie(0);
    stimul.active = true;
    stimul.Mini = 0;
    stimul.Maxi = 8;
    g.CapsuleStimul = true;
    reglages.VoieSynchro = 0;
    ASSERT_TRUE(g.Disposition());
    ASSERT_DOUBLE_EQ(stimul.exposant, 0.001);
    QStringList textes;
    for (const Tgraduee &gr : g.graduationsY(stimul))
        if (gr.avecTexte)
            textes << gr.texte;
    EXPECT_EQ(textes, (QStringList{"0", "2", "4", "6", "8"}));
}
