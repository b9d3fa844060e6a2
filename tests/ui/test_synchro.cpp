// A synchro capsule's settings as a user meets them, against the emulated interface: the click
// on its panel opens "Capsule synchro", which turns it from the trigger of a time acquisition
// into a frequency meter (Hz or turns per minute) and back, and refuses limits that are not
// frequencies.
#include "OutilsVoies.h"

#include "channels/ControlesVoie.h"
#include "channels/FrequenceDlg.h"
#include "link/ReglagesCapteurs.h"
#include "model/FormatNombre.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct CasSynchro {
    const char *nom;
    int voie;            // socket of the capsule
    int reconnaissance;  // 23 analogue synchro, 30 logic synchro
    bool analogique;     // a level shown live
    TmodeSynchro synchro; // the trigger it gives back to a time acquisition
};

void PrintTo(const CasSynchro &c, std::ostream *os)
{
    *os << c.nom;
}

QByteArray Scenario(const CasSynchro &c)
{
    // 25 turns a second on its logic input, and a level of 700 on its analogue one.
    return QStringLiteral("[interface]\nmodel = graphic\n[socket%1]\nfamily = 0\nrecognition = %2\n"
                          "input = 700\nfrequency = 25\n")
        .arg(c.voie)
        .arg(c.reconnaissance)
        .toLatin1();
}

class Synchro : public ::testing::TestWithParam<CasSynchro> {};

TEST_P(Synchro, DeDeclencheurAFrequencemetreEtRetour)
{
    const CasSynchro &c = GetParam();
    FenetreSurScenario s(Scenario(c));
    ASSERT_TRUE(s.demarre());
    TVarnelMainForm &w = *s.fenetre;
    Tcourbe &v = w.graphe().voie(c.voie);
    ASSERT_EQ(w.reglages().ModeAcquisition, maTemps);
    const QString nom = v.nom;
    const QString signif = v.signif; // the analogue synchro's is longer than its field
    const auto cliqueVoie = [&] { QTest::mouseClick(w.PanelVoies->boite(c.voie), Qt::LeftButton); };

    // In time mode it opens as the trigger, with its edge; it turns into a frequency meter in
    // turns per minute, shown up to 3000.
    Pendant<TZelmoFrequenceDlg>([&](TZelmoFrequenceDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Capsule synchro"));
        EXPECT_TRUE(d.Mode[0]->isChecked());
        EXPECT_EQ(d.PageControl1->currentWidget(), d.TempsTS);
        EXPECT_TRUE(d.Montant[1]->isChecked());
        EXPECT_EQ(d.LabelValeur->isVisible(), c.analogique);
        if (c.analogique) {
            EXPECT_TRUE(Attend([&] { return d.ProgressBar1->value() == 700; })) << d.ProgressBar1->value();
        }
        d.Mode[1]->click();
        EXPECT_EQ(d.PageControl1->currentWidget(), d.frequenceTS);
        EXPECT_TRUE(d.EditMax->isVisible());
        EXPECT_EQ(d.EditMax->text(), FormatReel4(w.reglages().FreqMax));
        d.Unite[1]->click();
        d.EditMax->setText(QStringLiteral("3000"));
        d.OKBtn->click();
    });
    cliqueVoie();
    EXPECT_EQ(w.reglages().ModeAcquisition, maPoint);
    EXPECT_TRUE(v.mesureFreq);
    EXPECT_EQ(v.nomUnite(), QStringLiteral("tr/min"));
    EXPECT_EQ(v.signif, signif);
    EXPECT_EQ(v.Mini, 0);
    EXPECT_EQ(v.Maxi, 3000);
    EXPECT_EQ(w.reglages().FreqMax, 3000);
    EXPECT_TRUE(w.reglagesCapteurs().FreqTourMin);
    EXPECT_TRUE(w.moteur().reconnaissance.mesureFreqGlb);
    EXPECT_EQ(w.moteur().reconnaissance.uniteFreq, QStringLiteral("tr/min"));
    // The live readings are now its wheel's turns per minute.
    EXPECT_TRUE(Attend([&] { return std::abs(v.ValeurCourante - 1500) < 1; })) << v.ValeurCourante;
    EXPECT_TRUE(s.dialogues.erreurs.isEmpty()) << qPrintable(s.dialogues.erreurs.join(u'\n'));

    // In point mode it opens as the frequency meter it is, named f; back to the trigger on the
    // falling edge, it keeps its unit.
    Pendant<TZelmoFrequenceDlg>([&](TZelmoFrequenceDlg &d) {
        EXPECT_TRUE(d.Mode[1]->isChecked());
        EXPECT_TRUE(d.Unite[1]->isChecked());
        if (nom.startsWith(u'V')) {
            EXPECT_EQ(d.EditNom->text(), u'f' + nom.mid(1));
        }
        d.Mode[0]->click();
        EXPECT_FALSE(d.EditMax->isVisible());
        d.Montant[0]->click();
        d.OKBtn->click();
    });
    cliqueVoie();
    EXPECT_EQ(w.reglages().ModeAcquisition, maTemps);
    EXPECT_EQ(w.reglages().ModeSynchro, c.synchro);
    EXPECT_EQ(w.graphe().voieAbscisse, voieTemps);
    EXPECT_FALSE(w.graphe().montant);
    EXPECT_FALSE(v.mesureFreq);
    // The analogue synchro shows what channel 1 carries, whose trigger level it is.
    EXPECT_EQ(v.nomUnite(), c.analogique ? w.graphe().voie(1).nomUnite() : QStringLiteral("tr/min"));
    EXPECT_FALSE(w.moteur().reconnaissance.mesureFreqGlb);

    // A recognition asked for afterwards leaves it the trigger it was made again.
    const qsizetype envoyees = s.sim.commandesRecues().size();
    s.clique(w.RecoBtn);
    ASSERT_TRUE(Attend([&] {
        const QList<QByteArray> apres = s.sim.commandesRecues().mid(envoyees);
        return (apres.contains("ZRECO") || apres.contains("+")) && w.moteur().lien.etatAvail != eaReco
               && w.RecoBtn->isEnabled();
    }));
    EXPECT_FALSE(v.mesureFreq);
    EXPECT_EQ(w.reglages().ModeAcquisition, maTemps);
    EXPECT_EQ(w.reglages().ModeSynchro, c.synchro);
}

INSTANTIATE_TEST_SUITE_P(Capsules, Synchro,
                         ::testing::Values(CasSynchro{"Analogique", 0, 23, true, msAnalogique},
                                           CasSynchro{"Logique", 2, 30, false, msFront}),
                         [](const ::testing::TestParamInfo<CasSynchro> &info) { return std::string(info.param.nom); });

// Limits that are not frequencies are refused and the dialog stays open; "Fermer" then leaves
// everything as it was.
TEST(SynchroLimites, RefuseesPuisFermer)
{
    FenetreSurScenario s(Scenario(CasSynchro{"Logique", 1, 30, false, msFront}));
    ASSERT_TRUE(s.demarre());
    TVarnelMainForm &w = *s.fenetre;
    const Tcourbe &v = w.graphe().voie(1);
    const QString unite = v.nomUnite();
    const double freqMin = w.reglages().FreqMin, freqMax = w.reglages().FreqMax;
    Pendant<TZelmoFrequenceDlg>([&](TZelmoFrequenceDlg &d) {
        d.Mode[1]->click();
        const struct {
            QLineEdit *champ;
            const char *texte;
            const char *erreur;
        } cas[] = {
            {d.EditMax, "abc", "« abc » n'est pas une valeur numérique correcte"},
            {d.EditMax, "0", "La fréquence doit être positive : 0"},
            {d.EditMin, "-2", "La fréquence doit être positive : -2"},
        };
        for (const auto &k : cas) {
            d.EditMax->setText(QStringLiteral("100"));
            d.EditMin->setText(QStringLiteral("1"));
            k.champ->setText(QString::fromUtf8(k.texte));
            s.dialogues.erreurs.clear();
            d.OKBtn->click();
            EXPECT_EQ(s.dialogues.erreurs, QStringList{QString::fromUtf8(k.erreur)}) << k.texte;
            EXPECT_TRUE(d.isVisible()) << k.texte;
        }
        d.CancelBtn->click();
    });
    QTest::mouseClick(w.PanelVoies->boite(1), Qt::LeftButton);
    EXPECT_EQ(w.reglages().ModeAcquisition, maTemps);
    EXPECT_FALSE(v.mesureFreq);
    EXPECT_EQ(v.nomUnite(), unite);
    EXPECT_EQ(w.reglages().FreqMax, freqMax);
    EXPECT_EQ(w.reglages().FreqMin, freqMin);
    EXPECT_FALSE(w.moteur().reconnaissance.mesureFreqGlb);
}

} // namespace
