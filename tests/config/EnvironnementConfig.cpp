#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh home and an instance name of its own: no real preference or configuration file is
// read or written, and a running Varnel is never disturbed.
class EnvironnementConfig : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_dossier = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dossier->isValid());
        const QByteArray racine = m_dossier->path().toLocal8Bit();
        qputenv("HOME", racine);
        qputenv("XDG_CONFIG_HOME", racine + "/.config");
        qputenv("XDG_DATA_HOME", racine + "/.local/share");
        qputenv("XDG_CACHE_HOME", racine + "/.cache");
        qputenv("XDG_STATE_HOME", racine + "/.local/state");
        QDir().mkpath(m_dossier->path() + QStringLiteral("/run"));
        QFile::setPermissions(m_dossier->path() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", racine + "/run");
        qputenv("VARNEL_INSTANCE", "tests-config");
    }
    void TearDown() override { m_dossier.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_dossier;
};

static ::testing::Environment *const environnement = ::testing::AddGlobalTestEnvironment(new EnvironnementConfig);
