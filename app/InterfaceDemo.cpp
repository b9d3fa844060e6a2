/*
 * Runs the zelmo-sim emulator as a child process and reads the device path it announces.
 * programme() finds the executable, demarre() starts it and waits for its first output line, and
 * the destructor ends it. The QProcess member is shared by both, so demarre() must have been
 * called before the destructor has anything to stop.
 */
#include "InterfaceDemo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

TInterfaceDemo::~TInterfaceDemo()
{
    if (m_processus.state() == QProcess::NotRunning)
        return;
    // The emulator is started with --quit-on-stdin-eof, so closing its input asks it to quit
    // before any signal is sent.
    m_processus.closeWriteChannel(); // it ends with its standard input
    m_processus.terminate();
    // Three seconds for a clean exit after SIGTERM; kill() follows, then one more second to reap
    // the process.
    if (!m_processus.waitForFinished(3000))
        m_processus.kill();
    m_processus.waitForFinished(1000);
}

// Returns an empty string when the variable is unset, neither candidate is executable and the PATH
// has no match.
QString TInterfaceDemo::programme()
{
    const QString env = qEnvironmentVariable("VARNEL_ZELMO_SIM");
    if (!env.isEmpty())
        return env;
    const QString ici = QCoreApplication::applicationDirPath();
    for (const QString &chemin : {ici + QStringLiteral("/zelmo-sim"), ici + QStringLiteral("/../sim/zelmo-sim")})
        if (QFileInfo(chemin).isExecutable())
            return QFileInfo(chemin).canonicalFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("zelmo-sim"));
}

bool TInterfaceDemo::demarre(QString *erreur)
{
    const QString chemin = programme();
    if (chemin.isEmpty()) {
        *erreur = QStringLiteral("zelmo-sim introuvable (construire la cible zelmo-sim, ou VARNEL_ZELMO_SIM=chemin)");
        return false;
    }
    // Only standard error goes straight to the terminal; standard output stays readable here for
    // the device line.
    m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_UNIX
    // A group of its own: Ctrl+C in the terminal is for the program, which then stops the
    // acquisition on a line that is still there.
    m_processus.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    m_processus.start(chemin, {QStringLiteral("--quit-on-stdin-eof")});
    if (!m_processus.waitForStarted(5000)) {
        *erreur = QStringLiteral("zelmo-sim ne démarre pas : ") + m_processus.errorString();
        return false;
    }
    // Its first line is the device path.
    const QDeadlineTimer fin(10000);
    // Also stops waiting if the process exits, so a crashed emulator fails at once instead of
    // after ten seconds.
    while (!m_processus.canReadLine() && !fin.hasExpired() && m_processus.state() == QProcess::Running)
        m_processus.waitForReadyRead(int(std::max<qint64>(fin.remainingTime(), 1)));
    m_peripherique = QString::fromLocal8Bit(m_processus.readLine()).trimmed();
    if (m_peripherique.isEmpty()) {
        *erreur = QStringLiteral("zelmo-sim n'a pas donné de périphérique");
        return false;
    }
    return true;
}
