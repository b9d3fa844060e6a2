// varnel2-cli as a user runs it: a separate program on the emulated interface. What it prints,
// the page it writes (the same as the window's "Enregistrer données" for the same set-up and
// signal), Ctrl+C and a lost line keeping the points, and the exit code of each mistake.
#include "OutilsUi.h"

#include "graph/Graphe.h"
#include "link/Protocole.h"
#include "model/Symbole.h"
#include "shell/ExportFenetre.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString programme = QStringLiteral(VARNEL2_CLI_PATH);

// A voltmeter with a sine on socket 0, a thermometer on socket 1, sockets 2 and 3 empty.
const QByteArray scenario = "[interface]\nmodel = graphic\n"
                            "[socket0]\nfamily = 0\nrecognition = 80\ninput = sine 512 300 5\n"
                            "[socket1]\nfamily = 0\nrecognition = 179\ninput = 215\n";
// The same with a synchro capsule on socket 2 beating at the sine's frequency: an acquisition
// started on its edge samples the sine at the same phases whenever it starts, so two runs (the
// window's and the program's) see the same values.
const QByteArray scenarioSynchro = scenario + "[socket2]\nfamily = 0\nrecognition = 30\nfrequency = 5\n";

struct ResultatCli {
    int code = -1; // -1: crashed or still running
    QByteArray sortie;
    QString erreurs;
};

ResultatCli Termine(QProcess &p, int delaiMs)
{
    ResultatCli r;
    if (p.waitForFinished(delaiMs) && p.exitStatus() == QProcess::NormalExit)
        r.code = p.exitCode();
    r.sortie = p.readAllStandardOutput();
    r.erreurs = QString::fromUtf8(p.readAllStandardError());
    return r;
}

ResultatCli LanceCli(const QStringList &arguments, int delaiMs = 60000)
{
    QProcess p;
    p.start(programme, arguments);
    if (!p.waitForStarted(10000))
        return {};
    return Termine(p, delaiMs);
}

// 3000 points on two sockets into `fichier`: 12 s of stream at 9600 baud on a paced emulator.
bool LanceAcquisitionLongue(QProcess &p, const SimulateurZelmo &sim, const QString &fichier)
{
    p.start(programme, {QStringLiteral("acquire"), QStringLiteral("--port"), sim.peripherique(),
                        QStringLiteral("--points"), QStringLiteral("3000"), QStringLiteral("--duration"),
                        QStringLiteral("3s"), QStringLiteral("--out"), fichier});
    return p.waitForStarted(10000);
}

QByteArray Contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The data rows of an export text: after the names, units and meanings lines.
QList<QByteArray> Lignes(const QByteArray &texte)
{
    QList<QByteArray> lignes = texte.split('\n');
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    return lignes;
}

} // namespace

TEST(Cli, DetectDonneLeModeleLaVersionEtLesCapsules)
{
    SimulateurZelmo sim({QStringLiteral("--fast")}, scenario);
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    const ResultatCli r = LanceCli({QStringLiteral("detect"), QStringLiteral("--port"), sim.peripherique()});
    ASSERT_EQ(r.code, 0) << qPrintable(r.erreurs);
    const QStringList lignes = QString::fromUtf8(r.sortie).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 6) << r.sortie.constData();
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("Interface : Zelmo Varnel II graphique sur "))) << qPrintable(lignes[0]);
    EXPECT_EQ(lignes[1], QStringLiteral("Version : ") + QString::fromLatin1(sim.reponseALaDerniere("ZVERSION").trimmed()));
    EXPECT_TRUE(lignes[2].startsWith(QStringLiteral("Voie 0 : "))) << qPrintable(lignes[2]);
    EXPECT_TRUE(lignes[2].endsWith(QStringLiteral(" V"))) << qPrintable(lignes[2]);
    EXPECT_TRUE(lignes[3].endsWith(QStringLiteral(" °C"))) << qPrintable(lignes[3]);
    EXPECT_EQ(lignes[4], QStringLiteral("Voie 2 : pas de capsule"));
    EXPECT_EQ(lignes[5], QStringLiteral("Voie 3 : pas de capsule"));
    // Back to text replies at 9600 for the next program.
    EXPECT_TRUE(sim.commandesRecues().contains("ZBAUDS 0")) << sim.commandesRecues().join(' ').constData();
}

// Each mistake has its code and its French message; none of them measures anything or leaves a
// file behind.
TEST(Cli, ChaqueErreurASonCode)
{
    SimulateurZelmo sim({QStringLiteral("--fast")}, scenario);
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    QTemporaryDir dossier;
    const QString illisible = dossier.filePath(QStringLiteral("illisible.P2"));
    {
        QFile f(illisible);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("7f454c46020101000000") + " pas une configuration");
    }
    const QString sortie = dossier.filePath(QStringLiteral("absent/page.txt"));
    struct Cas {
        QStringList arguments; // {port}: the emulator
        int code;
        const char *message;
    } cas[] = {
        {{}, 1, "Commande manquante"},
        {{"frobnicate"}, 1, "Commande inconnue"},
        {{"acquire", "--vite"}, 1, "Option inconnue"},
        {{"detect", "--points", "100"}, 1, "Option inconnue"},
        {{"acquire", "--duration", "abc"}, 1, "Durée mal écrite"},
        {{"acquire", "--points", "douze"}, 1, "Nombre mal écrit"},
        {{"acquire", "--points", "5"}, 1, "Nombre de points entre 10 et 60000"},
        {{"acquire", "--format", "xml"}, 1, "Format inconnu"},
        {{"acquire", "--port", "{port}", "--duration", "50µs", "--sockets", "0"}, 1, "Durée trop courte"},
        {{"detect", "--port", "/dev/varnel-absent"}, 2, "non trouvé"},
        {{"acquire", "--port", "{port}", "--config", "/nulle/part.P2"}, 3, "Fichier de configuration introuvable"},
        {{"acquire", "--port", "{port}", "--config", illisible}, 3, "Fichier de configuration illisible"},
        {{"acquire", "--port", "{port}", "--out", sortie}, 4, "dossier introuvable"},
        {{"acquire", "--port", "{port}", "--out", dossier.path()}, 4, "un dossier porte ce nom"},
        {{"acquire", "--port", "{port}", "--sockets", "0,3"}, 6, "Pas de capsule sur la voie 3"},
        {{"acquire", "--port", "{port}", "--trigger", "front"}, 6, "Pas de capsule synchro"},
    };
    for (const Cas &c : cas) {
        QStringList arguments = c.arguments;
        arguments.replaceInStrings(QStringLiteral("{port}"), sim.peripherique());
        const ResultatCli r = LanceCli(arguments);
        const QString quoi = arguments.join(u' ');
        EXPECT_EQ(r.code, c.code) << qPrintable(quoi) << "\n" << qPrintable(r.erreurs);
        EXPECT_TRUE(r.erreurs.contains(QString::fromUtf8(c.message))) << qPrintable(quoi) << "\n" << qPrintable(r.erreurs);
        EXPECT_TRUE(r.sortie.isEmpty()) << qPrintable(quoi);
    }
    // The output file is checked before anything is sent: no programme reached the interface.
    for (const QByteArray &commande : sim.commandesRecues())
        EXPECT_FALSE(commande.startsWith("ZAP")) << commande.constData();
    EXPECT_FALSE(QFile::exists(sortie));
}

// The window's "Enregistrer données" and varnel2-cli on the same set-up and the same emulated
// signal write the same file.
TEST(CliEtFenetre, LaPageEstCelleDEnregistrerDonnees)
{
    QTemporaryDir dossier;
    const QString fichierFenetre = dossier.filePath(QStringLiteral("fenetre.txt"));
    const QString fichierCli = dossier.filePath(QStringLiteral("cli.txt"));
    const QByteArray programme3Voies = "ZAPL3 0 1000 2000 1";
    QByteArray attendu;
    {
        SimulateurZelmo sim({QStringLiteral("--fast")}, scenarioSynchro);
        ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
        DialoguesEnregistres dialogues;
        const auto fenetre = FenetreSurSimulateur(sim, &dialogues);
        TMoteurAcquisition &m = fenetre->moteur();
        ASSERT_EQ(fenetre->reglages().ModeAcquisition, maTemps);
        // The synchro capsule chose the edge trigger: each change of the sweep starts a sweep.
        ASSERT_EQ(fenetre->reglages().ModeSynchro, msFront);
        const auto balayageFini = [&] { return Attend([&] { return m.etatAcq == eaTerminee; }, 30000); };
        if (!fenetre->MonocoupCB->isChecked())
            QTest::mouseClick(fenetre->MonocoupCB, Qt::LeftButton);
        ASSERT_TRUE(fenetre->graphe().monocoup);
        for (auto [champ, texte] : {std::pair{fenetre->DureeEdit, "2 s"}, std::pair{fenetre->NbreEdit, "1000"}}) {
            ASSERT_TRUE(balayageFini());
            champ->selectAll();
            QTest::keyClicks(champ, QString::fromLatin1(texte));
            QTest::keyClick(champ, Qt::Key_Return);
        }
        ASSERT_TRUE(Attend([&] { return m.etatAcq == eaTerminee && fenetre->graphe().NbreAff == 1000; }, 30000));
        EXPECT_TRUE(sim.commandesRecues().contains(programme3Voies)) << sim.commandesRecues().join(' ').constData();
        auto *export_ = fenetre->findChild<TExportFenetre *>();
        ASSERT_TRUE(export_);
        export_->choisitFichier = [&](const QString &, TformatExport) { return TchoixFichier{fichierFenetre, feTexte}; };
        fenetre->EnregistrerDonneesItem->trigger();
        attendu = Contenu(fichierFenetre);
        ASSERT_EQ(Lignes(attendu).size(), 3 + 1000);
        fenetre->close();
    }

    SimulateurZelmo sim({QStringLiteral("--fast")}, scenarioSynchro);
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    const ResultatCli r = LanceCli({QStringLiteral("acquire"), QStringLiteral("--port"), sim.peripherique(),
                                    QStringLiteral("--duration"), QStringLiteral("2s"), QStringLiteral("--points"),
                                    QStringLiteral("1000"), QStringLiteral("--out"), fichierCli});
    ASSERT_EQ(r.code, 0) << qPrintable(r.erreurs);
    EXPECT_TRUE(r.sortie.isEmpty());
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("Acquisition terminée : 1000 points"))) << qPrintable(r.erreurs);
    EXPECT_TRUE(sim.commandesRecues().contains(programme3Voies)) << sim.commandesRecues().join(' ').constData();
    const QByteArray obtenu = Contenu(fichierCli);
    EXPECT_EQ(obtenu.size(), attendu.size());
    const QList<QByteArray> a = Lignes(attendu), b = Lignes(obtenu);
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        ASSERT_EQ(b[i], a[i]) << "line " << i;
}

// CSV and JSON lines carry the rows of the export text, value for value.
TEST(Cli, CsvEtJsonPortentLesLignesDuTexte)
{
    const auto acquiert = [](const QString &format) {
        SimulateurZelmo sim({QStringLiteral("--fast")}, scenarioSynchro);
        if (!sim.demarre())
            return ResultatCli{};
        return LanceCli({QStringLiteral("acquire"), QStringLiteral("--port"), sim.peripherique(),
                         QStringLiteral("--trigger"), QStringLiteral("front"), QStringLiteral("--points"),
                         QStringLiteral("50"), QStringLiteral("--duration"), QStringLiteral("50ms"),
                         QStringLiteral("--format"), format});
    };
    const ResultatCli texte = acquiert(QStringLiteral("txt"));
    const ResultatCli csv = acquiert(QStringLiteral("csv"));
    const ResultatCli json = acquiert(QStringLiteral("json"));
    for (const ResultatCli *r : {&texte, &csv, &json})
        ASSERT_EQ(r->code, 0) << qPrintable(r->erreurs);
    const QList<QByteArray> lignesTexte = Lignes(texte.sortie);
    const QList<QByteArray> lignesCsv = Lignes(csv.sortie);
    const QList<QByteArray> lignesJson = Lignes(json.sortie);
    ASSERT_EQ(lignesTexte.size(), 3 + 50);
    ASSERT_EQ(lignesCsv.size(), 3 + 50);
    ASSERT_EQ(lignesJson.size(), 50);
    // The text is in the program's 8-bit symbol encoding (θ for the analysis program), CSV and
    // JSON in UTF-8.
    const QStringList noms = DecodeSymboleTexte(lignesTexte[0].trimmed()).split(u'\t');
    EXPECT_EQ(QString::fromUtf8(lignesCsv[0].trimmed()), noms.join(u','));
    for (int i = 0; i < 50; ++i) {
        const QList<QByteArray> valeurs = lignesTexte[3 + i].trimmed().split('\t');
        EXPECT_EQ(lignesCsv[3 + i].trimmed(), valeurs.join(',')) << "row " << i;
        QJsonParseError erreur;
        const QJsonObject objet = QJsonDocument::fromJson(lignesJson[i], &erreur).object();
        ASSERT_EQ(erreur.error, QJsonParseError::NoError) << lignesJson[i].constData();
        ASSERT_EQ(objet.size(), noms.size());
        for (int k = 0; k < noms.size(); ++k)
            EXPECT_EQ(objet.value(noms[k]).toDouble(), valeurs[k].toDouble()) << "row " << i << " " << qPrintable(noms[k]);
    }
}

// Ctrl+C mid-acquisition stops it as "Arrêt" does and writes the points received.
TEST(Cli, CtrlCGardeLesPointsRecus)
{
    SimulateurZelmo sim({}, scenario);
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("page.txt"));
    QProcess p;
    ASSERT_TRUE(LanceAcquisitionLongue(p, sim, fichier));
    ASSERT_TRUE(Attend([&] { return sim.reponseALaDerniere("ZRESUL!").size() > 800; }, 30000));
    ::kill(pid_t(p.processId()), SIGINT);
    const ResultatCli r = Termine(p, 20000);
    EXPECT_EQ(r.code, 130) << qPrintable(r.erreurs);
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("Acquisition arrêtée : "))) << qPrintable(r.erreurs);
    // The interface was told to stop, as "Arrêt" tells it.
    const QList<QByteArray> commandes = sim.commandesRecues();
    const qsizetype resultat = commandes.indexOf("ZRESUL! 0 6000");
    ASSERT_GE(resultat, 0) << commandes.join(' ').constData();
    EXPECT_TRUE(commandes.mid(resultat).contains("ZAPR1")) << commandes.join(' ').constData();
    const QList<QByteArray> lignes = Lignes(Contenu(fichier));
    ASSERT_GT(lignes.size(), 3 + 100);
    EXPECT_LT(lignes.size(), 3 + 3000);
}

// A line that vanishes (emulator killed) and one that hangs up: the points received are written.
TEST(Cli, LigneDisparueGardeLesPoints)
{
    struct Cas {
        const char *nom;
        QByteArray faute;
        bool tue;
    } cas[] = {{"tué", {}, true}, {"raccroche", "[faults]\nfault = ZRESUL!:hangup=1200\n", false}};
    for (const Cas &c : cas) {
        SimulateurZelmo sim({}, scenario + c.faute);
        ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
        QTemporaryDir dossier;
        const QString fichier = dossier.filePath(QStringLiteral("page.txt"));
        QProcess p;
        ASSERT_TRUE(LanceAcquisitionLongue(p, sim, fichier)) << c.nom;
        if (c.tue) {
            ASSERT_TRUE(Attend([&] { return sim.reponseALaDerniere("ZRESUL!").size() > 800; }, 30000)) << c.nom;
            sim.tue();
        }
        const ResultatCli r = Termine(p, 30000);
        EXPECT_EQ(r.code, 5) << c.nom << "\n" << qPrintable(r.erreurs);
        EXPECT_TRUE(r.erreurs.contains(QStringLiteral("Liaison perdue"))) << c.nom << "\n" << qPrintable(r.erreurs);
        const QList<QByteArray> lignes = Lignes(Contenu(fichier));
        EXPECT_GT(lignes.size(), 3 + 100) << c.nom;
        EXPECT_LT(lignes.size(), 3 + 3000) << c.nom;
    }
}
