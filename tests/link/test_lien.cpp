// The link on a line played in memory: exactly what goes out, and what the readers make of
// what comes back.

#include "../support/AffichageCas.h"
#include "link/LienZelmo.h"
#include "link/PortMemoire.h"
#include "link/Ticks.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {
// The link runs over an in-memory port opened at 9600 bauds with the interface marked present.
// Each wait is recorded in attentes instead of slept, and message processing does nothing, so
// pacing can be checked without real delays.
class Lien : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The memory port opens only paths listed as existing, so "mem" is added before ouvre.
        port.cheminsExistants << QStringLiteral("mem");
        ASSERT_EQ(port.ouvre(QStringLiteral("mem"), 9600), PortSerie::Ouverture::Ouvert);
        lien.ZelmoPresent = true;
        lien.attend = [this](int ms) { attentes << ms; };
        lien.traiteMessages = [] {};
    }
    PortMemoire port;
    TlienZelmo lien{port};
    QList<int> attentes;
};

// ordres are written in turn through ecritZelmo; attendu is the exact byte stream the port must
// have received.
struct CasRepetition {
    const char *nom;
    std::vector<const char *> ordres;
    const char *attendu;
};

void PrintTo(const CasRepetition &c, std::ostream *os)
{
    *os << c.nom;
}

class Repetition : public Lien, public ::testing::WithParamInterface<CasRepetition> {};

// A command equal to the previous one goes out as a bare "+" with no carriage return. Two "ZEA 0"
// give "ZEA 0\r+", and three ZRECO give "ZRECO\r++". Alternating commands are each sent in full,
// since only the immediately previous command is compared.
TEST_P(Repetition, UnOrdreRepeteDevientPlus)
{
    for (const char *ordre : GetParam().ordres)
        lien.ecritZelmo(ordre, false);
    EXPECT_EQ(port.ecrits, QByteArray(GetParam().attendu));
}

INSTANTIATE_TEST_SUITE_P(Ordres, Repetition,
                         ::testing::Values(CasRepetition{"deuxFois", {"ZEA 0", "ZEA 0"}, "ZEA 0\r+"},
                                           CasRepetition{"alternes", {"ZEA 0", "ZEA 1", "ZEA 0"}, "ZEA 0\rZEA 1\rZEA 0\r"},
                                           CasRepetition{"troisFois", {"ZRECO", "ZRECO", "ZRECO"}, "ZRECO\r++"}),
                         [](const auto &info) { return std::string(info.param.nom); });

// The wait follows the command's length, not the bytes sent. "ZEA 0" has five characters, so both
// writes ask for 5 ms, including the second that only put out "+".
TEST_F(Lien, ChaqueEcritureAttendUneMillisecondeParCaractere)
{
    lien.ecritZelmo("ZEA 0", false);
    lien.ecritZelmo("ZEA 0", false); // "+" written, still paced on the command's length
    EXPECT_EQ(attentes, (QList<int>{5, 5}));
}

// Without the interface nothing reaches the port, yet the pending text in chaineAvail is still
// cleared. oldOrdre keeps "ZEA 1", so the next real write still compares against it.
TEST_F(Lien, SansInterfaceRienNEstEcritMaisLeTexteEnCoursEstOublie)
{
    lien.ZelmoPresent = false;
    lien.oldOrdre = "ZEA 1";
    lien.chaineAvail = "12";
    lien.ecritZelmo("ZEA 0", true);
    EXPECT_TRUE(port.ecrits.isEmpty());
    EXPECT_TRUE(lien.chaineAvail.isEmpty());
    EXPECT_EQ(lien.oldOrdre, QByteArray("ZEA 1"));
}

// Even with a reply prepared, no command is written when the interface is absent. WaitCRLF returns
// false and empties the caller's text, and GetWord returns 0.
TEST_F(Lien, SansInterfaceLesLecteursAttendentPuisEchouent)
{
    lien.ZelmoPresent = false;
    port.repond = [](const QByteArray &) { return QByteArray("1\r\n"); };
    QByteArray texte = "ancien";
    EXPECT_FALSE(lien.WaitCRLF("ZEA 0", texte, 1));
    EXPECT_TRUE(texte.isEmpty());
    EXPECT_EQ(lien.GetWord("ZEA 0"), 0);
    EXPECT_TRUE(port.ecrits.isEmpty());
}

// With true as second argument, ecritZelmo flushes the input. The five waiting bytes "vieux" are
// discarded without reaching the memo decoder, and etatAvail is eaMemo again afterwards.
TEST_F(Lien, LaVidangeJetteCeQuiAttendEtRestaureLEtat)
{
    QList<quint8> recus;
    lien.installeDecodeur(eaMemo, [&](quint8 o) { recus << o; });
    lien.etatAvail = eaMemo;
    port.recoit("vieux", false);
    lien.ecritZelmo("ZMEMO", true);
    EXPECT_EQ(lien.etatAvail, eaMemo);
    EXPECT_EQ(port.octetsPrets(), 0);
    EXPECT_TRUE(recus.isEmpty());
}

// reste counts the bytes still in the port once the line has been taken.
struct CasLigne {
    const char *nom;
    QByteArray reponse;
    bool resultat;
    QByteArray texte;
    qint64 reste; // bytes left for the next reader
};

void PrintTo(const CasLigne &c, std::ostream *os)
{
    *os << c.nom;
}

class Ligne : public Lien, public ::testing::WithParamInterface<CasLigne> {};

// A line ends at its second end byte: CR LF, LF CR or two CR. Anything after stays in the port, so
// "1\r\n2\r\n" leaves the 3 bytes "2\r\n". Control bytes such as 0x01 and 0x1F are dropped from
// the text. A single CR returns the text read so far but fails, and the initial "ancien" is
// replaced in every case, silence included.
TEST_P(Ligne, UneLigneFinitAuSecondOctetDeFin)
{
    port.repond = [](const QByteArray &) { return GetParam().reponse; };
    QByteArray texte = "ancien";
    EXPECT_EQ(lien.WaitCRLF("ZEA 0", texte, 2), GetParam().resultat);
    EXPECT_EQ(texte, GetParam().texte);
    EXPECT_EQ(port.octetsPrets(), GetParam().reste);
}

INSTANTIATE_TEST_SUITE_P(
    Reponses, Ligne,
    ::testing::Values(CasLigne{"crlf", "512\r\n", true, "512", 0},
                      CasLigne{"lfcr", "Varnel -V2.20\n\r", true, "Varnel -V2.20", 0},
                      CasLigne{"deuxCr", "7\r\r", true, "7", 0},
                      CasLigne{"suiteGardee", "1\r\n2\r\n", true, "1", 3},
                      CasLigne{"controlesIgnores", QByteArray("a\x01\x1f" "b\r\n", 6), true, "ab", 0},
                      CasLigne{"uneSeuleFin", "512\r", false, "512", 0},
                      CasLigne{"silence", "", false, "", 0}),
    [](const auto &info) { return std::string(info.param.nom); });

// While WaitCRLF takes its reply, those bytes must not also go to the decoder of the current
// state; the event processed afterwards must find the port empty.
TEST_F(Lien, LaLigneNeVaPasAuDecodeurEnCours)
{
    int recus = 0;
    lien.installeDecodeur(eaReco, [&](quint8) { ++recus; });
    lien.etatAvail = eaReco;
    port.repond = [](const QByteArray &) { return QByteArray("12\r\n"); };
    QByteArray texte;
    ASSERT_TRUE(lien.WaitCRLF("ZEA 0", texte, 2));
    QCoreApplication::processEvents(); // the queued data-available event finds nothing
    EXPECT_EQ(recus, 0);
}

// octets is the raw reply, valeur the 10-bit word GetWord must assemble from it.
struct CasMot {
    QByteArray octets;
    quint16 valeur;
};

void PrintTo(const CasMot &c, std::ostream *os)
{
    *os << TexteLisible(c.octets);
}

class Mot : public Lien, public ::testing::WithParamInterface<CasMot> {};

// "\xC0\xFF" gives 1023 and "\x40\x00" gives 1: the top two bits of the first byte are the word's
// two low bits, and the second byte supplies the upper eight (0xFF*4 + 3 = 1023). A lone "\x80"
// gives 2, so a missing second byte counts as 0. No reply gives 0.
TEST_P(Mot, GetWordAssembleDixBits)
{
    port.repond = [](const QByteArray &) { return GetParam().octets; };
    EXPECT_EQ(lien.GetWord("ZEA 0"), GetParam().valeur);
}

INSTANTIATE_TEST_SUITE_P(Octets, Mot,
                         ::testing::Values(CasMot{QByteArray("\xC0\xFF", 2), 1023}, CasMot{QByteArray("\x40\x00", 2), 1},
                                           CasMot{QByteArray("\x80", 1), 2}, CasMot{QByteArray(), 0}));

// The program runs again only after its time-out has passed, and the reply came meanwhile (a
// machine busy with other work): the reply was in time and counts.
class PortEnRetard : public PortMemoire {
public:
    QByteArray arrive; // what the device sends while the program is not running
    bool sansFin = false; // the device keeps sending

    // Once the command is written and bytes are due, sleeps past the reader's deadline before
    // delivering them, so the reply is present only when the reader looks again. With sansFin, the
    // same bytes are delivered on every call without sleeping.
    void traiteCommunications(int ms) override
    {
        if (arrive.isEmpty() || ecrits.isEmpty()) // nothing comes before the command
            return PortMemoire::traiteCommunications(ms);
        if (!sansFin) // past the longest time-out read here (5 ticks, which may last 6)
            QThread::msleep(ulong(7 * Ticks::DureeTick));
        recoit(arrive, false);
        // Cleared after one delivery so a normal reply comes only once; with sansFin it is kept
        // and delivered again on the next call.
        if (!sansFin)
            arrive.clear();
    }
};

struct CasRetard {
    const char *nom;
    QByteArray arrive;
    bool sansFin;
    std::function<bool(TlienZelmo &)> lit; // true when the reader got its reply
};

void PrintTo(const CasRetard &c, std::ostream *os)
{
    *os << c.nom;
}

// The same setup as Lien but over PortEnRetard, with waits ignored rather than recorded.
class Retard : public ::testing::TestWithParam<CasRetard> {
protected:
    void SetUp() override
    {
        port.cheminsExistants << QStringLiteral("mem");
        ASSERT_EQ(port.ouvre(QStringLiteral("mem"), 9600), PortSerie::Ouverture::Ouvert);
        lien.ZelmoPresent = true;
        lien.attend = [](int) {};
        lien.traiteMessages = [] {};
    }
    PortEnRetard port;
    TlienZelmo lien{port};
};

// The reader must accept a reply already waiting in the port when it runs again after its
// deadline.
TEST_P(Retard, UneReponseVenuePendantQueLeProgrammeNeTournaitPasCompte)
{
    port.arrive = GetParam().arrive;
    port.sansFin = GetParam().sansFin;
    EXPECT_TRUE(GetParam().lit(lien));
}

INSTANTIATE_TEST_SUITE_P(
    Lecteurs, Retard,
    ::testing::Values(CasRetard{"ligne", "512\r\n", false,
                                [](TlienZelmo &l) {
                                    QByteArray texte;
                                    return l.WaitCRLF("ZEA 0", texte, 2) && texte == "512";
                                }},
                      CasRetard{"mot", QByteArray("\xC0\xFF", 2), false,
                                [](TlienZelmo &l) {
                                    bool complet = false;
                                    return l.GetWord("ZEA 0", &complet) == 1023 && complet;
                                }},
                      // A line that never ends still lets the reader go at its time-out.
                      CasRetard{"ligneSansFin", "xxxx", true,
                                [](TlienZelmo &l) {
                                    QByteArray texte;
                                    // Bytes never stop, yet WaitCRLF must return false at its
                                    // time-out and keep what it read, which starts with the first
                                    // "xxxx" delivered.
                                    return !l.WaitCRLF("ZEA 0", texte, 2) && texte.startsWith("xxxx");
                                }}),
    [](const auto &info) { return std::string(info.param.nom); });

// The second SetBinaire sends nothing, so "ZBIN\r" appears once. ForceAscii is sent both times,
// and the repeat goes out as "+", giving "ZASC\r+". BinaireActif ends false.
TEST_F(Lien, ModeDesReponses)
{
    lien.SetBinaire();
    lien.SetBinaire();
    EXPECT_EQ(port.ecrits, QByteArray("ZBIN\r"));
    port.ecrits.clear();
    lien.ForceAscii();
    lien.ForceAscii();
    EXPECT_EQ(port.ecrits, QByteArray("ZASC\r+"));
    EXPECT_FALSE(lien.BinaireActif);
}

// Index 0 sends nothing and asks for no wait. Index 2 sends "ZBAUDS 2", asks among its waits for
// 250 ms and sets the port to 38400. Index 77, outside the table, leaves the port at 57600.
TEST_F(Lien, ChangementDeVitesse)
{
    lien.ChangeVitesse(0);
    EXPECT_TRUE(port.ecrits.isEmpty());
    EXPECT_TRUE(attentes.isEmpty());

    lien.ChangeVitesse(2);
    EXPECT_EQ(port.ecrits, QByteArray("ZBAUDS 2\r"));
    EXPECT_TRUE(attentes.contains(250));
    EXPECT_EQ(port.vitesse(), 38400);

    lien.ChangeVitesse(77); // a damaged preference stays within the table
    EXPECT_EQ(port.vitesse(), 57600);
}

// Each byte goes to the decoder of the state current when it is handled, so a decoder that changes
// etatAvail redirects the very next byte. Here "ab\r" goes to the memo decoder and "xy" to the
// result decoder, while "z", arriving in eaNone, is dropped.
TEST_F(Lien, ChaqueOctetVaAuDecodeurDeLEtatDuMoment)
{
    QByteArray premier, second;
    lien.installeDecodeur(eaMemo, [&](quint8 o) {
        premier.append(char(o));
        if (o == '\r')
            lien.etatAvail = eaResul;
    });
    lien.installeDecodeur(eaResul, [&](quint8 o) {
        second.append(char(o));
        if (second.size() == 2)
            lien.etatAvail = eaNone;
    });
    lien.etatAvail = eaMemo;
    port.recoit("ab\rxyz");
    EXPECT_EQ(premier, QByteArray("ab\r"));
    EXPECT_EQ(second, QByteArray("xy"));
    EXPECT_EQ(port.octetsPrets(), 0); // discarded in eaNone
}

// What a decoder does to the line in the middle of an event (at the event's second byte), and
// what becomes of the event's other bytes: the link reads them from the port in blocks, yet
// they stay the front of the input until decoded.
struct CasMilieu {
    // recus arrives in one event; action, if any, runs when the decoder has seen its second byte;
    // decodes lists every byte the decoder must see.
    const char *nom;
    QByteArray recus;
    std::function<void(TlienZelmo &, PortMemoire &)> action;
    QByteArray decodes;
    qint64 reste; // bytes left for the next event
};

void PrintTo(const CasMilieu &c, std::ostream *os)
{
    *os << c.nom;
}

class MilieuEvenement : public Lien, public ::testing::WithParamInterface<CasMilieu> {};

// The decoder records each byte and fires the case's action at the second, then all of recus is
// delivered as one event.
TEST_P(MilieuEvenement, LesOctetsLusDAvanceRestentLEntree)
{
    QByteArray decodes;
    lien.installeDecodeur(eaResul, [&](quint8 o) {
        decodes.append(char(o));
        if (decodes.size() == 2 && GetParam().action)
            GetParam().action(lien, port);
    });
    lien.etatAvail = eaResul;
    port.recoit(GetParam().recus);
    EXPECT_EQ(decodes, GetParam().decodes);
    EXPECT_EQ(port.octetsPrets(), GetParam().reste);
}

// n bytes following i*7 mod 251, a sequence that repeats only every 251 bytes, so lost, doubled or
// misordered blocks change what is decoded.
QByteArray Motif(int n)
{
    QByteArray octets;
    for (int i = 0; i < n; ++i)
        octets.append(char(i * 7 % 251));
    return octets;
}

// A command written mid-event empties the input, so "cdef" is lost and the reply "WXYZ12" is read
// only up to the six bytes the event was raised for. That decodes "abWXYZ" and leaves "12". A
// synchronous read takes "cd" and the event resumes with "ef". A nested TriggerAvail neither
// repeats nor reorders bytes, and closing the port stops after "ab". 3000 bytes cross several read
// blocks unchanged.
INSTANTIATE_TEST_SUITE_P(
    Actions, MilieuEvenement,
    ::testing::Values(
        // The command empties the input: the rest goes, and the event reads its reply up to the
        // count of bytes it was raised for.
        CasMilieu{"commandeEcrite", "abcdef",
                  [](TlienZelmo &l, PortMemoire &p) {
                      p.repond = [](const QByteArray &) { return QByteArray("WXYZ12"); };
                      l.ecritZelmo("ZGOI", false);
                  },
                  "abWXYZ", 2},
        CasMilieu{"lecteurSynchrone", "abcdef",
                  [](TlienZelmo &l, PortMemoire &) {
                      const TlienZelmo::Detache detache(l);
                      quint8 lus[2] = {};
                      // The two bytes read are the next of the input, right after the two already
                      // decoded, not bytes from later in the block.
                      ASSERT_EQ(l.LitOctets(lus, 2, 0), 2);
                      EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(lus), 2), QByteArray("cd"));
                  },
                  "abef", 0},
        CasMilieu{"evenementImbrique", "abcdef", [](TlienZelmo &l, PortMemoire &) { l.TriggerAvail(); }, "abcdef", 0},
        CasMilieu{"portFerme", "abcdef", [](TlienZelmo &, PortMemoire &p) { p.ferme(); }, "ab", 0},
        CasMilieu{"plusieursBlocs", Motif(3000), nullptr, Motif(3000), 0}),
    [](const auto &info) { return std::string(info.param.nom); });

// No decoder is installed for eaCardiaque here, so its bytes are consumed and dropped instead of
// left waiting in the port.
TEST_F(Lien, UnEtatSansDecodeurJetteSesOctets)
{
    lien.etatAvail = eaCardiaque;
    port.recoit("\x01\x02\x03\x04");
    EXPECT_EQ(port.octetsPrets(), 0);
}
} // namespace
