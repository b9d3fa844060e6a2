#include "model/Capsule.h"
#include "model/Unite.h"
#include "platform/FichierIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

TtableCapsules tableIntegree()
{
    TtableCapsules t;
    t.ChargeIntegree();
    return t;
}

Tcapsule charge(const QByteArray &texte, int index)
{
    Tcapsule c;
    c.Load(TFichierIni::depuisOctets(texte), index);
    return c;
}

} // namespace

TEST(Capsule, ConstructionParDefaut)
{
    const Tcapsule c;
    EXPECT_FALSE(c.Defini || c.UseEF0 || c.DoubleCalibre || c.AvecCapteur || c.Etalonnage || c.doubleCalibreCapteur);
    EXPECT_EQ(c.ValeurRecon, 0);
    EXPECT_EQ(c.Gamme, 0);
    EXPECT_EQ(c.Valeur0, 0);
    EXPECT_EQ(c.valeur1024, 1);
    EXPECT_EQ(c.valeur0Bis, 0);
    EXPECT_EQ(c.valeur1024Bis, 1);
    EXPECT_TRUE(c.nomC.isEmpty() && c.nomUniteC.isEmpty() && c.NumeroDravonix.isEmpty());
}

TEST(Capsule, TableIntegree)
{
    const TtableCapsules t = tableIntegree();
    int definies = 0;
    for (int i = 1; i <= NbreCapsules; ++i)
        definies += t[i].Defini ? 1 : 0;
    EXPECT_EQ(definies, 52); // 60 slots written, 8 of them not "Défini"
    for (int i : {25, 27, 34, 42, 45, 47, 48, 49, 61, 72})
        EXPECT_FALSE(t[i].Defini) << i;
    EXPECT_FALSE(t[0].Defini);
    EXPECT_FALSE(t[73].Defini);
    EXPECT_FALSE(t[-1].Defini);

    const Tcapsule &cardiaque = t[RoleCapsule::Cardiaque];
    EXPECT_EQ(cardiaque.ValeurRecon, 127);
    EXPECT_EQ(cardiaque.nomC, QStringLiteral("Fcard"));
    EXPECT_EQ(cardiaque.nomUniteC, QStringLiteral("coups/min"));
    EXPECT_TRUE(cardiaque.UseEF0);
    EXPECT_EQ(cardiaque.valeur1024, 200);

    const Tcapsule &champ = t[5];
    EXPECT_DOUBLE_EQ(champ.valeur1024, 0.04); // written +.04
    EXPECT_DOUBLE_EQ(champ.valeur0Bis, -0.004);
    EXPECT_TRUE(champ.DoubleCalibre);
    EXPECT_EQ(champ.CapteurCBis, QStringLiteral("Champ magnétique ±4 mT"));
    EXPECT_EQ(champ.TitreC, QStringLiteral("±40 mT"));

    // Symbols stored as code-page characters read as Greek letters.
    EXPECT_EQ(t[18].nomC, QStringLiteral("θ"));
    EXPECT_EQ(t[26].nomC, QStringLiteral("σ"));
    EXPECT_EQ(t[37].nomC, QStringLiteral("α"));
    EXPECT_EQ(t[37].nomUniteC, QStringLiteral("°"));

    EXPECT_EQ(t[16].TitreC, QStringLiteral("pH")); // empty title takes the meaning
    EXPECT_TRUE(t[16].Etalonnage);
    EXPECT_EQ(t[20].TitreCBis, QStringLiteral("Micro : Enveloppe du son"));
    EXPECT_EQ(t[41].valeur1024Bis, 58.33);
    EXPECT_EQ(t[41].Gamme, 1);
    EXPECT_TRUE(t[56].AvecCapteur && t[56].doubleCalibreCapteur);
    EXPECT_EQ(t[2].valeur1024Bis, -1);
    EXPECT_EQ(t[52].ValeurRecon, 85); // the radar
    EXPECT_FALSE(t[7].NumeroDravonix.isEmpty());
}

TEST(Capsule, CapsulesDeTension)
{
    const TtableCapsules t = tableIntegree();
    std::set<int> tension;
    for (int i = 0; i <= 255; ++i)
        if (t.EstCapsuleTension(i))
            tension.insert(i);
    EXPECT_EQ(tension, (std::set<int>{7, 8, 9, 11, 20, 28, 33, 54, 60}));
}

TEST(Capsule, RechercheParValeurDeReconnaissance)
{
    const TtableCapsules t = tableIntegree();
    struct Cas { int reco; int gamme; IndiceCapsule attendu; };
    const Cas cas[] = {
        {36, 1, 28}, {36, 2, 4}, {37, 0, 4}, {33, 1, 28}, {38, 0, 0}, {32, 0, 3},
        {91, 1, 10}, {91, 0, 11}, {85, 0, 52}, {85, 1, 52}, // slot 34 (85, family 1) is not defined
        {229, 0, 0}, {0, 0, 0}, {-2147483647 - 1, 0, 0}, {2147483647, 0, 0},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(t.Cherche(c.reco, c.gamme), c.attendu) << c.reco << " famille " << c.gamme;

    // The last candidate of the right family wins, the first one when no family matches.
    TtableCapsules proches;
    proches.Charge(TFichierIni::depuisOctets("[Capsule3]\nDéfini=1\nReco=100\nGene=1\n"
                                             "[Capsule5]\nDéfini=1\nReco=101\nGene=0\n"
                                             "[Capsule9]\nDéfini=1\nReco=102\nGene=0\n"
                                             "[Capsule12]\nDéfini=1\nReco=99\nGene=1\n"));
    EXPECT_EQ(proches.Cherche(100, 0), 9);
    EXPECT_EQ(proches.Cherche(100, 1), 12);
    EXPECT_EQ(proches.Cherche(100, 7), 3);
}

TEST(Capsule, ChargementDUneSection)
{
    struct Cas { const char *nom; QByteArray texte; bool defini; };
    const Cas indefinies[] = {
        {"section absente", "[Capsule8]\nD\xE9" "fini=1\nReco=40\n", false},
        {"pas Défini", "[Capsule7]\nD\xE9" "fini=0\nReco=40\nunit=V\n", false},
        {"Reco absent", "[Capsule7]\nD\xE9" "fini=1\nunit=V\n", false},
        {"Reco nul", "[Capsule7]\nD\xE9" "fini=1\nReco=0\n", false},
        {"Reco illisible", "[Capsule7]\nD\xE9" "fini=1\nReco=x\n", false},
        {"Défini illisible", "[Capsule7]\nD\xE9" "fini=oui\nReco=40\n", false},
        {"casse libre", "[CAPSULE7]\nd\xC9" "FINI=2\nRECO=40\n", true},
    };
    for (const Cas &c : indefinies) {
        SCOPED_TRACE(c.nom);
        const Tcapsule capsule = charge(c.texte, 7);
        EXPECT_EQ(capsule.Defini, c.defini);
        if (!c.defini) {
            EXPECT_TRUE(capsule.nomUniteC.isEmpty()); // fields keep their construction values
        }
    }

    const Tcapsule c = charge("[Capsule7]\nD\xE9" "fini=1\nReco=60\nsignif=pH\nMin0=abc\nMax0=0,5\n"
                              "Min4=3\nMax4=2\nunit=v\nsymb=\x8C\nDravonix=\x8C" "1\nUseEF0=1\nZero=4\n",
                              7);
    EXPECT_TRUE(c.Defini);
    EXPECT_EQ(c.TitreC, QStringLiteral("pH"));
    EXPECT_TRUE(c.SignifCBis.isEmpty() && c.TitreCBis.isEmpty());
    EXPECT_EQ(c.Valeur0, 0);
    EXPECT_EQ(c.valeur1024, 0.5);
    EXPECT_EQ(c.valeur0Bis, 3);
    EXPECT_EQ(c.valeur1024Bis, 2);
    EXPECT_EQ(c.nomC, QStringLiteral("θ"));
    EXPECT_EQ(c.NumeroDravonix, QStringLiteral("Œ1")); // plain text, not decoded
    EXPECT_TRUE(c.UseEF0);

    TtableCapsules t;
    t.Charge(TFichierIni::depuisOctets("[Capsule7]\nD\xE9" "fini=1\nReco=60\nunit=v\n"));
    EXPECT_FALSE(t.EstCapsuleTension(7)); // the unit test is case-sensitive
}

TEST(Capsule, FichierCapRemplaceToutLaTable)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("varnel2.CAP"));
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Capsule3]\r\nD\xE9" "fini=1\r\nReco=70\r\nunit=V\r\nsymb=U\r\n");
    }
    TtableCapsules t = tableIntegree();
    ASSERT_TRUE(t.ChargeFichier(chemin));
    for (int i = 1; i <= NbreCapsules; ++i)
        EXPECT_EQ(t[i].Defini, i == 3) << i;
    EXPECT_EQ(t.Cherche(70, 0), 3);
    EXPECT_TRUE(t.EstCapsuleTension(3));
    EXPECT_FALSE(t.EstCapsuleTension(7));

    // A missing or unreadable file changes nothing.
    EXPECT_FALSE(t.ChargeFichier(dossier.filePath(QStringLiteral("absent.CAP"))));
    EXPECT_FALSE(t.ChargeFichier(dossier.path()));
    EXPECT_FALSE(t.ChargeFichier(QString()));
    EXPECT_TRUE(t[3].Defini);
}

TEST(Capsule, CheminDuFichierCap)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString d = dossier.path() + QLatin1Char('/');
    EXPECT_EQ(CheminFichierCap(d + QStringLiteral("varnel2")), d + QStringLiteral("varnel2.CAP"));
    EXPECT_EQ(CheminFichierCap(d + QStringLiteral("Varnel.II.exe")), d + QStringLiteral("Varnel.II.CAP"));
    QFile(d + QStringLiteral("varnel2.cap")).open(QIODevice::WriteOnly);
    EXPECT_EQ(CheminFichierCap(d + QStringLiteral("varnel2")), d + QStringLiteral("varnel2.cap"));

    // No .CAP beside the test program: the process-wide table is the built-in one.
    ASSERT_FALSE(QFile::exists(CheminFichierCap(QCoreApplication::applicationFilePath())));
    ASSERT_FALSE(QFile::exists(CheminCapInstalle(QCoreApplication::applicationFilePath())));
    EXPECT_EQ(TableCapsules()[RoleCapsule::Oxymetre].ValeurRecon, 96);
    EXPECT_EQ(TableCapsules().Cherche(244, 0), 60);
}

TEST(Capsule, TableInstalleeSiAucuneACoteDuProgramme)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString programme = dossier.filePath(QStringLiteral("usr/bin/varnel2"));
    const QString installee = CheminCapInstalle(programme);
    ASSERT_TRUE(installee.startsWith(dossier.path() + QLatin1Char('/'))) << qPrintable(installee);
    ASSERT_NE(installee, CheminFichierCap(programme));
    const auto ecrit = [](const QString &chemin, int reco) {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        return f.open(QIODevice::WriteOnly) &&
               f.write("[Capsule5]\nD\xE9" "fini=1\nReco=" + QByteArray::number(reco) + "\n") > 0;
    };

    TtableCapsules t = tableIntegree();
    EXPECT_FALSE(ChargeFichiersCap(t, programme));
    EXPECT_EQ(t.Cherche(244, 0), 60);

    ASSERT_TRUE(ecrit(installee, 150));
    EXPECT_TRUE(ChargeFichiersCap(t, programme));
    EXPECT_EQ(t.Cherche(150, 0), 5);
    EXPECT_EQ(t.Cherche(244, 0), 0);

    // A table beside the program wins over the installed one.
    ASSERT_TRUE(ecrit(CheminFichierCap(programme), 200));
    EXPECT_TRUE(ChargeFichiersCap(t, programme));
    EXPECT_EQ(t.Cherche(200, 0), 5);
    EXPECT_EQ(t.Cherche(150, 0), 0);
}

TEST(Capsule, UnitesIntegreesComprisesParTunite)
{
    // Dimension order: length, mass, time, current, temperature, amount, luminous intensity.
    struct Cas { IndiceCapsule indice; int puissance; std::array<qint8, NombreDimensions> dimension; };
    const Cas cas[] = {
        {7, 0, {2, 1, -3, -1, 0, 0, 0}},   // V
        {4, 2, {-1, 1, -2, 0, 0, 0, 0}},   // hPa
        {26, 2, {-3, -1, 3, 2, 0, 0, 0}},  // S/cm
        {21, 0, {0, 1, -3, 0, 0, 0, 0}},   // W/m2
    };
    const TtableCapsules t = tableIntegree();
    for (const Cas &c : cas) {
        SCOPED_TRACE(t[c.indice].nomUniteC.toStdString());
        Tunite u;
        u.setNomUnite(t[c.indice].nomUniteC);
        EXPECT_EQ(u.Puissance, c.puissance);
        EXPECT_EQ(u.Dimension, c.dimension);
    }
}
