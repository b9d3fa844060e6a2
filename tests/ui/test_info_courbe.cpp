// "Information", opened with "Analyse" from the graph's menu, on pages drawn in the window.
#include "OutilsUi.h"
#include "PageFenetre.h"

#include "graph/Graphe.h"
#include "graph/PropCourbe.h"
#include "shell/AnnotationsFenetre.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class InfoCourbe : public PageFenetreTest
{
protected:
    TPropCourbeForm *ouvre()
    {
        annotations->AnalyseItem->trigger();
        TPropCourbeForm *info = annotations->propCourbe();
        EXPECT_TRUE(info && info->isVisible());
        return info;
    }
    // The value column of a grid, top to bottom.
    static QStringList valeurs(const QTableWidget *grille)
    {
        QStringList v;
        for (int ligne = 0; ligne < grille->rowCount(); ++ligne)
            v << grille->item(ligne, 1)->text();
        return v;
    }
    // The number of a figure written in `unite`; NaN when it is written otherwise.
    static double nombre(const QString &texte, const char *unite)
    {
        const QString u = QString::fromUtf8(unite);
        if (!texte.endsWith(u))
            return std::nan("");
        return texte.chopped(u.size()).toDouble();
    }
    static void choisit(QComboBox *liste, int voie)
    {
        liste->setCurrentIndex(voie);
        emit liste->activated(voie);
    }
};

} // namespace

// U a 50 Hz sine of 3 V, T the same lagging a quarter period, over 10 periods; no sample
// falls on a zero crossing, as with a real signal.
TEST_F(InfoCourbe, SinusA50HzEtDecalageDUnQuartDePeriode)
{
    const double w = 2 * M_PI * 50;
    RemplitPage(*fenetre, 1000, 0.0002, [w](int v, double t) {
        return v == 0 ? 3 * std::sin(w * t - 0.3) : 3 * std::sin(w * t - 0.3 - M_PI / 2);
    });
    TPropCourbeForm *info = ouvre();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ComboBox1->itemText(0), QStringLiteral("U"));
    EXPECT_EQ(info->ComboBox2->itemText(2), QStringLiteral("T"));
    EXPECT_EQ(info->ComboBox2->itemText(1), fenetre->graphe().voie(1).nom);

    const QStringList u = valeurs(info->Grid1);
    EXPECT_EQ(u[0], QStringLiteral("50 Hz"));
    EXPECT_EQ(u[1], QStringLiteral("20 ms"));
    EXPECT_NEAR(nombre(u[2], " V"), 6, 0.01);
    EXPECT_NEAR(nombre(u[3], " V"), 3 / std::sqrt(2.0), 0.02) << "amplitude / √2";
    EXPECT_LT(std::abs(nombre(u[4], " µV")), 1000) << "a mean of nearly 0";
    EXPECT_EQ(info->Grid1->item(0, 1)->foreground().color(), QColor::fromRgb(fenetre->graphe().voie(0).couleur));

    EXPECT_EQ(valeurs(info->Grid2)[0], QStringLiteral("voie non active")) << "socket 1 has nothing";
    EXPECT_TRUE(info->CourbeEdit12->text().isEmpty());
    EXPECT_EQ(valeurs(info->Grid12), QStringList({QString(), QString()}));

    choisit(info->ComboBox2, 2);
    EXPECT_EQ(info->courbe2, 2);
    EXPECT_EQ(valeurs(info->Grid2)[0], QStringLiteral("50 Hz"));
    EXPECT_EQ(info->CourbeEdit12->text(), QStringLiteral("Position de U/T"));
    EXPECT_EQ(valeurs(info->Grid12), QStringList({QStringLiteral("90 °"), QStringLiteral("5 ms")}));
}

// Too short a page for a period: the figures that need one say "?", the others stay.
TEST_F(InfoCourbe, MoinsDe16PointsDonnentUnPointDInterrogation)
{
    RemplitPage(*fenetre, 10, 0.001, [](int v, double t) { return v == 0 ? 1 + 100 * t : 2.0; });
    TPropCourbeForm *info = ouvre();
    ASSERT_TRUE(info);
    const QStringList u = valeurs(info->Grid1);
    EXPECT_EQ(u[0], QStringLiteral("?"));
    EXPECT_EQ(u[1], QStringLiteral("?"));
    EXPECT_EQ(u[2], QStringLiteral("900 mV"));
    EXPECT_TRUE(u[3].isEmpty());
    EXPECT_EQ(u[4], QStringLiteral("1.45 V"));
}

// Open, the window follows each new page drawn; closed, it is made again on the next "Analyse".
TEST_F(InfoCourbe, SuitChaquePageEtRevientApresFermeture)
{
    TPropCourbeForm *info = ouvre();
    ASSERT_TRUE(info);
    RemplitPage(*fenetre, 1000, 0.0001, [](int, double t) { return std::sin(2 * M_PI * 200 * t + 0.3); });
    EXPECT_EQ(valeurs(info->Grid1)[0], QStringLiteral("200 Hz"));

    annotations->AnalyseItem->trigger();
    EXPECT_FALSE(info->isVisible());
    annotations->AnalyseItem->trigger();
    EXPECT_TRUE(info->isVisible());
    QTest::mouseClick(info->FermerBtn, Qt::LeftButton);
    EXPECT_FALSE(info->isVisible());

    delete info;
    EXPECT_EQ(annotations->propCourbe(), nullptr);
    TPropCourbeForm *nouvelle = ouvre();
    ASSERT_TRUE(nouvelle);
    EXPECT_EQ(valeurs(nouvelle->Grid1)[0], QStringLiteral("200 Hz"));
}
