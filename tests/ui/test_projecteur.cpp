// The read-outs on a classroom projector's 1280×720 screen: this program runs under Xvfb with
// that screen (see CMakeLists.txt).
#include "AffichageGeometrie.h"
#include "OutilsUi.h"

#include "channels/PanneauVoies.h"
#include "platform/Preferences.h"

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Projecteur : public FenetreSurSimulateurTest
{
protected:
    void SetUp() override
    {
        QFile::remove(TPreferences::cheminParDefaut());
        FenetreSurSimulateurTest::SetUp();
    }
};

// The read-out's text fits its label, and its digits are at least `hauteur` pixels high.
void VerifieLecture(const QLabel &lecture, int hauteur)
{
    ASSERT_FALSE(lecture.text().isEmpty());
    const QFontMetrics fm(lecture.font());
    EXPECT_GE(lecture.font().pixelSize(), hauteur) << qPrintable(lecture.objectName());
    EXPECT_LE(fm.height(), lecture.height()) << qPrintable(lecture.objectName());
    EXPECT_LE(fm.horizontalAdvance(lecture.text()), lecture.width()) << qPrintable(lecture.text());
}

} // namespace

TEST_F(Projecteur, F6DonneTouLEcranAuxLecturesEtLeursChiffresGrandissent)
{
    fenetre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get())); // the keys go to the active window
    const QRect zone = fenetre->screen()->availableGeometry();
    ASSERT_EQ(zone.size(), QSize(1280, 720)) << "run under Xvfb with a 1280×720 screen";
    const QRect avant = fenetre->geometry();
    QLabel *lecture = fenetre->PanelVoies->lecture(0);
    ASSERT_TRUE(Attend([&] { return !lecture->text().isEmpty(); }));
    const int chiffresAvant = lecture->font().pixelSize();

    QTest::keyClick(fenetre.get(), Qt::Key_F6);
    ASSERT_TRUE(fenetre->VoltmetreItem->isChecked());
    EXPECT_TRUE(Attend([&] { return fenetre->frameGeometry() == zone; })) << qPrintable(Decrit(fenetre->frameGeometry()));
    const QRect voies(fenetre->PanelVoies->mapToGlobal(QPoint(0, 0)), fenetre->PanelVoies->size());
    EXPECT_GE(voies.width(), zone.width() * 9 / 10) << qPrintable(Decrit(voies));
    // Two channels share the height under the tool bars: digits a sixth of the screen's height,
    // several times those of the column.
    ASSERT_TRUE(Attend([&] { return !lecture->text().isEmpty(); }));
    VerifieLecture(*lecture, zone.height() / 6);
    VerifieLecture(*fenetre->PanelVoies->lecture(1), zone.height() / 6);
    EXPECT_GE(lecture->font().pixelSize(), 3 * chiffresAvant);

    // F6 again: the window goes back where it was, the read-outs to their column.
    QTest::keyClick(fenetre.get(), Qt::Key_F6);
    EXPECT_TRUE(Attend([&] { return fenetre->geometry() == avant; })) << qPrintable(Decrit(fenetre->geometry()));
    EXPECT_TRUE(Attend([&] { return lecture->font().pixelSize() <= chiffresAvant; }));
}
