#include "DossierPersonnelTemporaire.h"

#include <QDir>
#include <QFile>

void DossierPersonnelTemporaire::SetUp()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dossier->isValid());
    const QByteArray racine = m_dossier->path().toLocal8Bit();
    qputenv("HOME", racine);
    qputenv("XDG_CONFIG_HOME", racine + "/.config");
    qputenv("XDG_DATA_HOME", racine + "/.local/share");
    qputenv("XDG_CACHE_HOME", racine + "/.cache");
    qputenv("XDG_STATE_HOME", racine + "/.local/state");
    // Qt refuses a runtime folder that others may read.
    const QString runtime = m_dossier->path() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    if (!m_nomInstance.isEmpty())
        qputenv("VARNEL_INSTANCE", m_nomInstance);
}
