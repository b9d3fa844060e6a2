#include "platform/CodePageAnsi.h"
#include "platform/FichierIni.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QByteArray octetsDuFichier(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
}

// "é" and "Œ" in Windows-1252.
const QByteArray texteAnsi("; r\xE9glages\r\n"
                           "[Capsule7]\r\n"
                           "D\xE9" "fini=1\r\n"
                           "symb = \x8C\r\n"
                           "Min0=-0.100\r\n"
                           "\r\n"
                           "[Autre]\r\n"
                           "x=2\r\n");

} // namespace

TEST(FichierIni, SectionsEtClesSansEgardALaCasse)
{
    const TFichierIni ini = TFichierIni::depuisOctets(texteAnsi);
    EXPECT_EQ(ini.litEntier(QStringLiteral("CAPSULE7"), QStringLiteral("défini"), 0), 1);
    EXPECT_EQ(ini.litEntier(QStringLiteral("capsule7"), QStringLiteral("DÉFINI"), 0), 1);
    EXPECT_TRUE(ini.valeurExiste(QStringLiteral("autre"), QStringLiteral("X")));
    EXPECT_FALSE(ini.valeurExiste(QStringLiteral("Autre"), QStringLiteral("symb")));
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("Capsule7"), QStringLiteral("Autre")}));
    EXPECT_EQ(ini.cles(QStringLiteral("capsule7")),
              QStringList({QStringLiteral("Défini"), QStringLiteral("symb"), QStringLiteral("Min0")}));
    EXPECT_EQ(ini.codage(), TFichierIni::Codage::Ansi);
}

// Names are hashed four characters at a time, ASCII apart from the rest: a name whose letter
// folds to ASCII from elsewhere (long s, Kelvin sign) must still meet its ASCII writing.
TEST(FichierIni, NomsEgauxParPliageQuelQueSoitLeBlocDeLettres)
{
    struct Cas { const char16_t *ecrit; const char16_t *cherche; };
    const Cas cas[] = {
        {u"Capsule7", u"CAPſULE7"}, {u"Capſule7", u"capsule7"}, {u"\u212Aey", u"key"},
        {u"abcdefgh\u212A", u"ABCDEFGHk"}, {u"Durée", u"DURÉE"},
    };
    for (const Cas &c : cas) {
        const QString ecrit = QString::fromUtf16(c.ecrit);
        const QString cherche = QString::fromUtf16(c.cherche);
        SCOPED_TRACE(cherche.toStdString());
        TFichierIni ini;
        ini.setCodage(TFichierIni::Codage::Utf8SansBom);
        ini.ecritEntier(ecrit, ecrit, 7);
        const TFichierIni relu = TFichierIni::depuisOctets(ini.versOctets());
        EXPECT_EQ(relu.litEntier(cherche, cherche, 0), 7);
        ini.ecritEntier(cherche, cherche, 8);
        EXPECT_EQ(ini.sections().size(), 1);
        EXPECT_EQ(ini.litEntier(ecrit, ecrit, 0), 8);
    }
}

TEST(FichierIni, ValeursGardeesEnOctetsWindows1252)
{
    const TFichierIni ini = TFichierIni::depuisOctets(texteAnsi);
    EXPECT_EQ(ini.litOctets(QStringLiteral("Capsule7"), QStringLiteral("Symb")), QByteArray("\x8C"));
    EXPECT_EQ(ini.litTexte(QStringLiteral("Capsule7"), QStringLiteral("Symb")), QStringLiteral("Œ"));

    // Every byte, the five that Windows-1252 leaves undefined included, comes back unchanged.
    QByteArray tous;
    for (int o = 33; o < 256; ++o)
        tous.append(char(o));
    TFichierIni ecrit;
    ecrit.ecritOctets(QStringLiteral("S"), QStringLiteral("k"), tous);
    const QByteArray octets = ecrit.versOctets();
    EXPECT_EQ(octets, "[S]\r\nk=" + tous + "\r\n");
    EXPECT_EQ(TFichierIni::depuisOctets(octets).litOctets(QStringLiteral("s"), QStringLiteral("K")), tous);
}

// What the code page has no byte for becomes the replacement, whatever its neighbours: the
// fast path takes four characters at a time, and a character can share its lookup slot with
// one of 0x80..0x9F without being it.
TEST(CodePageAnsi, CaracteresHorsDuCodeRemplaces)
{
    struct Cas { const char *nom; QString texte; QByteArray attendu; };
    const Cas cas[] = {
        {"latin1EtZone", u"abcé€defgÿ™h"_qs, "abc\xE9\x80" "defg\xFF\x99h"},
        {"c1HorsZone", u"abcd\u0085efgh"_qs, "abcd_efgh"},
        {"c1DeLaZone", u"\u0081\u008D\u008F\u0090\u009D"_qs, "\x81\x8D\x8F\x90\x9D"},
        {"memeCaseQueEuro", QString(QChar(char16_t(0x20AC + 122))) + u"xyz"_qs, "_xyz"},
        {"horsBmp", u"ab\U0001F600cd"_qs, "ab_cd"},
        {"surrogatsSeuls", QString(QChar(char16_t(0xD83D))) + u"a"_qs + QChar(char16_t(0xDE00)), "_a_"},
        {"chinois", u"中文1234"_qs, "__1234"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CodePageAnsi::encode(c.texte, '_'), c.attendu);
    }
}

TEST(FichierIni, RecritureGardeLesLignesEnPlace)
{
    TFichierIni ini = TFichierIni::depuisOctets(texteAnsi);
    ini.ecritEntier(QStringLiteral("capsule7"), QStringLiteral("MIN0"), 5);
    // Two new keys before the blank line that ends the section, then the first rewritten: it
    // is found where it was put.
    ini.ecritTexte(QStringLiteral("Capsule7"), QStringLiteral("Nouvelle"), QStringLiteral("?"));
    ini.ecritEntier(QStringLiteral("Capsule7"), QStringLiteral("Deux"), 2);
    ini.ecritTexte(QStringLiteral("Capsule7"), QStringLiteral("Nouvelle"), QStringLiteral("été"));
    ini.ecritBooleen(QStringLiteral("Fin"), QStringLiteral("b"), true);
    EXPECT_EQ(ini.litEntier(QStringLiteral("Capsule7"), QStringLiteral("deux"), 0), 2);
    EXPECT_EQ(ini.versOctets(), QByteArray("; r\xE9glages\r\n"
                                           "[Capsule7]\r\n"
                                           "D\xE9" "fini=1\r\n"
                                           "symb = \x8C\r\n"
                                           "Min0=5\r\n"
                                           "Nouvelle=\xE9t\xE9\r\n"
                                           "Deux=2\r\n"
                                           "\r\n"
                                           "[Autre]\r\n"
                                           "x=2\r\n"
                                           "\r\n"
                                           "[Fin]\r\n"
                                           "b=1\r\n"));
}

TEST(FichierIni, LignesEnLfRestentEnLf)
{
    TFichierIni ini = TFichierIni::depuisOctets("[A]\nk=1\n");
    ini.ecritEntier(QStringLiteral("A"), QStringLiteral("j"), 2);
    EXPECT_EQ(ini.versOctets(), QByteArray("[A]\nk=1\nj=2\n"));
}

TEST(FichierIni, EncodageAvecBomConserve)
{
    struct Cas { const char *nom; QByteArray bom; QStringConverter::Encoding codage; TFichierIni::Codage attendu; };
    const Cas cas[] = {
        {"utf8", QByteArray("\xEF\xBB\xBF"), QStringConverter::Utf8, TFichierIni::Codage::Utf8},
        {"utf16le", QByteArray("\xFF\xFE"), QStringConverter::Utf16LE, TFichierIni::Codage::Utf16LE},
        {"utf16be", QByteArray("\xFE\xFF"), QStringConverter::Utf16BE, TFichierIni::Codage::Utf16BE},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto encode = [&](const QString &t) { return c.bom + QByteArray(QStringEncoder(c.codage)(t)); };
        TFichierIni ini = TFichierIni::depuisOctets(encode(QStringLiteral("[Voie0]\r\nNom=θ é\r\n")));
        EXPECT_EQ(ini.codage(), c.attendu);
        EXPECT_EQ(ini.litTexte(QStringLiteral("voie0"), QStringLiteral("nom")), QStringLiteral("θ é"));
        ini.ecritTexte(QStringLiteral("Voie0"), QStringLiteral("Unité"), QStringLiteral("°C"));
        EXPECT_EQ(ini.versOctets(), encode(QStringLiteral("[Voie0]\r\nNom=θ é\r\nUnité=°C\r\n")));
    }
}

TEST(FichierIni, Utf8SansBomReconnuEtConserve)
{
    TFichierIni ini = TFichierIni::depuisOctets(QStringLiteral("[Capsule1]\nDéfini=1\nsymb=Œ\n").toUtf8());
    EXPECT_EQ(ini.codage(), TFichierIni::Codage::Utf8SansBom);
    EXPECT_EQ(ini.litEntier(QStringLiteral("Capsule1"), QStringLiteral("Défini"), 0), 1);
    EXPECT_EQ(ini.litOctets(QStringLiteral("Capsule1"), QStringLiteral("symb")), QByteArray("\x8C"));
    ini.ecritTexte(QStringLiteral("Capsule1"), QStringLiteral("unit"), QStringLiteral("°C"));
    EXPECT_EQ(ini.versOctets(), QStringLiteral("[Capsule1]\nDéfini=1\nsymb=Œ\nunit=°C\n").toUtf8());
}

TEST(FichierIni, PremiereOccurrenceGagneEtRienNeSePerd)
{
    const QByteArray texte("k=hors section\n[A]\nk=1\nK=2\nligne sans egal\n[a]\nk=3\n");
    TFichierIni ini = TFichierIni::depuisOctets(texte);
    EXPECT_EQ(ini.litEntier(QStringLiteral("A"), QStringLiteral("k"), 0), 1);
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(ini.versOctets(), texte);
    ini.ecritEntier(QStringLiteral("a"), QStringLiteral("k"), 9);
    EXPECT_EQ(ini.versOctets(), QByteArray("k=hors section\n[A]\nk=9\nK=2\nligne sans egal\n[a]\nk=3\n"));
}

TEST(FichierIni, UneValeurNeFabriquePasDeLignes)
{
    TFichierIni ini;
    ini.ecritTexte(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("x\r\n[B]\nv=1"));
    ini.ecritTexte(QStringLiteral("A"), QStringLiteral("k2\n[C]"), QStringLiteral("y"));
    ini.ecritTexte(QStringLiteral("A"), QStringLiteral("a=b"), QStringLiteral("z"));
    const TFichierIni relu = TFichierIni::depuisOctets(ini.versOctets());
    EXPECT_EQ(relu.sections(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(relu.litTexte(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("x  [B] v=1"));
    EXPECT_FALSE(relu.valeurExiste(QStringLiteral("A"), QStringLiteral("a")));
}

TEST(FichierIni, EffacementDeCleEtDeSection)
{
    TFichierIni ini = TFichierIni::depuisOctets("[A]\na=1\nb=2\n[B]\nc=3\n");
    ini.effaceCle(QStringLiteral("a"), QStringLiteral("A"));
    ini.effaceSection(QStringLiteral("b"));
    EXPECT_EQ(ini.versOctets(), QByteArray("[A]\nb=2\n"));
    EXPECT_EQ(ini.litEntier(QStringLiteral("A"), QStringLiteral("b"), 0), 2);
    EXPECT_FALSE(ini.sectionExiste(QStringLiteral("B")));
}

TEST(FichierIni, LectureDEntiers)
{
    struct Cas { const char *texte; int attendu; };
    const Cas cas[] = {
        {"12", 12}, {" -5 ", -5}, {"+7", 7}, {"0x1F", 31}, {"$ff", 255}, {"0xFFFFFFFF", -1},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", -99}, {"0x100000000", -99}, {"1.5", -99}, {"abc", -99}, {"", -99}, {"0x", -99}, {"-", -99},
        {"١٢", -99},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        const TFichierIni ini = TFichierIni::depuisOctets(QByteArray("[S]\nk=") + c.texte + "\n");
        EXPECT_EQ(ini.litEntier(QStringLiteral("S"), QStringLiteral("k"), -99), c.attendu);
    }
    const TFichierIni ini = TFichierIni::depuisOctets("[S]\nvrai=2\nfaux=0\nmot=oui\n");
    EXPECT_TRUE(ini.litBooleen(QStringLiteral("S"), QStringLiteral("vrai"), false));
    EXPECT_FALSE(ini.litBooleen(QStringLiteral("S"), QStringLiteral("faux"), true));
    EXPECT_TRUE(ini.litBooleen(QStringLiteral("S"), QStringLiteral("mot"), true));
    EXPECT_FALSE(ini.litBooleen(QStringLiteral("S"), QStringLiteral("absent"), false));
}

TEST(FichierIni, LectureDeReels)
{
    struct Cas { const char *texte; double attendu; };
    const double defaut = -99;
    const Cas cas[] = {
        {"+.04", 0.04}, {"0,5", 0.5}, {"0.5", 0.5}, {"-0.100", -0.1}, {"5.", 5}, {"1E-3", 0.001}, {"2,5e+2", 250},
        {"1E15", 1e15}, {"1,234,5", defaut}, {"1.5,2", defaut}, {"abc", defaut}, {"", defaut}, {".", defaut},
        {"+", defaut}, {"1e", defaut}, {"nan", defaut}, {"inf", defaut}, {"1e400", defaut}, {"0x10", defaut},
        {"3m", defaut}, {"- 1", defaut},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        const TFichierIni ini = TFichierIni::depuisOctets(QByteArray("[S]\nk=") + c.texte + "\n");
        EXPECT_DOUBLE_EQ(ini.litReel(QStringLiteral("S"), QStringLiteral("k"), defaut), c.attendu);
    }
}

TEST(FichierIni, EcritureDeReels)
{
    struct Cas { double valeur; const char *attendu; };
    const Cas cas[] = {
        {0, "0"}, {1, "1"}, {-2.25, "-2.25"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
        {0.00001, "0.00001"}, {1e-6, "1E-6"}, {-1.5e-7, "-1.5E-7"}, {123456789012345, "123456789012345"},
        {1e15, "1E15"}, {1.5e20, "1.5E20"}, {0.0018, "0.0018"}, {100, "100"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(TFichierIni::reelVersTexte(c.valeur), QString::fromLatin1(c.attendu));
        EXPECT_DOUBLE_EQ(*TFichierIni::texteVersReel(QString::fromLatin1(c.attendu)), std::stod(c.attendu));
    }
}

TEST(FichierIni, FichiersSurDisque)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("essai.P2"));

    TFichierIni absent(chemin);
    EXPECT_TRUE(absent.sections().isEmpty());
    absent.ecritReel(QStringLiteral("Balayage"), QStringLiteral("Durée"), 2.5);
    ASSERT_TRUE(absent.enregistre());
    EXPECT_EQ(octetsDuFichier(chemin), QByteArray("[Balayage]\r\nDur\xE9" "e=2.5\r\n"));

    TFichierIni relu(chemin);
    EXPECT_DOUBLE_EQ(relu.litReel(QStringLiteral("balayage"), QStringLiteral("DURÉE"), 0), 2.5);

    TFichierIni dossierCommeFichier;
    EXPECT_FALSE(dossierCommeFichier.charge(dossier.path()));
    EXPECT_TRUE(dossierCommeFichier.sections().isEmpty());
    EXPECT_FALSE(relu.enregistreSous(dossier.filePath(QStringLiteral("manquant/essai.P2"))));
    EXPECT_FALSE(TFichierIni().enregistre());

    // A file longer than one read: its last key arrives too.
    TFichierIni grand(dossier.filePath(QStringLiteral("long.cap")));
    for (int i = 0; i < 3000; ++i)
        grand.ecritEntier(QStringLiteral("Capsule%1").arg(i), QStringLiteral("Reco"), i);
    ASSERT_TRUE(grand.enregistre());
    ASSERT_GT(QFile(grand.chemin()).size(), 1 << 16);
    EXPECT_EQ(TFichierIni(grand.chemin()).litEntier(QStringLiteral("capsule2999"), QStringLiteral("reco"), 0), 2999);
}
