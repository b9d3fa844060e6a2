// The model and capabilities told by the version and identification lines.

#include <ostream>
#include "link/Identification.h"

#include <gtest/gtest.h>

namespace {
struct CasModele {
    const char *nom;
    QByteArray version;
    QByteArray ident;
    TzelmoVarnel modele;
    double numero;
    bool periodePermis;
    bool messageMaj;
};

// Lets gtest name a failing case by its nom rather than print its byte arrays.
void PrintTo(const CasModele &c, std::ostream *os)
{
    *os << c.nom;
}

class Modele : public ::testing::TestWithParam<CasModele> {};

// Every line here must be recognised as the interface's, well formed and not marked numeric. The
// model then comes from the ident line together with the "2+" flag, and both capabilities are
// asked for the model found rather than the one expected.
TEST_P(Modele, LignesVersModeleEtCapacites)
{
    const CasModele &c = GetParam();
    const LigneVersion l = AnalyseVersion(c.version);
    ASSERT_TRUE(l.varnel);
    ASSERT_TRUE(l.formatOk);
    ASSERT_FALSE(l.numerique);
    const TzelmoVarnel modele = ModeleSelonIdent(l.deuxPlus, c.ident);
    EXPECT_EQ(modele, c.modele);
    EXPECT_DOUBLE_EQ(l.version, c.numero);
    EXPECT_EQ(PeriodePermisPour(modele, l.version), c.periodePermis);
    EXPECT_EQ(MessageMajPour(modele, l.version), c.messageMaj);
}

// The ident decides between models under the same version line. "Rando 1" and "Graphique" split
// "Zelmo Varnel 2+ -V2.20" into zvRando and zvGraphique. The graphic model lacks the permit period
// and gets the update message at 2.20, but not at 2.26. An empty ident gives graphic under a 2+
// line and numeric under a plain one.
INSTANTIATE_TEST_SUITE_P(
    Lignes, Modele,
    ::testing::Values(
        CasModele{"rando", "Zelmo Varnel 2+ -V2.20", "Rando 1", zvRando, 2.2, true, false},
        CasModele{"graphiqueAncien", "Zelmo Varnel 2+ -V2.20", "Graphique", zvGraphique, 2.2, false, true},
        CasModele{"graphiqueRecent", "Zelmo Varnel 2+ -V2.26", "", zvGraphique, 2.26, true, false},
        CasModele{"microUsb", "Zelmo Varnel -V1.23", "\xB5Varnel USB", zvMicroUSB, 1.23, true, false},
        CasModele{"micro", "Zelmo Varnel -V1.10", "micro", zvMicro, 1.1, false, true},
        CasModele{"identVideNumerique", "Zelmo Varnel -V1.20", "", zvNumerique, 1.2, false, true},
        CasModele{"identAutreNumerique", "Zelmo Varnel -V1.28", "Numerique", zvNumerique, 1.28, true, false}),
    [](const auto &info) { return std::string(info.param.nom); });

// "2+-" marks the line numeric before the version field is read, so the unreadable "?..." after -V
// still leaves the format accepted.
TEST(Version, DeuxPlusMoinsEstNumeriqueSansLireLaVersion)
{
    const LigneVersion l = AnalyseVersion("Zelmo Varnel 2+- -V?...");
    EXPECT_TRUE(l.varnel);
    EXPECT_TRUE(l.formatOk);
    EXPECT_TRUE(l.numerique);
}

// A line that must be refused; varnel tells whether the line should still be recognised as the
// interface's even though its format is rejected.
struct CasRejet {
    const char *nom;
    QByteArray ligne;
    bool varnel;
};

void PrintTo(const CasRejet &c, std::ostream *os)
{
    *os << c.nom;
}

class Rejet : public ::testing::TestWithParam<CasRejet> {};

TEST_P(Rejet, LigneInutilisable)
{
    const LigneVersion l = AnalyseVersion(GetParam().ligne);
    EXPECT_EQ(l.varnel, GetParam().varnel);
    EXPECT_FALSE(l.formatOk);
}

// The first two lines are not the interface at all. The others name it but break the version field
// in some way: no dash before V, letters, a comma as decimal separator, nothing after -V, or
// "inf", which must not pass as a number.
INSTANTIATE_TEST_SUITE_P(Lignes, Rejet,
                         ::testing::Values(CasRejet{"autreAppareil", "GPS NMEA -V1.00", false},
                                           CasRejet{"vide", "", false},
                                           CasRejet{"sansTiretV", "Zelmo Varnel 2+ V2.20", true},
                                           CasRejet{"versionIllisible", "Zelmo Varnel 2+ -Vx.yz", true},
                                           CasRejet{"virgule", "Zelmo Varnel 2+ -V2,20", true},
                                           CasRejet{"versionAbsente", "Zelmo Varnel 2+ -V", true},
                                           CasRejet{"infini", "Zelmo Varnel 2+ -Vinf", true}),
                         [](const auto &info) { return std::string(info.param.nom); });
} // namespace
