// Configuration files: what a save writes comes back on reading, the corrections made on
// reading, files written on Windows, and a bad value that ends the reading.
#include "EtatConfig.h"
#include "graph/DonneesGraphe.h"
#include "link/Reglages.h"
#include "platform/FichierIni.h"
#include "shell/ConfigP2.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int capsuleTension = 9;      // "Tension", -6..6 V
constexpr int capsuleTemperature = 18; // "Température", not a voltage

// The state a configuration reads and writes, counting the window's steps it calls.
struct Etat : EtatConfig {
    int verifications = 0;
    int apresLectures = 0;

    TcibleConfig cible()
    {
        TcibleConfig c = EtatConfig::cible();
        c.montreVerification = [this] { ++verifications; };
        c.apresLecture = [this] { ++apresLectures; };
        return c;
    }
    bool lit(const QString &nom, bool avecVoies = true)
    {
        TcibleConfig c = cible();
        return LitConfig(nom, avecVoies, c);
    }
    bool ecrit(const QString &nom, bool avecVoies = true)
    {
        TcibleConfig c = cible();
        return EcritConfig(nom, avecVoies, c);
    }
    void branche(int i, int capsule, const QString &nom)
    {
        Tvoie &v = graphe.voie(i);
        v.active = true;
        v.indexCapsule = capsule;
        v.nom = nom;
    }
};

class Config : public ::testing::Test
{
protected:
    QString chemin(const QString &nom) const { return dossier.path() + u'/' + nom; }
    QString ecritFichier(const QString &nom, const QByteArray &contenu) const
    {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return f.fileName();
    }
    QTemporaryDir dossier;
};

} // namespace

TEST_F(Config, UneConfigurationEnregistreeRevientALaLecture)
{
    Etat avant;
    TdonneesGraphe &g = avant.graphe;
    g.voieAbscisse = voieX;
    avant.reglages.EcartAuto = 3;
    g.PointAuto = true;
    g.modeTrace = mtMotif;
    avant.reglages.ModeAcquisition = maPoint;
    avant.reglages.DureeAcq = 2.5;
    g.PreAcq = 0.25;
    g.NbreInter = 500;
    g.monocoup = false;
    g.montant = false;
    g.valeurSynchro = 700;
    avant.reglages.VoieSeuil = 2;
    g.avecUnAxe = false;
    g.quadrillage = true;
    g.AnalyseurLogique = true;
    g.DimPoint = 4;
    avant.FreqMin = 2;
    avant.FreqMax = 50;
    Tcourbe &x = g.voie(voieX);
    x.nom = QStringLiteral("θ");
    x.setNomUnite(QStringLiteral("cm³"));
    x.setMinMax(-3, 7.5);
    avant.CapteurVolt = true;
    avant.branche(0, capsuleTension, QStringLiteral("Uα"));
    Tvoie &v0 = g.voie(0);
    v0.offset = 5;
    v0.UseBis = true;
    v0.EtalonnageFait = true;
    v0.setMinMax(-3, 4.25);
    avant.branche(2, capsuleTemperature, QStringLiteral("T"));
    ASSERT_TRUE(avant.ecrit(chemin(QStringLiteral("essai"))));
    EXPECT_EQ(avant.FichierConfig, chemin(QStringLiteral("essai.P2")));

    Etat apres; // a fresh program; the voltage capsule is plugged on socket 0 again
    apres.graphe.voie(0).indexCapsule = capsuleTension;
    ASSERT_TRUE(apres.lit(chemin(QStringLiteral("essai.P2"))));
    const TdonneesGraphe &h = apres.graphe;
    EXPECT_EQ(h.voieAbscisse, voieX);
    EXPECT_EQ(apres.reglages.EcartAuto, 3);
    EXPECT_TRUE(h.PointAuto);
    EXPECT_EQ(h.modeTrace, mtMotif);
    EXPECT_EQ(apres.reglages.ModeAcquisition, maPoint);
    EXPECT_EQ(apres.reglages.DureeAcq, 2.5);
    EXPECT_EQ(h.PreAcq, 0.25);
    EXPECT_EQ(h.NbreInter, 500);
    EXPECT_DOUBLE_EQ(apres.reglages.PeriodeEch, 2.5 / 500);
    EXPECT_FALSE(h.monocoup);
    EXPECT_FALSE(h.montant);
    EXPECT_EQ(h.valeurSynchro, 700);
    EXPECT_EQ(apres.reglages.VoieSeuil, 2);
    EXPECT_FALSE(h.avecUnAxe);
    EXPECT_TRUE(h.quadrillage);
    EXPECT_TRUE(h.AnalyseurLogique);
    EXPECT_EQ(h.DimPoint, 4);
    EXPECT_EQ(apres.FreqMin, 2);
    EXPECT_EQ(apres.FreqMax, 50);
    EXPECT_EQ(h.voie(voieX).nom, QStringLiteral("θ"));
    EXPECT_EQ(h.voie(voieX).nomUnite(), QStringLiteral("cm³"));
    EXPECT_EQ(h.voie(voieX).Mini, -3);
    EXPECT_EQ(h.voie(voieX).Maxi, 7.5);

    const Tvoie &w0 = h.voie(0);
    EXPECT_EQ(w0.indexConfig, capsuleTension);
    EXPECT_EQ(w0.nomConfig, QStringLiteral("Uα"));
    EXPECT_EQ(w0.offset, 5);
    EXPECT_TRUE(w0.UseBis);
    EXPECT_TRUE(w0.EtalonnageFait);
    EXPECT_EQ(w0.Mini, -3);
    EXPECT_EQ(w0.Maxi, 4.25);
    EXPECT_TRUE(apres.CapteurVolt); // a calibrated voltage channel switches it on
    EXPECT_EQ(h.voie(2).indexConfig, capsuleTemperature);
    EXPECT_FALSE(h.voie(2).EtalonnageFait);
    for (int i : {1, 3}) {
        EXPECT_EQ(h.voie(i).indexConfig, -1);
        EXPECT_FALSE(h.voie(i).configCharge);
    }
    EXPECT_TRUE(apres.ConfigChargeGlb);
    EXPECT_EQ(apres.verifications, 1);
    EXPECT_EQ(apres.apresLectures, 1);
}

TEST_F(Config, MonocoupTemporaireEnregistreCommeFauxEtOublieALaLecture)
{
    Etat e;
    e.graphe.monocoup = true;
    e.monocoupTemporaire = true;
    ASSERT_TRUE(e.ecrit(chemin(QStringLiteral("m.P2"))));
    EXPECT_FALSE(TFichierIni(chemin(QStringLiteral("m.P2"))).litBooleen(QStringLiteral("Synchro"),
                                                                       QStringLiteral("Monocoup"), true));
    ASSERT_TRUE(e.lit(chemin(QStringLiteral("m.P2"))));
    EXPECT_FALSE(e.graphe.monocoup);
    EXPECT_FALSE(e.monocoupTemporaire);
}

TEST(ConfigNom, LExtensionDevientP2)
{
    const struct { const char *nom, *attendu; } cas[] = {
        {"essai", "essai.P2"},
        {"essai.txt", "essai.P2"},
        {"essai.P2", "essai.P2"},
        {"tp.1.txt", "tp.1.P2"},
        {"/tmp/v1.0/essai", "/tmp/v1.0/essai.P2"}, // a dot in a folder is no extension
        {"C:\\TP.2\\essai", "C:\\TP.2\\essai.P2"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(AvecExtensionP2(QString::fromUtf8(c.nom)), QString::fromUtf8(c.attendu)) << c.nom;
}

TEST_F(Config, FichierAbsentNeChangeQueLeNom)
{
    Etat e;
    e.graphe.NbreInter = 200;
    e.ConfigChargeGlb = true;
    EXPECT_FALSE(e.lit(chemin(QStringLiteral("absent.txt"))));
    EXPECT_EQ(e.FichierConfig, chemin(QStringLiteral("absent.P2")));
    EXPECT_EQ(e.graphe.NbreInter, 200);
    EXPECT_FALSE(e.ConfigChargeGlb);
    EXPECT_EQ(e.apresLectures, 0);
}

// Files copied from a machine that ignores case, or named by another program, end in ".p2":
// found all the same; when both forms exist, ".P2" (the one this program writes) is read.
TEST_F(Config, ExtensionTrouveeQuelleQueSoitSaCasse)
{
    const struct {
        QStringList presents;
        QString lu;
    } cas[] = {
        {{QStringLiteral("a.p2")}, QStringLiteral("a.p2")},
        {{QStringLiteral("b.P2")}, QStringLiteral("b.P2")},
        {{QStringLiteral("c.p2"), QStringLiteral("c.P2")}, QStringLiteral("c.P2")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(qPrintable(c.lu));
        for (const QString &nom : c.presents)
            ecritFichier(nom, "[Balayage]\r\nNombre=" + QByteArray(nom == c.lu ? "300" : "20") + "\r\n");
        Etat e;
        EXPECT_TRUE(e.lit(chemin(c.lu.left(1) + QStringLiteral(".txt"))));
        EXPECT_EQ(e.FichierConfig, chemin(c.lu));
        EXPECT_EQ(e.graphe.NbreInter, 300);
    }
}

TEST_F(Config, CorrectionsALaLecture)
{
    const struct {
        const char *nom;
        QByteArray contenu;
        std::function<void(const Etat &)> verifie;
    } cas[] = {
        {"mode radar", "[Acquisition]\r\nMode=4\r\n", [](const Etat &e) { EXPECT_EQ(e.reglages.ModeAcquisition, maTemps); }},
        {"mode long", "[Acquisition]\r\nMode=6\r\n", [](const Etat &e) { EXPECT_EQ(e.reglages.ModeAcquisition, maLongueDuree); }},
        {"moins de 10 intervalles", "[Balayage]\r\nDur\xe9""e=2\r\nNombre=5\r\n",
         [](const Etat &e) {
             EXPECT_EQ(e.graphe.NbreInter, 10);
             EXPECT_DOUBLE_EQ(e.reglages.PeriodeEch, 0.2);
         }},
        {"voie de seuil", "[Synchro]\r\nVoie=7\r\n", [](const Etat &e) { EXPECT_EQ(e.reglages.VoieSeuil, 0); }},
        {"ancienne fréquence", "[Frequence]\r\nMini=5\r\n",
         [](const Etat &e) {
             EXPECT_EQ(e.FreqMin, 1);
             EXPECT_EQ(e.FreqMax, 100);
         }},
        {"fréquence trop basse", "[FrequenceZper]\r\nMini=0.05\r\nMaxi=20\r\n",
         [](const Etat &e) {
             EXPECT_EQ(e.FreqMin, 0.1);
             EXPECT_EQ(e.FreqMax, 20);
         }},
        {"valeur illisible", "[Balayage]\r\nNombre=beaucoup\r\n[Affichage]\r\nGrille=1\r\n",
         [](const Etat &e) {
             EXPECT_EQ(e.graphe.NbreInter, 128); // the default, and the reading goes on
             EXPECT_TRUE(e.graphe.quadrillage);
         }},
        {"point par point", "[Acquisition]\r\nMode=2\r\n[Voie0]\r\nCapsule=-1\r\n[Voie1]\r\nCapsule=18\r\nNom=T\r\n",
         [](const Etat &e) { EXPECT_EQ(e.graphe.voieAbscisse, 1); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        Etat e;
        ASSERT_TRUE(e.lit(ecritFichier(QStringLiteral("c.P2"), c.contenu)));
        c.verifie(e);
    }
}

// Written on Windows: Windows-1252 bytes, the symbol encoding (140 is θ, 181 µ), "Durée" with
// its accented key, and a mode that no program writes, which ends the reading there.
TEST_F(Config, FichierWindowsAvecUneValeurHorsLimites)
{
    const QByteArray contenu = "[Affichage]\r\n"
                               "Abscisse=1\r\n"
                               "ligne=2\r\n"
                               "[Auto]\r\n"
                               "Ecart=4\r\n"
                               "Actif=1\r\n"
                               "[Clavier]\r\n"
                               "Nom=\x8c\r\n"
                               "Unite=\xb5g\r\n"
                               "[Acquisition]\r\n"
                               "Mode=12\r\n"
                               "[Balayage]\r\n"
                               "Dur\xe9""e=3\r\n"
                               "Nombre=256\r\n";
    Etat e;
    e.graphe.NbreInter = 64;
    ASSERT_TRUE(e.lit(ecritFichier(QStringLiteral("windows.P2"), contenu)));
    // Read before the bad mode.
    EXPECT_EQ(e.graphe.voieAbscisse, 1);
    EXPECT_EQ(e.reglages.EcartAuto, 4);
    EXPECT_TRUE(e.graphe.PointAuto);
    EXPECT_EQ(e.graphe.modeTrace, mtMotif);
    // From the mode on, everything keeps its value.
    EXPECT_EQ(e.reglages.ModeAcquisition, maTemps);
    EXPECT_EQ(e.reglages.DureeAcq, 1);
    EXPECT_EQ(e.graphe.NbreInter, 64);
    EXPECT_EQ(e.graphe.voie(voieX).nom, QStringLiteral("X")) << qPrintable(e.graphe.voie(voieX).nom);
    // The page is still brought up to date.
    EXPECT_EQ(e.apresLectures, 1);

    // The same file with a mode in range reads to the end.
    QByteArray bon = contenu;
    bon.replace("Mode=12", "Mode=1");
    Etat f;
    ASSERT_TRUE(f.lit(ecritFichier(QStringLiteral("windows.P2"), bon)));
    EXPECT_EQ(f.reglages.DureeAcq, 3);
    EXPECT_EQ(f.graphe.NbreInter, 256);
    EXPECT_EQ(f.graphe.voie(voieX).nom, QStringLiteral("θ"));
    EXPECT_EQ(f.graphe.voie(voieX).nomUnite(), QStringLiteral("μg"));
}

TEST_F(Config, ValeursHorsLimitesArretentLaLecture)
{
    // Each would index past a table or divide by zero; the keyboard name that follows is
    // never read.
    const char *cas[] = {
        "[Affichage]\r\nAbscisse=9\r\n", "[Affichage]\r\nLigne=-1\r\n",   "[Balayage]\r\nDur\xe9""e=0\r\n",
        "[Balayage]\r\nNombre=70000\r\n", "[Balayage]\r\nPreacq=2\r\n",   "[Synchro]\r\nVoie=-1\r\n",
        "[Affichage]\r\nDimPoint=99\r\n", "[Synchro]\r\nValeur=5000\r\n", "[Auto]\r\nEcart=0\r\n",
    };
    for (const char *texte : cas) {
        SCOPED_TRACE(texte);
        Etat e;
        const QByteArray contenu = QByteArray(texte) + "[Clavier]\r\nNom=Q\r\n";
        ASSERT_TRUE(e.lit(ecritFichier(QStringLiteral("h.P2"), contenu)));
        EXPECT_NE(e.graphe.voie(voieX).nom, QStringLiteral("Q"));
        EXPECT_GE(e.graphe.NbreInter, 10);
        EXPECT_GT(e.reglages.DureeAcq, 0);
    }
    // A capsule index past the table stops at that channel.
    Etat e;
    ASSERT_TRUE(e.lit(ecritFichier(QStringLiteral("h.P2"),
                                   "[Voie0]\r\nCapsule=18\r\nNom=T\r\n[Voie1]\r\nCapsule=300\r\nNom=U\r\n")));
    EXPECT_TRUE(e.graphe.voie(0).configCharge);
    EXPECT_FALSE(e.graphe.voie(1).configCharge);
}

TEST_F(Config, UneSauvegardeSansVoiesGardeLesVoiesDeLaPrecedente)
{
    Etat e;
    e.branche(1, capsuleTemperature, QStringLiteral("T"));
    ASSERT_TRUE(e.ecrit(chemin(QStringLiteral("v.P2")), true));
    e.graphe.voie(1).active = false;
    e.graphe.NbreInter = 300;
    ASSERT_TRUE(e.ecrit(chemin(QStringLiteral("v.P2")), false)); // as at the close of the program

    Etat f;
    ASSERT_TRUE(f.lit(chemin(QStringLiteral("v.P2"))));
    EXPECT_EQ(f.graphe.NbreInter, 300);
    EXPECT_EQ(f.graphe.voie(1).indexConfig, capsuleTemperature);
    EXPECT_EQ(f.graphe.voie(1).nomConfig, QStringLiteral("T"));
}

TEST_F(Config, ChaqueCleEstEcriteUneFoisDansSaSection)
{
    Etat e;
    e.branche(0, capsuleTension, QStringLiteral("U"));
    ASSERT_TRUE(e.ecrit(chemin(QStringLiteral("cles.P2"))));
    const TFichierIni f(chemin(QStringLiteral("cles.P2")));
    EXPECT_EQ(f.cles(QStringLiteral("Affichage")),
              (QStringList{"Abscisse", "Ligne", "AxeY", "Grille", "AnalLog", "DimPoint"}));
    EXPECT_EQ(f.cles(QStringLiteral("Balayage")), (QStringList{"Durée", "Preacq", "Nombre"}));
    EXPECT_EQ(f.cles(QStringLiteral("Voie0")),
              (QStringList{"Nom", "Capsule", "Offset", "UseBis", "CalibreBis", "UseCapteur", "Etalon"}));
    EXPECT_EQ(f.cles(QStringLiteral("Voie1")),
              (QStringList{"Capsule", "UseBis", "CalibreBis", "UseCapteur", "Etalon", "Nom"}));
    // A new file is Windows-1252 with CR LF lines: "Durée" is one byte longer than ASCII.
    QFile brut(chemin(QStringLiteral("cles.P2")));
    ASSERT_TRUE(brut.open(QIODevice::ReadOnly));
    const QByteArray octets = brut.readAll();
    EXPECT_TRUE(octets.contains("Dur\xe9" "e=1\r\n"));
}

TEST_F(Config, EtalonnageRelu)
{
    const QByteArray contenu = "[Voie0]\r\nCapsule=9\r\nNom=U\r\nEtalon=1\r\nMini=-1.5\r\nMaxi=2,5\r\n";
    // The plugged capsule decides: a voltage capsule takes the file's range and switches the
    // preference on; another one keeps its own range and leaves the preference alone.
    {
        Etat e;
        e.graphe.voie(0).indexCapsule = capsuleTension;
        ASSERT_TRUE(e.lit(ecritFichier(QStringLiteral("e.P2"), contenu)));
        EXPECT_EQ(e.graphe.voie(0).Mini, -1.5);
        EXPECT_EQ(e.graphe.voie(0).Maxi, 2.5);
        EXPECT_TRUE(e.CapteurVolt);
    }
    {
        Etat e;
        Tvoie &v = e.graphe.voie(0);
        v.indexCapsule = capsuleTemperature;
        v.setMinMax(-40, 50);
        ASSERT_TRUE(e.lit(ecritFichier(QStringLiteral("e.P2"), contenu)));
        EXPECT_EQ(v.Mini, -40);
        EXPECT_EQ(v.Maxi, 50);
        EXPECT_FALSE(e.CapteurVolt);
    }
    // Once the channel is gone, a later save does not leave its calibration behind.
    {
        Etat e;
        e.CapteurVolt = true;
        e.graphe.voie(0).indexCapsule = capsuleTension;
        ASSERT_TRUE(e.lit(ecritFichier(QStringLiteral("e.P2"), contenu)));
        ASSERT_TRUE(e.ecrit(chemin(QStringLiteral("e.P2")))); // channel 0 is not active
        EXPECT_FALSE(TFichierIni(chemin(QStringLiteral("e.P2"))).litBooleen(QStringLiteral("Voie0"),
                                                                           QStringLiteral("Etalon"), true));
    }
}

TEST_F(Config, VerificationDesCapsulesAttendues)
{
    const QByteArray contenu = "[Voie2]\r\nCapsule=18\r\nNom=T\r\n[Voie3]\r\nCapsule=9\r\nNom=\r\n";
    Etat e;
    ASSERT_TRUE(e.lit(ecritFichier(QStringLiteral("p.P2"), contenu), true));
    EXPECT_TRUE(e.ConfigChargeGlb);
    EXPECT_EQ(e.verifications, 1);
    EXPECT_EQ(TexteVerification(e.graphe.voie(2)), QStringLiteral("Branchez \"Température\" : T"));
    EXPECT_EQ(TexteVerification(e.graphe.voie(3)), QStringLiteral("Pas de capsule")); // no name
    EXPECT_EQ(TexteVerification(e.graphe.voie(0)), QStringLiteral("Pas de capsule"));

    // The last-run file at start: nobody is asked to plug anything.
    Etat f;
    ASSERT_TRUE(f.lit(chemin(QStringLiteral("p.P2")), false));
    EXPECT_FALSE(f.ConfigChargeGlb);
    EXPECT_EQ(f.verifications, 0);
    EXPECT_TRUE(f.graphe.voie(2).configCharge);
}
