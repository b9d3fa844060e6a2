#pragma once
// Points HOME, the XDG folders and a private runtime folder into `racine`, so that a test or a
// tool that runs the window writes nothing into the real ones.

#include <QDir>
#include <QFile>
#include <QString>

inline void InstalleMaisonTemporaire(const QString &racine)
{
    const QByteArray r = racine.toLocal8Bit();
    qputenv("HOME", r);
    qputenv("XDG_CONFIG_HOME", r + "/.config");
    qputenv("XDG_DATA_HOME", r + "/.local/share");
    qputenv("XDG_CACHE_HOME", r + "/.cache");
    qputenv("XDG_STATE_HOME", r + "/.local/state");
    // Qt refuses a runtime folder that others may read.
    const QString runtime = racine + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}
