// The device's replies, byte for byte, against the interface's formats.
#include "../support/AffichageCas.h"
#include "banc_appareil.h"
#include "octets_appareil.h"
#include "transcription.h"

#include <cmath>

namespace {

// Constants on the inputs so that every reading is known.
const QByteArray quatreDouilles = R"(
[interface]
edge-data = 1 2 3 4 5 6 7 8
[socket0]
family = 0
recognition = 80
input = 512
input2 = 1
[socket1]
input = 1000
[socket2]
family = 1
recognition = 35
input = 1023
[socket3]
input2 = 8
)";

struct CasModele {
    const char *scenario;
    const char *version;
    const char *ident;
};

void PrintTo(const CasModele &c, std::ostream *os)
{
    *os << c.ident;
}

class Identification : public ::testing::TestWithParam<CasModele> {};

TEST_P(Identification, VersionAndIdentLinesTellTheModel)
{
    BancAppareil banc(GetParam().scenario);
    EXPECT_EQ(banc.echange("ZVERSION\r"), QByteArray(GetParam().version) + "\r\n");
    EXPECT_EQ(banc.echange("ZIDENT\r"), QByteArray(GetParam().ident) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Modeles, Identification,
    ::testing::Values(CasModele{"", "Zelmo Varnel 2+ -V2.26", "Graphique"},
                      CasModele{"[interface]\nmodel = numeric\n", "Zelmo Varnel 2+-V1.28", "Numerique"},
                      CasModele{"[interface]\nmodel = rando\nfirmware = 1.01\n", "Zelmo Varnel 2+ -V1.01", "Rando"},
                      CasModele{"[interface]\nmodel = micro\n", "Zelmo Varnel -V1.23", "micro"},
                      CasModele{"[interface]\nmodel = micro-usb\n", "Zelmo Varnel -V1.23", "micro USB"},
                      CasModele{"[interface]\nversion = Varnel X\nident = \xC2\xB5USB\n", "Varnel X", "\xB5USB"}));

TEST(Reconnaissance, BinaryReplyIsEdgeBlockFamiliesValuesAndTenBitReadings)
{
    BancAppareil banc(quatreDouilles);
    banc.echange("ZBIN\r");
    EXPECT_EQ(banc.echange("ZRECO\r").toHex(' '),
              hex("0102030405060708" "00000100" "50002300"
                  "0080" "00FA" "C0FF" "0000" "4000" "0000" "0000" "0002").toHex(' '));
}

TEST(Reconnaissance, TextReplyClosesEveryFieldWithACommaThenCarriageReturn)
{
    BancAppareil banc(quatreDouilles);
    EXPECT_EQ(banc.echange("ZRECO\r"), QByteArray("1,2,3,4,0,0,1,0,80,0,35,0,512,1000,1023,0,1,0,0,8,\r"));
}

TEST(LectureEntree, TextLineOrTenBitPairFollowsTheReplyMode)
{
    BancAppareil banc(quatreDouilles);
    EXPECT_EQ(banc.echange("ZEA 1\r"), QByteArray("1000\r\n"));
    EXPECT_EQ(banc.echange("ZEA 7\r"), QByteArray("8\r\n"));
    banc.echange("ZBIN\r");
    EXPECT_EQ(banc.echange("ZEA 2\r"), hex("C0FF"));
    EXPECT_EQ(banc.echange("ZEA 8\r"), QByteArray());
    EXPECT_EQ(banc.echange("ZASC\r"), QByteArray());
    EXPECT_EQ(banc.echange("ZEA 4\r"), QByteArray("1\r\n"));
}

TEST(Repetition, PlusRepeatsTheLastCommandLine)
{
    BancAppareil banc(quatreDouilles);
    EXPECT_EQ(banc.echange("+"), QByteArray());
    EXPECT_EQ(banc.notes.last(), QStringLiteral("\"+\" with no previous command"));
    EXPECT_EQ(banc.echange("ZEA 0\r"), QByteArray("512\r\n"));
    EXPECT_EQ(banc.echange("++"), QByteArray("512\r\n512\r\n"));
    EXPECT_EQ(banc.echange("ZEA 1\r+"), QByteArray("1000\r\n1000\r\n"));
}

TEST(Commandes, MalformedOrUnknownCommandsAreRefusedWithANote)
{
    BancAppareil banc(quatreDouilles);
    for (const char *ligne : {"ZEA  0\r", "ZEA 0 \r", "zversion\r", "ZVERSION 1\r", "ZBAUDS 4\r", "ZEA\r"}) {
        EXPECT_EQ(banc.echange(ligne), QByteArray()) << ligne;
        EXPECT_TRUE(banc.notes.last().startsWith(QStringLiteral("refused"))) << ligne;
    }
    EXPECT_EQ(banc.echange("\nZVERSION\r\n"), QByteArray("Zelmo Varnel 2+ -V2.26\r\n"));
}

TEST(Acquisition, TwoChannelProgramStreamsPairsInScanOrder)
{
    BancAppareil banc(quatreDouilles);
    EXPECT_EQ(banc.echange("ZAPR2 0 3 20\rZGOI\rZRESUL! 0 6\r").toHex(' '), hex("008000FA008000FA008000FA").toHex(' '));
    // Repeating the start and the request gives the same stream again.
    EXPECT_EQ(banc.echange("ZGOI\rZRESUL! 0 6\r").size(), 12);
}

TEST(Acquisition, SecondRangeProgramScansTheListedInputs)
{
    BancAppareil banc(quatreDouilles);
    EXPECT_EQ(banc.echange("ZAPS 2 2 100 1 4 7\rZGOI\rZRESUL! 0 4\r"), hex("400000024000 0002"));
}

TEST(Acquisition, SamplesLeaveAtTheProgrammedPeriodWithTheSignalOfThatMoment)
{
    // 25 Hz sine sampled every 10 ms: a quarter turn between samples.
    BancAppareil banc("[socket0]\ninput = sine 512 400 25\n", {}, false);
    EXPECT_EQ(banc.echange("ZAPL1 0 4 2000 5\rZGOI\rZRESUL! 0 4\r", 2.0), hex("0080"));
    EXPECT_DOUBLE_EQ(banc.appareil->prochainInstant(), 2.01);
    EXPECT_EQ(banc.avance(2.0099), QByteArray());
    EXPECT_EQ(banc.avance(2.025), hex("00E4" "0080"));   // 912, 512
    EXPECT_EQ(banc.avance(3.0), hex("001C"));            // 112
    EXPECT_TRUE(std::isinf(banc.appareil->prochainInstant()));
}

TEST(Acquisition, StopCommandOrNewProgramEndsTheStream)
{
    // A window that restarts a sweep sends the new program over the running stream.
    for (const QByteArray commande : {"ZAPR1", "ZAPL1 1 100 2000 5"}) {
        BancAppareil banc(quatreDouilles, {}, false);
        EXPECT_EQ(banc.echange("ZAPL1 1 100 2000 5\rZGOI\rZRESUL! 0 100\r", 1.0).size(), 2);
        banc.appareil->avance(1.05);   // five more samples wait in the output
        EXPECT_EQ(banc.echange(commande + '\r', 1.05), QByteArray()) << commande.constData();
        EXPECT_EQ(banc.avance(5.0), QByteArray()) << commande.constData();
    }
}

TEST(Acquisition, RefusedProgramsLeaveNothingToStart)
{
    for (const char *programme : {"ZAPR1 2 1000 5", "ZAPL2 0 30001 2000 1", "ZAPS 2 10 50 1 0 1", "ZAPS 2 10 100 1 0",
                                  "ZAPL1 8 10 2000 1", "ZAPR3 2 10 40", "ZAPL1 0 10 5000 1", "ZAPR1 +2 10 20"}) {
        BancAppareil banc(quatreDouilles);
        EXPECT_EQ(banc.echange(QByteArray(programme) + "\rZGOI\rZRESUL! 0 10\r"), QByteArray()) << programme;
        EXPECT_TRUE(banc.notes.first().startsWith(QStringLiteral("program refused")) || banc.notes.first().startsWith(QStringLiteral("refused")))
            << programme;
    }
}

struct CasFront {
    const char *reglage;
    double debut;
};

void PrintTo(const CasFront &c, std::ostream *os)
{
    *os << (*c.reglage ? TexteLisible(c.reglage) : std::string("sans ZCONFEF"));
}

class DepartSurFront : public ::testing::TestWithParam<CasFront> {};

TEST_P(DepartSurFront, AcquisitionStartsOnTheNextEdgeOfTheSynchroInput)
{
    BancAppareil banc("[socket1]\nfrequency = 10\n", {}, false);
    banc.echange(QByteArray(GetParam().reglage) + "ZAPL1 0 2 2000 1\rZGOF 1\rZRESUL! 0 2\r", 1.03);
    EXPECT_NEAR(banc.appareil->prochainInstant(), GetParam().debut, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Fronts, DepartSurFront,
                         ::testing::Values(CasFront{"", 1.1}, CasFront{"ZCONFEF 1 M\r", 1.1}, CasFront{"ZCONFEF 1 D\r", 1.05}));

TEST(DepartSurFront, NoSignalOnTheInputMeansNoStart)
{
    BancAppareil banc(quatreDouilles, {}, true);
    EXPECT_EQ(banc.echange("ZAPR1 0 2 20\rZGOF 0\rZRESUL! 0 2\r"), QByteArray());
    EXPECT_TRUE(std::isinf(banc.appareil->prochainInstant()));
}

TEST(Vitesse, BaudCommandAndResetSetTheDeviceSpeed)
{
    BancAppareil banc(quatreDouilles);
    EXPECT_EQ(banc.appareil->vitesse(), 9600);
    banc.echange("ZBAUDS 2\r");
    EXPECT_EQ(banc.appareil->vitesse(), 38400);
    banc.appareil->recoit("ZVERSION\r", 0);
    EXPECT_EQ(banc.appareil->emissions().front().vitesse, 38400);
    banc.appareil->emissions().clear();
    banc.echange("ZRESET\r");
    EXPECT_EQ(banc.appareil->vitesse(), 9600);
    EXPECT_TRUE(banc.appareil->binaire());
    EXPECT_EQ(banc.echange("ZBAUDS 3\r"), QByteArray());
    EXPECT_EQ(banc.appareil->vitesse(), 57600);
}

struct CasDefaut {
    const char *defaut;
    const char *attendu;      // the three replies to ZIDENT, separated by |
};

void PrintTo(const CasDefaut &c, std::ostream *os)
{
    *os << c.defaut;
}

class Defauts : public ::testing::TestWithParam<CasDefaut> {};

TEST_P(Defauts, StrikeTheRepliesTheyName)
{
    BancAppareil banc("", {GetParam().defaut});
    QList<QByteArray> recus;
    for (int i = 0; i < 3; ++i)
        recus.append(banc.echange("ZIDENT\r"));
    EXPECT_EQ(recus.join('|'), QByteArray(GetParam().attendu));
}

INSTANTIATE_TEST_SUITE_P(
    Sortes, Defauts,
    ::testing::Values(CasDefaut{"ZIDENT:drop=2", "Gaphique\r\n|Gaphique\r\n|Gaphique\r\n"},
                      CasDefaut{"ZIDENT#2:corrupt=1", "Graphique\r\n|\xB8raphique\r\n|Graphique\r\n"},
                      CasDefaut{"ZIDENT:truncate=3", "Gra|Gra|Gra"},
                      CasDefaut{"ZIDENT#3:silent", "Graphique\r\n|Graphique\r\n|"},
                      CasDefaut{"ZVERSION:silent", "Graphique\r\n|Graphique\r\n|Graphique\r\n"},
                      CasDefaut{"*#2:truncate=0", "Graphique\r\n||Graphique\r\n"},
                      CasDefaut{"foreign", "ERROR\r\n|ERROR\r\n|ERROR\r\n"}));

TEST(Defauts, LateReplyLeavesAfterTheDelay)
{
    BancAppareil banc("", {"*:delay=300"});
    banc.appareil->recoit("ZIDENT\r", 4.0);
    EXPECT_DOUBLE_EQ(banc.appareil->emissions().front().instant, 4.3);
}

TEST(Defauts, HangUpInTheMiddleOfAStreamStopsTheDevice)
{
    BancAppareil banc(quatreDouilles, {"ZRESUL!:hangup=5"});
    banc.appareil->recoit("ZAPR2 0 3 20\rZGOI\rZRESUL! 0 6\r", 0);
    ASSERT_EQ(banc.appareil->emissions().size(), 1u);
    EXPECT_EQ(banc.appareil->emissions().front().octets, hex("008000FA00"));
    EXPECT_TRUE(banc.appareil->emissions().front().raccroche);
    EXPECT_TRUE(banc.appareil->raccroche());
    banc.appareil->emissions().clear();
    EXPECT_EQ(banc.echange("ZVERSION\r"), QByteArray());
}

TEST(Brouillage, MismatchedSpeedsGiveScaledGarbage)
{
    Brouilleur brouilleur;
    const QByteArray reponse = "Zelmo Varnel 2+ -V2.26\r\n";
    const QByteArray bruit = brouilleur.brouille(reponse, 19200, 9600);
    EXPECT_EQ(bruit.size(), reponse.size() / 2);
    EXPECT_FALSE(reponse.contains(bruit));
    // Byte by byte, the count still follows the ratio.
    int total = 0;
    for (int i = 0; i < 24; ++i)
        total += int(brouilleur.brouille("x", 9600, 38400).size());
    EXPECT_EQ(total, 96);
}

TEST(Transcription, UnsentBytesComeOffTheWriteBeforeThem)
{
    // A full pty took four bytes of the first write and none of the last.
    const QList<Transcription::Ligne> lignes =
        Transcription::analyse("0.1 TX abcdef\n0.1 UNSENT 2\n0.2 RX Z\\r\n0.3 TX ef\n0.4 TX gh\n0.4 UNSENT 2\n");
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0].sorte + ' ' + lignes[0].octets, "TX abcd");
    EXPECT_EQ(lignes[1].sorte + ' ' + lignes[1].octets, "RX Z\r");
    EXPECT_EQ(lignes[2].sorte + ' ' + lignes[2].octets, "TX ef");
}

} // namespace
