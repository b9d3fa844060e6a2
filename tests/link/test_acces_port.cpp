// Why a serial device cannot be opened: lock files that name their holder, a device whose
// permissions refuse this account, and what the user is told. The device tests use the
// emulator's pseudo-terminal.

#include "PortsRefuses.h"
#include "link/AccesPort.h"
#include "link/NomsPorts.h"
#include "link/PortQt.h"
#include "simulateur_zelmo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The number of a process that has ended.
qint64 PidTermine()
{
    QProcess fini;
    fini.start(QStringLiteral("true"));
    const qint64 pid = fini.processId();
    fini.waitForFinished();
    return pid;
}

bool Ecrit(const QString &chemin, const QByteArray &contenu)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

} // namespace

TEST(AccesPort, NomDuFichierVerrou)
{
    struct Cas { const char *chemin; const char *nom; };
    const Cas cas[] = {
        {"/dev/ttyUSB0", "LCK..ttyUSB0"},
        {"/dev/pts/3", "LCK..pts_3"},
        {"/tmp/essai/zelmo", "LCK.._tmp_essai_zelmo"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(NomFichierVerrou(QString::fromUtf8(c.chemin)), QString::fromUtf8(c.nom)) << c.chemin;
}

TEST(AccesPort, VerrouQuiNommeSonDetenteur)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const ProcessusTemoin vivant;
    ASSERT_GT(vivant.pid(), 0);
    const QByteArray pid = QByteArray::number(vivant.pid());
    struct Cas {
        const char *quoi;
        QByteArray contenu;
        qint64 pid;
        QString programme;
    };
    const Cas cas[] = {
        {"UUCP, numéro cadré sur dix colonnes", VerrouUucp(vivant.pid()), vivant.pid(), QStringLiteral("sleep")},
        {"Qt : numéro, programme, machine", pid + "\nsleep\nposte\n", vivant.pid(), QStringLiteral("sleep")},
        {"Qt : chemin du programme", pid + "\n/usr/bin/sleep\nposte\n", vivant.pid(), QStringLiteral("/usr/bin/sleep")},
        // The holder ended without removing its lock, and its number went to another program.
        {"numéro repris par un autre programme", pid + "\nminicom\nposte\n", 0, {}},
        {"nom illisible : celui du processus", pid + "\nmini\x1b[2Jcom\n", vivant.pid(), QStringLiteral("sleep")},
        {"processus terminé", QByteArray::number(PidTermine()) + "\nminicom\n", 0, {}},
        {"pas un numéro", "minicom\n", 0, {}},
        {"vide", "", 0, {}},
    };
    const QString chemin = QStringLiteral("/dev/ttyUSB7");
    const QString verrou = dossier.filePath(NomFichierVerrou(chemin));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        ASSERT_TRUE(Ecrit(verrou, c.contenu) || c.contenu.isEmpty());
        const VerrouPort v = LitVerrouPort(chemin, {dossier.path()});
        EXPECT_EQ(v.pid, c.pid);
        EXPECT_EQ(v.programme, c.programme);
    }
    QFile::remove(verrou);
    EXPECT_EQ(LitVerrouPort(chemin, {dossier.path()}).pid, 0);

    // A program that locked the real device of a link path named the link's target.
    const QString lien = dossier.filePath(QStringLiteral("zelmo"));
    ASSERT_TRUE(QFile::link(dossier.filePath(QStringLiteral("ttyS9")), lien));
    ASSERT_TRUE(Ecrit(dossier.filePath(QStringLiteral("ttyS9")), {}));
    ASSERT_TRUE(Ecrit(dossier.filePath(NomFichierVerrou(QFileInfo(lien).canonicalFilePath())), pid + "\n"));
    EXPECT_EQ(LitVerrouPort(lien, {dossier.path()}).pid, vivant.pid());
}

TEST(AccesPort, TexteDuRefus)
{
    RefusPort refuse;
    refuse.cause = RefusPort::Cause::AccesRefuse;
    refuse.groupe = QStringLiteral("uucp");
    refuse.groupePermet = true;
    RefusPort ajouteDepuis = refuse;
    ajouteDepuis.dejaMembre = true;
    RefusPort proprietaireSeul = refuse;
    proprietaireSeul.groupePermet = false;
    RefusPort occupe;
    occupe.cause = RefusPort::Cause::Occupe;
    RefusPort occupeNomme = occupe;
    occupeNomme.verrou = {4242, QStringLiteral("minicom")};
    RefusPort occupeSansNom = occupe;
    occupeSansNom.verrou = {4242, {}};

    struct Cas { const char *quoi; RefusPort refus; QString attendu; };
    const QString port = QStringLiteral("/dev/ttyUSB0");
    const Cas cas[] = {
        {"hors du groupe",
         refuse,
         QStringLiteral("Accès refusé à /dev/ttyUSB0 : le compte « eleve » n'est pas dans le groupe « uucp » qui "
                        "peut l'ouvrir. Un administrateur l'y ajoute par la commande\n"
                        "    sudo usermod -aG uucp eleve\n"
                        "puis fermez la session et ouvrez-la de nouveau.")},
        {"ajouté depuis l'ouverture de la session",
         ajouteDepuis,
         QStringLiteral("Accès refusé à /dev/ttyUSB0 : le compte « eleve » a été ajouté au groupe « uucp » après "
                        "l'ouverture de la session. Fermez la session, puis ouvrez-la de nouveau.")},
        {"le groupe n'y peut rien",
         proprietaireSeul,
         QStringLiteral("Accès refusé à /dev/ttyUSB0 : le compte « eleve » ne peut pas l'ouvrir. Un administrateur "
                        "doit lui en donner l'accès.")},
        {"tenu, verrou nommé",
         occupeNomme,
         QStringLiteral("/dev/ttyUSB0 est utilisé par le programme « minicom » (processus 4242). Fermez-le, puis "
                        "cliquez ci-dessous.")},
        {"tenu, verrou sans nom",
         occupeSansNom,
         QStringLiteral("/dev/ttyUSB0 est utilisé par le processus 4242. Fermez-le, puis cliquez ci-dessous.")},
        {"tenu sans verrou",
         occupe,
         QStringLiteral("/dev/ttyUSB0 est utilisé par un autre programme. Fermez-le, puis cliquez ci-dessous.")},
        {"rien", RefusPort{}, QString()},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(TexteRefus(port, c.refus, QStringLiteral("eleve")), c.attendu) << c.quoi;

    // A directory account with a blank and a quote: the command stays one word per name.
    const QString annuaire = TexteRefus(port, refuse, QStringLiteral("COLLEGE\\jean d'arc"));
    EXPECT_TRUE(annuaire.contains(QStringLiteral("\n    sudo usermod -aG uucp 'COLLEGE\\jean d'\\''arc'\n")))
        << qPrintable(annuaire);
}

TEST(NomsPorts, AdaptateurUsbDecritParCeQuIlEst)
{
    struct Cas { const char *quoi; InfoPort info; QString attendu; };
    const QString port = QStringLiteral("/dev/ttyUSB0");
    const Cas cas[] = {
        {"modèle, fabricant, numéro", {QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"), QStringLiteral("A50285BI")},
         QStringLiteral("/dev/ttyUSB0 (FT232R USB UART, FTDI, n° de série A50285BI)")},
        {"blancs et fin de ligne réduits, fabricant déjà dans le modèle", {QStringLiteral("FTDI USB  Serial\nDevice"), QStringLiteral("ftdi"), {}},
         QStringLiteral("/dev/ttyUSB0 (FTDI USB Serial Device)")},
        {"fabricant seul", {{}, QStringLiteral("Prolific Technology Inc."), {}},
         QStringLiteral("/dev/ttyUSB0 (Prolific Technology Inc.)")},
        {"port intégré : rien de connu", {}, QStringLiteral("/dev/ttyUSB0")},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(DecritPort(port, c.info), c.attendu) << c.quoi;
    // A pseudo-terminal is not a device the system lists.
    EXPECT_EQ(DecritPort(QStringLiteral("/dev/pts/0"), InfoDuPort(QStringLiteral("/dev/pts/0"))),
              QStringLiteral("/dev/pts/0"));
}

// The emulator's pseudo-terminal, made a device this account may not open: readable and
// writable by a group this process is not in (not "dialout": the group is read from the device),
// nothing for its owner, this account, whose (empty) rights then apply. Root goes by them too
// once it has given up overriding file permissions.
TEST(AccesPortReel, PeripheriqueRefuseAuCompte)
{
    SimulateurZelmo sim({QStringLiteral("--fast")});
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    const PeripheriqueRefuse refuse(sim.peripherique());
    if (!refuse.impossible.isEmpty())
        GTEST_SKIP() << qPrintable(refuse.impossible);
    const QString &groupe = refuse.groupe;

    PortQt port;
    EXPECT_TRUE(port.existe(sim.peripherique()));
    ASSERT_EQ(port.ouvre(sim.peripherique(), 9600), PortSerie::Ouverture::Refuse);
    const RefusPort &refus = port.dernierRefus();
    EXPECT_EQ(refus.cause, RefusPort::Cause::AccesRefuse);
    EXPECT_EQ(refus.groupe, groupe);
    EXPECT_TRUE(refus.groupePermet);
    const QString texte = TexteRefus(sim.peripherique(), refus, CompteUtilisateur());
    EXPECT_TRUE(texte.contains(QStringLiteral("sudo usermod -aG %1 %2").arg(groupe, CompteUtilisateur())))
        << qPrintable(texte);
}

TEST(AccesPortReel, PeripheriqueTenuParUnVerrou)
{
    SimulateurZelmo sim({QStringLiteral("--fast")});
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    const QString chemin = sim.peripherique();

    // Another program of the minicom kind: its process number alone, where Qt looks first.
    const QString dossier = DossierVerrousEcrivable();
    if (dossier.isEmpty())
        GTEST_SKIP() << "no lock folder is writable here";
    const ProcessusTemoin minicom;
    const QByteArray contenu = VerrouUucp(minicom.pid());
    const FichierTemporaire verrou{dossier + QLatin1Char('/') + NomFichierVerrou(chemin)};
    ASSERT_TRUE(Ecrit(verrou.chemin, contenu));
    {
        PortQt port;
        EXPECT_TRUE(port.existe(chemin));
        EXPECT_EQ(port.ouvre(chemin, 9600), PortSerie::Ouverture::Occupe);
        EXPECT_EQ(port.dernierRefus().verrou.pid, minicom.pid());
        EXPECT_EQ(TexteRefus(chemin, port.dernierRefus(), {}),
                  QStringLiteral("%1 est utilisé par le programme « sleep » (processus %2). Fermez-le, puis "
                                 "cliquez ci-dessous.")
                      .arg(chemin)
                      .arg(minicom.pid()));
        // Its lock file is left as it was.
        QFile f(verrou.chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), contenu);
    }
    QFile::remove(verrou.chemin);

    // Held by a port of this very program: Qt's own lock file names it.
    PortQt premier;
    ASSERT_EQ(premier.ouvre(chemin, 9600), PortSerie::Ouverture::Ouvert);
    PortQt second;
    EXPECT_EQ(second.ouvre(chemin, 9600), PortSerie::Ouverture::Occupe);
    EXPECT_EQ(second.dernierRefus().verrou.pid, QCoreApplication::applicationPid());
    EXPECT_EQ(second.dernierRefus().verrou.programme,
              QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}
