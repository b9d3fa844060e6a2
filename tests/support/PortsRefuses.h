#pragma once
// Serial devices this account may not open, or that another program holds, made from the
// emulator's pseudo-terminal for the tests of what the user is told.

#include "DroitsOrdinaires.h"
#include "link/AccesPort.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

// A process that lives for the test: the holder a lock file names ("sleep").
struct ProcessusTemoin {
    ProcessusTemoin()
    {
        processus.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        processus.waitForStarted();
    }
    ~ProcessusTemoin()
    {
        processus.kill();
        processus.waitForFinished();
    }
    qint64 pid() const { return processus.processId(); }
    QProcess processus;
};

// Removes the file at the end of the test, whatever happens.
struct FichierTemporaire {
    QString chemin;
    ~FichierTemporaire() { QFile::remove(chemin); }
};

// Gives the device to a group this process is not in (not "dialout": the program must read the
// group from the device), readable and writable by that group only: its owner, this account,
// then has no right to it. The group's name, or empty when it cannot be done here.
inline QString DonneAUnAutreGroupe(const QString &peripherique)
{
    const QByteArray reel = QFile::encodeName(QFileInfo(peripherique).canonicalFilePath());
    for (const char *nom : {"tty", "nogroup", "uucp"}) {
        const group *g = getgrnam(nom);
        if (g && getegid() != g->gr_gid && ::chown(reel.constData(), uid_t(-1), g->gr_gid) == 0)
            return ::chmod(reel.constData(), 0060) == 0 ? QString::fromLatin1(nom) : QString();
    }
    return {};
}

// For its lifetime, the device is one this account may not open (root gives up overriding file
// permissions meanwhile). `impossible` says why that cannot be done here (the test skips).
class PeripheriqueRefuse {
public:
    explicit PeripheriqueRefuse(const QString &peripherique) : groupe(DonneAUnAutreGroupe(peripherique))
    {
        if (groupe.isEmpty()) {
            impossible = QStringLiteral("the device cannot be given to a group this process is not in");
            return;
        }
        const int fd = ::open(QFile::encodeName(peripherique).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            impossible = QStringLiteral("this account opens any device (no way to give up that right here)");
        }
    }

    const QString groupe;
    QString impossible;

private:
    DroitsOrdinaires droits;
};

// Where Qt and the other serial programs look first for lock files; empty when none is writable.
inline QString DossierVerrousEcrivable()
{
    for (const QString &d : DossiersVerrous())
        if (QFileInfo(d).isDir() && QFileInfo(d).isWritable())
            return d;
    return {};
}

// A lock file of the minicom kind (its process number alone, on ten columns) naming `pid`.
inline QByteArray VerrouUucp(qint64 pid)
{
    return QByteArray::number(pid).rightJustified(10, ' ') + "\n";
}
