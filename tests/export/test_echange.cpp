// The exchange object without a window: transfers to a stand-in Tabulor served in this process,
// the macros other programs send, the page information and where Tabulor's path is read.
#include "export/EchangeTabulor.h"

#include "DialoguesEnregistres.h"

#include "graph/DonneesGraphe.h"
#include "model/Numerique.h"
#include "platform/Dossiers.h"
#include "platform/FichierIni.h"
#include "platform/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class VueEnregistreuse : public VueEchange
{
public:
    void setStatut(const QString &texte) override { statuts << texte; }
    void setCurseurOccupe(bool occupe) override { occupation += occupe ? 1 : -1; }
    void metPressePapiers(const QString &texte) override { pressePapiers = texte; }
    bool ouvreDansTableur(const QString &fichier) override
    {
        ouverts << fichier;
        return true;
    }
    void donneFocus() override { ++focus; }
    QString fichierConfig() const override { return config; }
    void litConfig(const QString &fichier) override { lus << fichier; }
    bool ecritConfig(const QString &fichier) override
    {
        ecrits << fichier;
        return ecritureReussie;
    }

    QStringList statuts, ouverts, lus, ecrits;
    QString pressePapiers, config;
    int occupation = 0;
    int focus = 0;
    bool ecritureReussie = true;
};

void Remplit(TdonneesGraphe &g)
{
    for (int j = 0; j < 4; ++j) {
        g.voie(voieTemps).vecteurAff[j] = 0.5 * j;
        g.voie(0).vecteurAff[j] = j;
        g.voie(1).vecteurAff[j] = 10 * j;
    }
    g.voie(0).active = g.voie(1).active = true;
    g.voie(0).Yvisible = g.voie(1).Yvisible = true;
    g.voie(0).nom = QStringLiteral("U");
    g.voie(1).nom = QStringLiteral("I");
    g.NbreAff = 4;
    g.NbreCourbe = 2;
}

class Echange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Remplit(graphe);
        echange.attenteNouvelEssaiMs = 50;
        echange.cheminTabulor.clear();
        tabulor.surMacro = [this](const QString &macro) {
            recus.push_back({macro, vue.pressePapiers});
            return TServeurConversation::Reponse{reponseTabulor};
        };
    }
    void demarreTabulor() { ASSERT_TRUE(tabulor.ecoute()); }

    TreglagesAcquisition reglages;
    TdonneesGraphe graphe{reglages};
    TmodeAcquisition mode = maTemps;
    double coeff = 0;
    TinfoPage info;
    VueEnregistreuse vue;
    DialoguesEnregistres dialogues;
    TEchangeTabulor echange{{graphe, mode, coeff, info, dialogues}, vue, QStringLiteral("essai-varnel")};

    // The stand-in: what it was asked and what the clipboard held at that moment.
    TServeurConversation tabulor{TEchangeTabulor::ServiceTabulor, TEchangeTabulor::Sujet};
    struct Recu {
        QString macro, texte;
    };
    std::vector<Recu> recus;
    bool reponseTabulor = true;
};

QStringList Lignes(const QString &texte)
{
    return texte.split(QStringLiteral("\r\n"));
}

} // namespace

TEST_F(Echange, NouveauFichierPuisNouvellePage)
{
    demarreTabulor();
    info.commentaire = QStringLiteral("TP pendule");
    info.constantes[1] = {QStringLiteral("m"), QStringLiteral("kg"), 0.2};
    echange.EnvoieDonnees(true, {});
    echange.EnvoieDonnees(true, {});

    ASSERT_EQ(recus.size(), 2u);
    EXPECT_EQ(recus[0].macro, QStringLiteral("CLIP|LOAD"));
    const QStringList premier = Lignes(recus[0].texte);
    ASSERT_GT(premier.size(), 7);
    EXPECT_EQ(premier[0], QCoreApplication::applicationFilePath());
    EXPECT_EQ(premier[1], QStringLiteral("Acquisition par Zelmo varnel 2"));
    EXPECT_EQ(premier[2], QStringLiteral("TP pendule"));
    EXPECT_EQ(premier[3], QStringLiteral("t\tU\tI\t"));
    EXPECT_TRUE(recus[0].texte.contains(QStringLiteral("\r\n\r\nm\t\r\nkg\t\r\n0.2\t\r\n&2 NOMX\r\n")));

    EXPECT_EQ(recus[1].macro, QStringLiteral("CLIP|ADD"));
    const QStringList second = Lignes(recus[1].texte);
    EXPECT_EQ(second[1], QString());
    EXPECT_FALSE(recus[1].texte.contains(QStringLiteral("NOMX")));
    EXPECT_TRUE(info.nouvellePage);
    EXPECT_TRUE(dialogues.erreurs.isEmpty());
    EXPECT_EQ(vue.statuts, (QStringList{QStringLiteral("Mise en forme des données"), QStringLiteral("Mise en forme des données")}));
    EXPECT_EQ(vue.occupation, 0);
}

TEST_F(Echange, CopierSansTabulorNiLignesDeTabulor)
{
    info.commentaire = QStringLiteral("non");
    echange.EnvoieDonnees(false, {});
    EXPECT_TRUE(vue.pressePapiers.startsWith(QStringLiteral("t\tU\tI\t\r\n")));
    EXPECT_TRUE(recus.empty());
    EXPECT_TRUE(info.nouvellePage) << "every export sets \"Nouvelle page\"";

    graphe.NbreCourbe = 0;
    vue.pressePapiers = QStringLiteral("avant");
    echange.EnvoieDonnees(false, {});
    EXPECT_EQ(vue.pressePapiers, QStringLiteral("avant"));
}

TEST_F(Echange, TabulorDemarreDepuisSonChemin)
{
    echange.cheminTabulor = QStringLiteral("/opt/tabulor/tabulor");
    QString lance;
    echange.lanceTabulor = [&](const QString &chemin) {
        lance = chemin;
        // It answers a moment after it starts.
        QTimer::singleShot(100, &tabulor, [this] { tabulor.ecoute(); });
        return true;
    };
    echange.EnvoieDonnees(true, {});
    EXPECT_EQ(lance, QStringLiteral("/opt/tabulor/tabulor"));
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].macro, QStringLiteral("CLIP|LOAD"));
    EXPECT_TRUE(dialogues.erreurs.isEmpty());
}

TEST_F(Echange, TabulorInjoignableProposeLeTableur)
{
    for (const bool oui : {false, true}) {
        SCOPED_TRACE(oui);
        dialogues.questions.clear();
        dialogues.reponse = oui;
        vue.ouverts.clear();
        echange.EnvoieDonnees(true, {});
        ASSERT_EQ(dialogues.questions.size(), 1);
        EXPECT_TRUE(dialogues.questions[0].startsWith(QStringLiteral("Impossible de lancer Tabulor\n")));
        ASSERT_EQ(vue.ouverts.size(), oui ? 1 : 0);
    }
    // The spreadsheet gets the page as "Enregistrer données" writes it for a spreadsheet.
    QFile page(vue.ouverts[0]);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.fileName().endsWith(QStringLiteral(".csv")));
    EXPECT_EQ(page.readAll(),
              OctetsFichier(TexteTableur(graphe, mode, coeff, info.constantesExportees(), echange.localeTableur), feTableur));
    page.remove();

    // Rows added to a page have nothing to open on their own.
    echange.AjouteDonnees(2, 3);
    EXPECT_EQ(dialogues.erreurs, QStringList{QStringLiteral("Impossible de lancer Tabulor")});
}

TEST_F(Echange, TransfertRefuse)
{
    demarreTabulor();
    reponseTabulor = false;
    echange.EnvoieDonnees(true, {});
    EXPECT_EQ(recus.size(), 1u);
    EXPECT_EQ(dialogues.erreurs, QStringList{QStringLiteral("Transfert non exécuté")});
}

// A page counts as saved (a memory page then needs no warning) only once it has arrived.
TEST_F(Echange, LaPageNEstSauveeQueSiElleEstArrivee)
{
    struct Cas {
        const char *nom;
        bool tabulor, accepte, dde;
        bool sauvee;
    };
    const Cas cas[] = {
        {"Tabulor accepte", true, true, true, true},
        {"Tabulor refuse", true, false, true, false},
        {"Tabulor injoignable", false, true, true, false},
        {"presse-papiers", false, true, false, true},
    };
    for (const Cas &c : cas) {
        if (c.tabulor && !tabulor.enEcoute())
            demarreTabulor();
        if (!c.tabulor)
            tabulor.ferme();
        reponseTabulor = c.accepte;
        dialogues.reponse = false;
        int sauvees = 0;
        echange.apresExport = [&sauvees] { ++sauvees; };
        echange.EnvoieDonnees(c.dde, {});
        EXPECT_EQ(sauvees, c.sauvee ? 1 : 0) << c.nom;
    }
}

TEST_F(Echange, AjouteDonneesLignesNouvelles)
{
    demarreTabulor();
    graphe.voie(0).nom = QStringLiteral("2x"); // sent as it stands: no renaming
    echange.AjouteDonnees(2, 3);
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].macro, QStringLiteral("CLIP|PLUS"));
    EXPECT_EQ(recus[0].texte.toStdString(), "t\t2x\tI\t\r\ns\tV\tV\t\r\nDurée\t\t\t\r\n1\t2\t20\t\r\n1.5\t3\t30\t\r\n");

    // From the first point on, the whole page goes.
    echange.AjouteDonnees(0, 3);
    ASSERT_EQ(recus.size(), 2u);
    EXPECT_EQ(recus[1].macro, QStringLiteral("CLIP|LOAD"));
    EXPECT_EQ(graphe.voie(0).nom, QStringLiteral("V2x"));
}

// ---- Macros received

TEST_F(Echange, Macros)
{
    QTemporaryDir d;
    const auto fichier = [&d](const char *nom) {
        const QString chemin = d.filePath(QString::fromUtf8(nom));
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return chemin;
    };
    const QString minuscule = fichier("tp1.p2");
    const QString majuscule = fichier("maj.P2");
    const QString deuxP2 = fichier("deux.P2");
    fichier("deux.p2");
    vue.config = fichier("courant.P2");
    QFile::copy(majuscule, DossierDocuments() + QStringLiteral("relatif.P2"));
    const QString D = d.path();

    const struct Cas {
        QString macro;
        bool ok;
        QString message;
        QString lu, ecrit;
        int focus;
    } cas[] = {
        {QStringLiteral("focus"), true, {}, {}, {}, 1},
        {QStringLiteral("GetData"), true, {}, {}, {}, 1},
        {QStringLiteral("FOCUS\r\n"), true, {}, {}, {}, 1},
        {QStringLiteral("Config|Load(%1/tp1.txt)").arg(D), true, {}, minuscule, {}, 0},
        {QStringLiteral("file|load(%1/maj.txt)").arg(D), true, {}, majuscule, {}, 0},
        {QStringLiteral("Config|Load(%1/deux.txt)").arg(D), true, {}, deuxP2, {}, 0},
        {QStringLiteral("Config|Load(relatif.txt)"), true, {}, DossierDocuments() + QStringLiteral("relatif.P2"), {}, 0},
        {QStringLiteral("Config|Load(%1/courant.p2)").arg(D), true, {}, {}, {}, 0},
        {QStringLiteral("Config|Load(%1/absent.txt)").arg(D), false, {}, {}, {}, 0},
        {QStringLiteral("Config|Load(%1/pas/la.txt)").arg(D), false,
         QStringLiteral("Le dossier %1/pas n'existe pas").arg(D), {}, {}, 0},
        {QStringLiteral("Config|Save(%1/nouveau.txt)").arg(D), true, {}, {}, D + QStringLiteral("/nouveau.txt"), 0},
        {QStringLiteral("FILE|SAVE(%1/pas/x.P2)").arg(D), false,
         QStringLiteral("Le dossier %1/pas n'existe pas").arg(D), {}, {}, 0},
        {QStringLiteral("Config|Save(%1/a\tb\x1b.P2)").arg(D), false,
         QStringLiteral("Nom de fichier incorrect : %1/a?b?.P2").arg(D), {}, {}, 0},
        {QStringLiteral("Config|Load"), false, QStringLiteral("Syntaxe Macro DDE : Fonction(Paramètre)"), {}, {}, 0},
        {QString(), false, QStringLiteral("Syntaxe Macro DDE : Fonction(Paramètre)"), {}, {}, 0},
        {QStringLiteral("HELLO"), false, QStringLiteral("Fonction inconnue : HELLO"), {}, {}, 0},
        {QStringLiteral("Config)Load(x"), false, QStringLiteral("Fonction inconnue : Config)Load(x"), {}, {}, 0},
        {QStringLiteral("FOCUS\r\nFOCUS"), false, QStringLiteral("Un message à la fois SVP"), {}, {}, 0},
        {QStringLiteral("FOCUS\nHELLO"), false, QStringLiteral("Un message à la fois SVP"), {}, {}, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(qPrintable(c.macro));
        dialogues.erreurs.clear();
        vue.lus.clear();
        vue.ecrits.clear();
        vue.focus = 0;
        const TServeurConversation::Reponse r = echange.ServeurDDEExecuteMacro(c.macro);
        EXPECT_EQ(r.ok, c.ok);
        // Boxes and loading wait for the answer to be sent.
        EXPECT_TRUE(dialogues.erreurs.isEmpty());
        EXPECT_TRUE(vue.lus.isEmpty());
        if (r.ensuite)
            r.ensuite();
        EXPECT_EQ(dialogues.erreurs, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(vue.lus, c.lu.isEmpty() ? QStringList() : QStringList{c.lu});
        EXPECT_EQ(vue.ecrits, c.ecrit.isEmpty() ? QStringList() : QStringList{c.ecrit});
        EXPECT_EQ(vue.focus, c.focus);
    }
    vue.ecritureReussie = false;
    EXPECT_FALSE(echange.ServeurDDEExecuteMacro(QStringLiteral("Config|Save(%1/x)").arg(D)).ok);
}

TEST_F(Echange, MacrosParLeServeur)
{
    ASSERT_TRUE(echange.ServeurDDE.ecoute());
    EXPECT_EQ(EnvoieMacro(QStringLiteral("essai-varnel"), TEchangeTabulor::Sujet, QStringLiteral("focus")),
              TClientConversation::Resultat::Ok);
    EXPECT_EQ(EnvoieMacro(QStringLiteral("essai-varnel"), TEchangeTabulor::Sujet, QStringLiteral("HELLO")),
              TClientConversation::Resultat::Refuse);
    EXPECT_EQ(vue.focus, 1);
    EXPECT_EQ(dialogues.erreurs, QStringList{QStringLiteral("Fonction inconnue : HELLO")});
}

// ---- Page information

TEST(InfoPage, Saisie)
{
    const struct {
        const char *nom, *unite, *valeur;
        double attendu;
    } cas[] = {
        {"m", "kg", "2,5", 2.5},  {"L", "m", "3m", 0.003},     {"m", "kg", "", valeurAbsente},
        {"", "kg", "4", valeurAbsente}, {"g", "", "neuf", valeurAbsente}, {"g", "", " ", valeurAbsente},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.valeur);
        const TconstantePage k =
            TinfoPage::depuisSaisie(QString::fromUtf8(c.nom), QString::fromUtf8(c.unite), QString::fromUtf8(c.valeur));
        EXPECT_DOUBLE_EQ(k.valeur, c.attendu);
        EXPECT_EQ(k.nom, QString::fromUtf8(c.nom));
    }
}

TEST(InfoPage, SectionConstante)
{
    TinfoPage ecrite;
    ecrite.constantes[0] = {QStringLiteral("θ"), QStringLiteral("m²"), 2};
    ecrite.constantes[1] = {QStringLiteral("l"), QStringLiteral("m"), 3};
    ecrite.commentaire = QStringLiteral("TP1");
    TFichierIni f;
    ecrite.EcritSection(f);
    EXPECT_EQ(f.litOctets(QStringLiteral("constante"), QStringLiteral("UNITÉ")), QByteArray("m\xB2"));

    TinfoPage lue;
    lue.LitSection(TFichierIni::depuisOctets(f.versOctets()));
    EXPECT_EQ(lue.constantes[0].nom, QStringLiteral("θ"));
    EXPECT_EQ(lue.constantes[0].unite, QStringLiteral("m²"));
    EXPECT_EQ(lue.commentaire, QStringLiteral("TP1"));
    EXPECT_EQ(lue.constantes[0].valeur, valeurAbsente) << "values are not kept in the file";
    EXPECT_TRUE(lue.constantes[1].nom.isEmpty());
}

TEST(CheminTabulor, TroisLieuxDansLOrdre)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const struct {
        QString fichier, section, chemin;
    } lieux[] = {
        {TPreferences::cheminParDefaut(), QStringLiteral("Tabulor"), QStringLiteral("/a/mien")},
        {config + QStringLiteral("/Tabulor/preferences.ini"), QStringLiteral("Tabulor"), QStringLiteral("/a/tabulor")},
        {config + QStringLiteral("/TabulorJunior/preferences.ini"), QStringLiteral("TabulorJunior"), QStringLiteral("/a/junior")},
    };
    EXPECT_EQ(TEchangeTabulor::LitCheminTabulor(), QString());
    for (const auto &lieu : lieux) {
        TPreferences p(lieu.fichier);
        p.ecritChaine(lieu.section, QStringLiteral("Path"), lieu.chemin);
        p.enregistre();
        EXPECT_EQ(TEchangeTabulor::LitCheminTabulor(), lieu.chemin);
    }
    for (const auto &lieu : lieux)
        QFile::remove(lieu.fichier);
}
