// Scenario files, signals and fault specifications.
#include "../support/AffichageCas.h"
#include "defauts.h"
#include "scenario.h"
#include "signal_entree.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Scenario, BuiltInInterfaceIsAGraphicModelWithVoltmeterAndThermometer)
{
    ScenarioZelmo sc;
    QString erreur;
    // The built-in text must parse like any scenario file.
    ASSERT_TRUE(lisScenario(texteScenarioParDefaut(), &sc, &erreur)) << qPrintable(erreur);
    EXPECT_EQ(sc.modele, ModeleZelmo::Graphique);
    EXPECT_EQ(sc.ligneVersion, QByteArray("Zelmo Varnel 2+ -V2.26"));
    EXPECT_EQ(sc.douilles[0].reconnaissance, 80);    // voltmeter +-6 V
    EXPECT_EQ(sc.douilles[1].reconnaissance, 179);   // thermometer 0..100 C
    EXPECT_EQ(sc.douilles[2].reconnaissance, 0);
    // 50 Hz: the same reading one period later, a swing of +-4 V (341 raw) a quarter period in.
    const GenerateurSignal &tension = sc.douilles[0].entrees[0];
    // 0.013 s and 0.033 s are one 50 Hz period (0.02 s) apart.
    EXPECT_NEAR(tension.valeur(0.013), tension.valeur(0.033), 1e-9);
    // 0.005 s is a quarter period, the peak of the swing.
    EXPECT_NEAR(tension.valeur(0.005), 512 + 341, 1e-9);
}

struct CasErreur {
    const char *texte;
    const char *message;
};

// Googletest calls this overload to name cases, so the escaped text appears instead of raw
// newlines.
void PrintTo(const CasErreur &c, std::ostream *os)
{
    *os << TexteLisible(c.texte);
}

class ScenarioRefuse : public ::testing::TestWithParam<CasErreur> {};

// The message must match in full, line number included.
TEST_P(ScenarioRefuse, SaysWhichLineIsWrong)
{
    ScenarioZelmo sc;
    QString erreur;
    EXPECT_FALSE(lisScenario(GetParam().texte, &sc, &erreur));
    EXPECT_EQ(erreur, QString::fromUtf8(GetParam().message));
}

// Each text is wrong on the line its message names, for example month 13 in the date.
INSTANTIATE_TEST_SUITE_P(
    Erreurs, ScenarioRefuse,
    ::testing::Values(
        CasErreur{"[interface]\nmodel = colour\n", "line 2 (model): model is graphic, numeric, rando, micro or micro-usb"},
        CasErreur{"[interface]\nfirmware = 2.5\n", "line 2 (firmware): the firmware version has four characters, as 2.26"},
        CasErreur{"\n[socket4]\n", "line 2: unknown section [socket4]"},
        CasErreur{"[socket0]\nrecognition = 256\n", "line 2 (recognition): expected a whole number from 0 to 255"},
        CasErreur{"[socket0]\ncolour = red\n", "line 2 (colour): unknown key"},
        CasErreur{"[socket1]\ninput = sine 1 2\n", "line 2 (input): signal \"sine\" takes 3 to 4 numbers"},
        CasErreur{"[socket1]\ninput = wave 1\n", "line 2 (input): unknown signal shape \"wave\""},
        CasErreur{"[page1]\ninputs = 0 9\n", "line 2 (inputs): \"9\" is not a whole number from 0 to 7"},
        CasErreur{"[page1]\ndate = 31/13 10:00\n", "line 2 (date): the date is written DD/MM HH:MM"},
        CasErreur{"[page1]\n[page1]\n", "line 2: page 1 given twice"},
        CasErreur{"model = graphic\n", "line 1: key outside any section"},
        CasErreur{"[interface\n", "line 1: malformed section header"},
        CasErreur{"[fork]\nmotion = spin\n", "line 2 (motion): motion is fall, oscillation or speed"}));

TEST(Scenario, PagesTakeTheLiveInputsUnlessTheyNameTheirOwn)
{
    ScenarioZelmo sc;
    QString erreur;
    // Page 2 comes before page 1 in the text.
    ASSERT_TRUE(lisScenario("[page2]\ninput0 = 7\n[socket0]\ninput = 3\ninput2 = 4\n[page1]\nexercise = 6\n", &sc, &erreur))
        << qPrintable(erreur);
    ASSERT_EQ(sc.pages.size(), 2);
    EXPECT_EQ(sc.pages[0].exercice, 6);                         // pages in number order
    // Page 1 names no inputs of its own, so it takes the live inputs of socket 0: 3 in signal 0
    // and input2's 4 in signal 4.
    EXPECT_EQ(sc.pages[0].entrees, (QList<int>{0, 1}));
    EXPECT_EQ(sc.pages[0].signaux[0].valeur(1), 3);
    EXPECT_EQ(sc.pages[0].signaux[4].valeur(1), 4);
    // Page 2's own input0 = 7 replaces the live value.
    EXPECT_EQ(sc.pages[1].signaux[0].valeur(1), 7);
}

struct CasSignal {
    const char *texte;
    double t;
    double valeur;
};

void PrintTo(const CasSignal &c, std::ostream *os)
{
    *os << TexteLisible(c.texte) << " à t=" << c.t;
}

class Signaux : public ::testing::TestWithParam<CasSignal> {};

TEST_P(Signaux, HaveTheirShapeAtAGivenTime)
{
    GenerateurSignal g;
    QString erreur;
    ASSERT_TRUE(g.lis(GetParam().texte, &erreur)) << qPrintable(erreur);
    EXPECT_NEAR(g.valeur(GetParam().t), GetParam().valeur, 1e-9) << GetParam().texte << " at " << GetParam().t;
}

// Worked values: a 2 Hz sine peaks a quarter period in, at 0.125 s, giving 500 + 100. A 2 s ramp
// reads the same at 2.5 s as at 0.5 s, a quarter of the way to 1000. Terms joined by '+' add up:
// 100 + 10 at the sine's peak + 5 = 115.
INSTANTIATE_TEST_SUITE_P(
    Formes, Signaux,
    ::testing::Values(CasSignal{"constant 12", 5, 12}, CasSignal{"-3.5", 1, -3.5},
                      CasSignal{"sine 500 100 2 90", 0, 600}, CasSignal{"sine 500 100 2", 0.125, 600},
                      CasSignal{"square 10 20 4", 0.1, 20}, CasSignal{"square 10 20 4", 0.2, 10},
                      CasSignal{"square 10 20 1 0.25", 0.3, 10}, CasSignal{"triangle 0 100 1", 0.25, 50},
                      CasSignal{"triangle 0 100 1", 0.75, 50}, CasSignal{"triangle 0 100 1", 0.5, 100},
                      CasSignal{"ramp 0 1000 2", 1.5, 750}, CasSignal{"ramp 0 1000 2", 2.5, 250},
                      CasSignal{"constant 100 + sine 0 10 1 + 5", 0.25, 115}));

TEST(Signaux, NoiseStaysInItsBandAndRepeatsForTheSameTime)
{
    GenerateurSignal g;
    QString erreur;
    ASSERT_TRUE(g.lis("noise 512 4 7", &erreur));
    double minimum = 1e9, maximum = -1e9;
    for (int i = 0; i < 1000; ++i) {
        const double v = g.valeur(i * 0.001);
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    }
    // The band is 512 ± 4, and a spread above 6 shows the value really moves within it.
    EXPECT_GE(minimum, 508);
    EXPECT_LE(maximum, 516);
    EXPECT_GT(maximum - minimum, 6);
    // The same time gives the same value, so the noise can be repeated.
    EXPECT_EQ(g.valeur(0.123), g.valeur(0.123));
}

TEST(SpecificationDefaut, ReadsCommandOccurrenceKindAndValue)
{
    ListeDefauts liste;
    QString erreur;
    ASSERT_TRUE(lisDefaut("ZRECO#2:corrupt=3", &liste, &erreur));
    ASSERT_TRUE(lisDefaut(" ZRESUL!:hangup=0 ", &liste, &erreur));
    ASSERT_TRUE(lisDefaut("foreign", &liste, &erreur));
    // "foreign" only sets etranger and adds no fault, so two faults remain.
    ASSERT_EQ(liste.defauts.size(), 2);
    EXPECT_EQ(liste.defauts[0].commande, QByteArray("ZRECO"));
    EXPECT_EQ(liste.defauts[0].occurrence, 2);
    EXPECT_EQ(liste.defauts[0].type, TypeDefaut::Corruption);
    EXPECT_EQ(liste.defauts[0].valeur, 3);
    EXPECT_EQ(liste.defauts[1].type, TypeDefaut::Raccroche);
    EXPECT_TRUE(liste.etranger);

    // Each text is refused and leaves its list empty.
    for (const char *faux : {"ZRECO", "ZRECO:explode", "ZRECO:drop", "ZRECO:drop=0", "ZRECO:silent=1", "ZRECO#0:silent",
                             ":silent", "ZRECO:delay=-5"}) {
        ListeDefauts vide;
        EXPECT_FALSE(lisDefaut(faux, &vide, &erreur)) << faux;
        EXPECT_TRUE(vide.defauts.isEmpty());
    }
}

} // namespace
