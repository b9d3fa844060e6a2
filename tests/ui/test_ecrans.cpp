// The window and its dialogs on a netbook's 1024×600 screen: this program runs under Xvfb with
// that screen (see CMakeLists.txt).
#include "AffichageGeometrie.h"
#include "OutilsUi.h"

#include "platform/Preferences.h"
#include "shell/Aide.h"
#include "shell/ConfigDialogue.h"
#include "shell/DialoguesFenetre.h"
#include "shell/FenetreAide.h"
#include "shell/ModeAcqDlg.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

QRect Zone(const QWidget &w)
{
    return w.screen()->availableGeometry();
}

// The whole window, frame included, is on the screen, and its layout got the room it needs.
void VerifieDansEcran(const QWidget &w, const QString &nom)
{
    EXPECT_EQ(w.screen()->size(), QSize(1024, 600)) << "run under Xvfb with a 1024×600 screen";
    EXPECT_TRUE(Zone(w).contains(w.frameGeometry()))
        << qPrintable(nom) << ": " << qPrintable(Decrit(w.frameGeometry())) << " on " << qPrintable(Decrit(Zone(w)));
    const QSize besoin = w.minimumSizeHint();
    EXPECT_TRUE(w.width() >= besoin.width() && w.height() >= besoin.height())
        << qPrintable(nom) << " squeezed: " << w.width() << "×" << w.height() << " for " << besoin.width() << "×"
        << besoin.height();
}

// Every control the window shows lies on the screen.
void VerifieControlesDansEcran(const QWidget &fenetre)
{
    for (const QWidget *w : fenetre.findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != &fenetre || w->size().isEmpty())
            continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_TRUE(Zone(fenetre).contains(r)) << qPrintable(w->objectName()) << " (" << w->metaObject()->className()
                                               << ") at " << qPrintable(Decrit(r));
    }
}

// Shows a dialog modally, checks it once it is on screen, then closes it.
void VerifieModal(const QString &nom, const std::function<void()> &ouvre)
{
    bool vu = false;
    QTimer attente;
    QObject::connect(&attente, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        attente.stop();
        vu = true;
        VerifieDansEcran(*modal, nom);
        modal->close();
    });
    attente.start(20);
    ouvre();
    EXPECT_TRUE(vu) << qPrintable(nom);
}

void OubliePreferences()
{
    QFile::remove(TPreferences::cheminParDefaut());
}

} // namespace

class Netbook : public FenetreSurSimulateurTest
{
protected:
    void SetUp() override
    {
        OubliePreferences();
        FenetreSurSimulateurTest::SetUp();
    }
};

TEST_F(Netbook, LaFenetreEtTousSesControlesTiennentDansLEcran)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    VerifieDansEcran(*fenetre, QStringLiteral("fenêtre"));
    EXPECT_TRUE(fenetre->PanelMode->isVisible());
    VerifieControlesDansEcran(*fenetre);

    // During an acquisition the progress bar shows up too.
    fenetre->NbreEdit->setText(QStringLiteral("500"));
    fenetre->NbreEditValide();
    clique(fenetre->AcquisitionBtn);
    ASSERT_TRUE(Attend([&] { return fenetre->ProgressBar->isVisible(); }));
    VerifieControlesDansEcran(*fenetre);
    EXPECT_TRUE(acquisitionFinie());
}

TEST_F(Netbook, ChaqueDialogueTientDansLEcran)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    // Every dialog the window keeps, each page of the mode dialog.
    TmodeAcqDlg *mode = fenetre->modeAcqDlg();
    for (int page = 0; page < mode->PageMode->count(); ++page) {
        mode->show();
        mode->PageMode->setCurrentIndex(page);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mode));
        VerifieDansEcran(*mode, mode->PageMode->tabText(page));
        mode->reject();
    }
    const QList<QDialog *> gardes = fenetre->findChildren<QDialog *>();
    EXPECT_GE(gardes.size(), 2) << "the mode and options dialogs at least";
    for (QDialog *dialogue : gardes) {
        dialogue->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogue));
        VerifieDansEcran(*dialogue, dialogue->windowTitle());
        dialogue->reject();
    }
    // The help window.
    MontreAideMotCle(fenetre.get(), QStringLiteral("Balayage"));
    TFenetreAide &aide = TAide::de(fenetre.get()).fenetreAide();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&aide));
    VerifieDansEcran(aide, aide.windowTitle());
    aide.close();
    // Those made when they are needed, and the message boxes.
    VerifieModal(QStringLiteral("voie calculée"), [&] { fenetre->voieCalcGBClick(); });
    VerifieModal(QStringLiteral("à propos"), [&] { fenetre->AboutItem->trigger(); });
    VerifieModal(QStringLiteral("Configuration"), [&] {
        TConfigDialog dialogue(fenetre.get());
        dialogue.exec();
    });
    DialoguesFenetre boites;
    VerifieModal(QStringLiteral("message"), [&] {
        boites.AfficheErreur(QStringLiteral("Déconnectez la voie série, laissez Varnel allumé"));
    });
    VerifieModal(QStringLiteral("question"), [&] { boites.Confirme(QStringLiteral("Effacement des données de Varnel")); });
    VerifieModal(QStringLiteral("repère"), [&] { fenetre->RepereBtnClick(); });
    VerifieModal(QStringLiteral("ouvrir config."), [&] { fenetre->choisitFichierP2(false); });
    VerifieModal(QStringLiteral("enregistrer config."), [&] { fenetre->choisitFichierP2(true); });
}

TEST_F(Netbook, UnDialogueTropGrandEstRameneDansLEcran)
{
    // A size kept from a larger screen: the dialog opens inside this one.
    QDialog dialogue(fenetre.get());
    dialogue.resize(1400, 900);
    dialogue.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
    VerifieDansEcran(dialogue, QStringLiteral("grand dialogue"));
}

TEST(PlaceSauvee, RameneeDansLEcranQuandElleNyTientPas)
{
    const struct {
        QRect sauvee;
        QRect attendue;
    } cas[] = {
        {{100, 50, 700, 450}, {100, 50, 700, 450}},    // fits: comes back as it was
        {{1900, 80, 1600, 1000}, {0, 0, 1024, 600}},   // yesterday's projector, on the right
        {{-1500, 300, 800, 500}, {0, 100, 800, 500}},  // a screen on the left that is gone
        {{600, 400, 700, 450}, {324, 150, 700, 450}},  // half out at the bottom right
        {{100, 50, 0, 450}, {0, 0, 1024, 600}},        // no usable size: as at the first start
    };
    for (const auto &c : cas) {
        {
            TPreferences p;
            p.ouvre();
            const QString section = QStringLiteral("Window");
            p.ecritEntier(section, QStringLiteral("Left"), c.sauvee.x());
            p.ecritEntier(section, QStringLiteral("Top"), c.sauvee.y());
            p.ecritEntier(section, QStringLiteral("Width"), c.sauvee.width());
            p.ecritEntier(section, QStringLiteral("Height"), c.sauvee.height());
            p.enregistre();
        }
        auto fenetre = FenetreSansInterface();
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        ASSERT_TRUE(Attend([&] { return !fenetre->premiereFois; }));
        EXPECT_EQ(fenetre->geometry(), c.attendue) << qPrintable(Decrit(c.sauvee));
        fenetre->close();
    }

    // The place of the close comes back at the next start.
    OubliePreferences();
    auto fenetre = FenetreSansInterface();
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    EXPECT_EQ(fenetre->geometry(), Zone(*fenetre)) << "the first start takes the whole small screen";
    fenetre->setGeometry(40, 30, 620, 420);
    ASSERT_TRUE(Attend([&] { return fenetre->geometry() == QRect(40, 30, 620, 420); }));
    fenetre->close();
    auto suivante = FenetreSansInterface();
    EXPECT_EQ(suivante->geometry(), QRect(40, 30, 620, 420));
}
