#include "link/AccesPort.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace {

// A lock file is anybody's to write (its folder is open to all): keep what is shown of it short
// and printable.
QString NomLisible(const QByteArray &octets)
{
    QString nom = QString::fromUtf8(octets.left(64)).trimmed();
    for (const QChar c : nom)
        if (!c.isPrint())
            return {};
    return nom;
}

bool ProcessusVivant(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    return pid > 0;
#endif
}

QString NomProcessus(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? NomLisible(comm.readLine()) : QString();
}

// A holder that ended without removing its lock leaves its number to the next process given
// it: when the lock names its program and that process runs another one, the lock is stale,
// as Qt judges it too. Unknown when the process cannot be looked at: then it holds.
bool NumeroRepris(qint64 pid, const QString &programme)
{
#ifdef Q_OS_LINUX
    const QString nom = QFileInfo(programme).fileName();
    const QString executable = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
    const QString commande = NomProcessus(pid); // the executable's name, cut at 15 characters
    if (nom.isEmpty() || (executable.isEmpty() && commande.isEmpty()))
        return false;
    const bool memeExecutable = executable.compare(nom, Qt::CaseInsensitive) == 0;
    const bool memeCommande = !commande.isEmpty() && nom.left(15).compare(commande, Qt::CaseInsensitive) == 0;
    return !memeExecutable && !memeCommande;
#else
    Q_UNUSED(pid)
    Q_UNUSED(programme)
    return false;
#endif
}

// First line the process number, second line (Qt's lock files) the program's name.
VerrouPort AnalyseVerrou(const QByteArray &contenu)
{
    const QList<QByteArray> lignes = contenu.split('\n');
    bool ok = false;
    const qint64 pid = lignes.value(0).trimmed().toLongLong(&ok);
    if (!ok || !ProcessusVivant(pid))
        return {};
    VerrouPort verrou;
    verrou.pid = pid;
    verrou.programme = NomLisible(lignes.value(1));
    if (NumeroRepris(pid, verrou.programme))
        return {};
    if (verrou.programme.isEmpty())
        verrou.programme = NomProcessus(pid);
    return verrou;
}

#ifdef Q_OS_UNIX
QString NomGroupe(gid_t gid)
{
    group g{};
    group *trouve = nullptr;
    std::vector<char> tampon(16384);
    if (getgrgid_r(gid, &g, tampon.data(), tampon.size(), &trouve) == 0 && trouve)
        return QString::fromLocal8Bit(trouve->gr_name);
    return QString::number(gid);
}

bool DansLaSession(gid_t gid)
{
    if (getegid() == gid)
        return true;
    std::vector<gid_t> groupes(size_t(std::max(getgroups(0, nullptr), 0)));
    groupes.resize(size_t(std::max(getgroups(int(groupes.size()), groupes.data()), 0)));
    return std::find(groupes.begin(), groupes.end(), gid) != groupes.end();
}

// The account's groups as the user database has them now (a new session would get them).
bool MembreDuGroupe(gid_t gid)
{
    passwd p{};
    passwd *trouve = nullptr;
    std::vector<char> tampon(16384);
    if (getpwuid_r(geteuid(), &p, tampon.data(), tampon.size(), &trouve) != 0 || !trouve)
        return false;
    int n = 64;
    std::vector<gid_t> groupes(64);
    if (getgrouplist(trouve->pw_name, trouve->pw_gid, groupes.data(), &n) < 0) {
        groupes.resize(size_t(n));
        if (getgrouplist(trouve->pw_name, trouve->pw_gid, groupes.data(), &n) < 0)
            return false;
    }
    groupes.resize(size_t(std::max(n, 0)));
    return std::find(groupes.begin(), groupes.end(), gid) != groupes.end();
}
#endif

// A name as a shell word: the command is meant to be copied into a terminal, and directory
// accounts may hold blanks or a backslash.
QString MotShell(const QString &mot)
{
    static const QRegularExpression sur(QStringLiteral("^[A-Za-z0-9._@+-]+$"));
    if (sur.match(mot).hasMatch())
        return mot;
    QString cite = mot;
    cite.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + cite + QLatin1Char('\'');
}

} // namespace

QString NomFichierVerrou(const QString &chemin)
{
    const QString dev = QStringLiteral("/dev/");
    QString nom = chemin.startsWith(dev) ? chemin.mid(dev.size()) : chemin;
    nom.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + nom;
}

QStringList DossiersVerrous()
{
    return {QStringLiteral("/var/lock"),       QStringLiteral("/run/lock"),
            QStringLiteral("/var/lock/lockdev"), QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"), QStringLiteral("/etc/locks"),
            QStringLiteral("/tmp"),            QStringLiteral("/var/tmp")};
}

VerrouPort LitVerrouPort(const QString &chemin, const QStringList &dossiers)
{
    if (chemin.isEmpty())
        return {};
    QStringList noms{NomFichierVerrou(chemin)};
    const QString reel = QFileInfo(chemin).canonicalFilePath();
    if (!reel.isEmpty() && reel != chemin)
        noms << NomFichierVerrou(reel);
    for (const QString &dossier : dossiers) {
        for (const QString &nom : noms) {
            QFile fichier(dossier + QLatin1Char('/') + nom);
            if (!fichier.open(QIODevice::ReadOnly))
                continue;
            const VerrouPort verrou = AnalyseVerrou(fichier.read(4096));
            if (verrou.pid > 0)
                return verrou;
        }
    }
    return {};
}

RefusPort DiagnostiqueRefus(const QString &chemin)
{
    RefusPort refus;
#ifdef Q_OS_UNIX
    const QByteArray local = QFile::encodeName(chemin);
    const int fd = ::open(local.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const int erreur = errno;
    if (fd >= 0)
        ::close(fd);
    struct stat etat {};
    if (fd < 0 && (erreur == EACCES || erreur == EPERM) && ::stat(local.constData(), &etat) == 0) {
        refus.cause = RefusPort::Cause::AccesRefuse;
        refus.groupe = NomGroupe(etat.st_gid);
        const bool groupeLitEtEcrit = (etat.st_mode & S_IRGRP) && (etat.st_mode & S_IWGRP);
        // Already in the group and refused all the same: the group is not the way in.
        refus.groupePermet = groupeLitEtEcrit && !DansLaSession(etat.st_gid);
        refus.dejaMembre = refus.groupePermet && MembreDuGroupe(etat.st_gid);
        return refus;
    }
    if (fd < 0 && erreur != EBUSY)
        return refus;
#endif
    // It opens (the refusal was a lock file), or is opened exclusively by another program.
    refus.cause = RefusPort::Cause::Occupe;
    refus.verrou = LitVerrouPort(chemin);
    return refus;
}

QString CompteUtilisateur()
{
#ifdef Q_OS_UNIX
    passwd p{};
    passwd *trouve = nullptr;
    std::vector<char> tampon(16384);
    if (getpwuid_r(geteuid(), &p, tampon.data(), tampon.size(), &trouve) == 0 && trouve)
        return QString::fromLocal8Bit(trouve->pw_name);
#endif
    const QString nom = qEnvironmentVariable("USER");
    return nom.isEmpty() ? qEnvironmentVariable("USERNAME") : nom;
}

QString TexteRefus(const QString &nomPort, const RefusPort &refus, const QString &compte)
{
    switch (refus.cause) {
    case RefusPort::Cause::Aucune:
        return {};
    case RefusPort::Cause::AccesRefuse:
        if (!refus.groupePermet)
            return QStringLiteral("Accès refusé à %1 : le compte « %2 » ne peut pas l'ouvrir. "
                                  "Un administrateur doit lui en donner l'accès.")
                .arg(nomPort, compte);
        if (refus.dejaMembre)
            return QStringLiteral("Accès refusé à %1 : le compte « %2 » a été ajouté au groupe « %3 » "
                                  "après l'ouverture de la session. Fermez la session, puis ouvrez-la de nouveau.")
                .arg(nomPort, compte, refus.groupe);
        return QStringLiteral("Accès refusé à %1 : le compte « %2 » n'est pas dans le groupe « %3 » "
                              "qui peut l'ouvrir. Un administrateur l'y ajoute par la commande\n"
                              "    sudo usermod -aG %4 %5\n"
                              "puis fermez la session et ouvrez-la de nouveau.")
            .arg(nomPort, compte, refus.groupe, MotShell(refus.groupe), MotShell(compte));
    case RefusPort::Cause::Occupe:
        if (refus.verrou.pid <= 0)
            return QStringLiteral("%1 est utilisé par un autre programme. Fermez-le, puis cliquez ci-dessous.")
                .arg(nomPort);
        if (refus.verrou.programme.isEmpty())
            return QStringLiteral("%1 est utilisé par le processus %2. Fermez-le, puis cliquez ci-dessous.")
                .arg(nomPort, QString::number(refus.verrou.pid));
        return QStringLiteral("%1 est utilisé par le programme « %2 » (processus %3). "
                              "Fermez-le, puis cliquez ci-dessous.")
            .arg(nomPort, refus.verrou.programme, QString::number(refus.verrou.pid));
    }
    return {};
}
