// The optical fork as a user meets it, against the emulated interface: the capsule brings the
// fork's mode, "Acquisition" counts the stripes until "Arrêt" or the countdown, the records
// become a page that can be copied; what goes wrong on the line, and the settings dialog.
#include "OutilsUi.h"

#include "channels/FotrakDlg.h"
#include "channels/PanneauVoies.h"
#include "graph/Graphe.h"
#include "link/Textes.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr double g = 9.81;
constexpr double pas = 0.0018;

QByteArray Scenario(const QByteArray &mouvement, const QByteArray &faute = {})
{
    QByteArray s = "[interface]\nmodel = graphic\n[socket0]\nfamily = 0\nrecognition = 220\n[fork]\n" + mouvement;
    if (!faute.isEmpty())
        s += "[faults]\nfault = " + faute + "\n";
    return s;
}

const QByteArray chute = "motion = fall\ndelay = 0.2\nheight = 0.5\n";
const QByteArray oscillation = "motion = oscillation\namplitude = 0.05\nperiod = 1.0\n";
const QByteArray repos = "motion = speed\nspeed = 0\n";

int Compte(const QList<QByteArray> &commandes, const QByteArray &commande)
{
    return int(std::count(commandes.begin(), commandes.end(), commande));
}

// The window in the fork's mode, counting for one second once started.
struct Fourche : FenetreSurScenario {
    explicit Fourche(const QByteArray &scenario, const QStringList &arguments = {QStringLiteral("--fast")})
        : FenetreSurScenario(scenario, arguments)
    {
    }
    ::testing::AssertionResult pret()
    {
        if (auto ok = demarre(); !ok)
            return ok;
        fenetre->ArretAutoCB->setChecked(true);
        fenetre->SecondesFotrakSE->setValue(1);
        return ::testing::AssertionSuccess();
    }
    bool pageFinie() { return attendStatut(TexteEtat(eaTerminee), 15000); }
    Tgraphe &graphe() { return fenetre->graphe(); }
};

} // namespace

TEST(Fourchette, LaCapsuleDonneLeModeEtUneChuteDonneUnePageCopiable)
{
    Fourche f(Scenario(chute));
    ASSERT_TRUE(f.pret());
    TVarnelMainForm &w = *f.fenetre;
    EXPECT_EQ(w.reglages().ModeAcquisition, maFourchette);
    EXPECT_EQ(w.StatusPanels[1]->text(), QStringLiteral("Acquisition avec fouchette optique"));
    EXPECT_TRUE(w.FotrakGB->isVisible());
    EXPECT_FALSE(w.PanelMode->isVisible());
    EXPECT_FALSE(w.PanelBalayage->isVisible());
    EXPECT_FALSE(w.ArretFotrakBtn->isVisible());
    EXPECT_TRUE(f.dialogues.erreurs.isEmpty()) << qPrintable(f.dialogues.erreurs.join(u'\n'));

    f.clique(w.AcquisitionBtn);
    EXPECT_EQ(w.moteur().etatAcq, eaCodinc);
    EXPECT_TRUE(w.ArretFotrakBtn->isVisible());
    EXPECT_TRUE(w.ArretBtn->isEnabled());
    EXPECT_FALSE(w.AcquisitionBtn->isEnabled());
    EXPECT_TRUE(Attend([&] { return w.DecompteFotrakLabel->text() == QStringLiteral("Arrêt dans 2 secondes"); }));
    EXPECT_TRUE(Attend([&] { return w.DecompteFotrakLabel->text() == QStringLiteral("Arrêt dans 1 seconde "); }));
    ASSERT_TRUE(f.pageFinie());
    EXPECT_FALSE(w.DecompteFotrakLabel->isVisible());
    EXPECT_FALSE(w.ArretFotrakBtn->isVisible());
    const QList<QByteArray> commandes = f.sim.commandesRecues();
    EXPECT_EQ(Compte(commandes, "ZCODINC 2"), 1);
    EXPECT_EQ(Compte(commandes, "ZSCODINC"), 1);
    EXPECT_EQ(Compte(commandes, "ZLCODINC"), 1);

    // 0.5 m at 1.8 mm a stripe: 277 records, the last 6 dropped, one in two kept.
    Tgraphe &gr = f.graphe();
    ASSERT_EQ(gr.NbreAff, (277 - 6) / 2);
    const Tcourbe &t = gr.voie(voieTemps);
    const Tcourbe &x = gr.voie(0);
    EXPECT_EQ(t.vecteurAff[0], 0);
    EXPECT_EQ(x.vecteurAff[0], 0);
    // The first record is the first stripe, sqrt(2 × 1.8 mm / g) after the strip let go: the
    // positions follow the fall within a stripe.
    const double t0 = std::sqrt(2 * pas / g);
    for (int j = 1; j < gr.NbreAff; ++j) {
        ASSERT_GE(x.vecteurAff[j], x.vecteurAff[j - 1]) << j;
        const double tj = t.vecteurAff[j] + t0;
        ASSERT_NEAR(x.vecteurAff[j] + pas, g * tj * tj / 2, pas) << j;
    }
    EXPECT_LT(x.Mini, 0); // widened by a twentieth
    EXPECT_NEAR(x.Maxi, x.vecteurAff[gr.NbreAff - 1] * 1.05, 3 * pas); // the last record may be one not kept
    EXPECT_EQ(w.moteur().etatAcq, eaAttenteSynchro);
    EXPECT_TRUE(w.AcquisitionBtn->isEnabled());

    QGuiApplication::clipboard()->clear();
    f.clique(w.CopierBtn);
    const QStringList lignes = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_GE(lignes.size(), 3 + gr.NbreAff);
    EXPECT_EQ(lignes[0], QStringLiteral("t\tx\t"));
    EXPECT_EQ(lignes[2 + gr.NbreAff].split(u'\t').size(), 3);
}

TEST(Fourchette, UneOscillationEstCentreeSurZero)
{
    Fourche f(Scenario(oscillation));
    ASSERT_TRUE(f.pret());
    f.clique(f.fenetre->AcquisitionBtn);
    ASSERT_TRUE(f.pageFinie());
    Tgraphe &gr = f.graphe();
    ASSERT_GT(gr.NbreAff, 100); // every record: 4 × 28 stripes a second, for 3 s
    double mini = 1, maxi = -1;
    for (int j = 0; j < gr.NbreAff; ++j) {
        mini = std::min(mini, gr.voie(0).vecteurAff[j]);
        maxi = std::max(maxi, gr.voie(0).vecteurAff[j]);
    }
    EXPECT_NEAR(mini, -maxi, 1e-12);
    EXPECT_NEAR(maxi - mini, 2 * 0.05, 2 * pas);
    EXPECT_NEAR(gr.voie(0).Maxi, maxi + (maxi - mini) / 20, 1e-9);
}

TEST(Fourchette, LaBarreDEspaceLanceEtArrete)
{
    Fourche f(Scenario("motion = speed\nspeed = 0.2\n"));
    ASSERT_TRUE(f.pret());
    TVarnelMainForm &w = *f.fenetre;
    w.ArretAutoCB->setChecked(false);
    QTest::keyClick(&w, Qt::Key_Space);
    ASSERT_EQ(w.moteur().etatAcq, eaCodinc);
    EXPECT_FALSE(w.DecompteFotrakLabel->isVisible());
    // Counts while the strip runs, until the user stops it.
    ASSERT_TRUE(Attend([&] { return f.sim.commandesRecues().contains("ZCODINC 2"); }));
    QTest::qWait(300);
    QTest::keyClick(&w, Qt::Key_Space);
    ASSERT_TRUE(f.pageFinie());
    EXPECT_GT(f.graphe().NbreAff, 10);
    EXPECT_EQ(f.sim.commandesRecues().mid(f.sim.commandesRecues().indexOf("ZCODINC 2")),
              (QList<QByteArray>{"ZCODINC 2", "ZSCODINC", "ZLCODINC"}));
}

struct CasFaute {
    const char *nom;
    QByteArray mouvement, faute;
    const char *message; // last text of status panel 2
    int points;          // points of the page shown
};

class FourchetteFautes : public ::testing::TestWithParam<CasFaute> {};

TEST_P(FourchetteFautes, MessageClairEtPointsRecusGardes)
{
    const CasFaute &c = GetParam();
    Fourche f(Scenario(c.mouvement, c.faute));
    ASSERT_TRUE(f.pret());
    TVarnelMainForm &w = *f.fenetre;
    f.clique(w.AcquisitionBtn);
    ASSERT_TRUE(f.attendStatut(QString::fromUtf8(c.message), 15000)) << qPrintable(f.statuts.join(u'\n'));
    EXPECT_EQ(w.StatusPanels[2]->text(), QString::fromUtf8(c.message));
    EXPECT_EQ(f.graphe().NbreAff, c.points);
    EXPECT_EQ(w.moteur().etatAcq, eaAttenteSynchro);
    EXPECT_TRUE(w.AcquisitionBtn->isEnabled());
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(f.dialogues.erreurs.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Lecture, FourchetteFautes,
    ::testing::Values(
        CasFaute{"EnregistrementsCoupes", chute, "ZLCODINC:truncate=300",
                 "Lecture de la fourchette optique incomplète : 50 traits sur 277", (50 - 6) / 2},
        CasFaute{"CompteFausse", chute, "ZSCODINC:corrupt=2",
                 "Lecture de la fourchette optique incomplète : 277 traits sur 65045", (277 - 6) / 2},
        CasFaute{"PasDeCompte", chute, "ZSCODINC:silent", "La fourchette optique n'a pas répondu : relancer l'acquisition",
                 0},
        CasFaute{"BandeImmobile", repos, {}, "Trop peu de traits comptés : relancer l'acquisition", 0}),
    [](const ::testing::TestParamInfo<CasFaute> &info) { return std::string(info.param.nom); });

// The line goes while the records come: killed (the cable pulled) or hung up cleanly after 100
// records. The records received make the page, and the window says the interface is gone.
class FourchetteLignePerdue : public ::testing::TestWithParam<bool> {};

TEST_P(FourchetteLignePerdue, LesEnregistrementsRecusFontLaPage)
{
    const bool tue = GetParam();
    Fourche f(Scenario(chute, tue ? QByteArray() : QByteArray("ZLCODINC:hangup=600")), {});
    ASSERT_TRUE(f.pret());
    TVarnelMainForm &w = *f.fenetre;
    f.clique(w.AcquisitionBtn);
    if (tue) {
        ASSERT_TRUE(Attend([&] { return w.graphe().NbreCourant >= 30; }, 15000));
        f.sim.tue();
    }
    ASSERT_TRUE(Attend([&] { return w.PanelAbsent->isVisible(); }, 15000));
    EXPECT_TRUE(w.StatusPanels[2]->text().startsWith(QStringLiteral("Liaison perdue"))) << qPrintable(w.StatusPanels[2]->text());
    const int n = w.graphe().NbreAff;
    if (tue)
        EXPECT_GE(n, (30 - 6) / 2);
    else
        EXPECT_EQ(n, (100 - 6) / 2);
    EXPECT_EQ(w.graphe().voie(0).vecteurAff[0], 0);
    EXPECT_EQ(w.moteur().etatAcq, eaTerminee);
}

INSTANTIATE_TEST_SUITE_P(Ligne, FourchetteLignePerdue, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Tuee" : "Raccrochee");
                         });

TEST(Fourchette, ReglagesAvecLaPositionEnDirect)
{
    // The strip comes to rest 0.9 m from where the position was reset: count 30500.
    Fourche f(Scenario("motion = fall\ndelay = 0\nheight = 0.9009\n"));
    ASSERT_TRUE(f.pret());
    TVarnelMainForm &w = *f.fenetre;
    TreglagesCapteurs &r = w.reglagesCapteurs();
    QStringList positions;
    QuandPret<TFotrakCfg>([&w] { return w.fotrakCfg(); }, [&](TFotrakCfg *dlg) {
        EXPECT_EQ(dlg->TailleTraitEdit->text(), QStringLiteral("0.0018"));
        EXPECT_EQ(dlg->NomEdit->text(), QStringLiteral("z"));
        EXPECT_TRUE(Attend([&] { return dlg->PositionLabel->text() == QStringLiteral("z=0.9 m"); }))
            << qPrintable(dlg->PositionLabel->text());
        // A distance that is not a number is refused and the old one kept.
        dlg->TailleTraitEdit->setText(QStringLiteral("abc"));
        dlg->OKBtn->click();
        EXPECT_EQ(f.dialogues.erreurs, QStringList{QStringLiteral("Taille du trait incorrecte : abc")});
        EXPECT_TRUE(dlg->isVisible());
        dlg->TailleTraitEdit->setText(QStringLiteral("0,001"));
        dlg->NomEdit->setText(QStringLiteral("y"));
        dlg->UniteEdit->setText(QStringLiteral("cm"));
        dlg->OKBtn->click();
    }, [](TFotrakCfg *d) { return d->isVisible() && d->Timer.isActive(); });
    QTest::mouseClick(w.PanelVoies->lecture(0), Qt::LeftButton);
    EXPECT_EQ(r.FotrakPas, 0.001);
    EXPECT_EQ(r.FotrakNom, QStringLiteral("y"));
    EXPECT_EQ(r.FotrakUnite, QStringLiteral("cm"));
    // Text replies for the position, which starts from where the strip is.
    const QList<QByteArray> commandes = f.sim.commandesRecues();
    const qsizetype i = commandes.indexOf("ZPOSITION 2");
    ASSERT_GE(i, 2);
    EXPECT_EQ(commandes.mid(i - 2, 4), (QList<QByteArray>{"ZASC", "ZRPOSITION", "ZPOSITION 2", "ZLPOSITION"}));

    // "Défaut" brings the pitch, unit and name back.
    QuandPret<TFotrakCfg>([&w] { return w.fotrakCfg(); }, [&](TFotrakCfg *dlg) {
        dlg->DefautBtn->click();
        EXPECT_EQ(dlg->TailleTraitEdit->text(), QStringLiteral("0.0018"));
        EXPECT_EQ(dlg->UniteEdit->text(), QStringLiteral("m"));
        dlg->BitBtn2->click();
    }, [](TFotrakCfg *d) { return d->isVisible() && d->Timer.isActive(); });
    QTest::mouseClick(w.PanelVoies->lecture(0), Qt::LeftButton);
    EXPECT_EQ(r.FotrakPas, 0.0018);
    EXPECT_EQ(r.FotrakNom, QStringLiteral("z"));
}
