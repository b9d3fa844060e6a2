#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Every test of this program sees a fresh, empty home: nothing is written into the real one.
class DossierPersonnelTemporaire : public ::testing::Environment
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
    }
    void TearDown() override { m_dossier.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_dossier;
};

static ::testing::Environment *const dossierPersonnel =
    ::testing::AddGlobalTestEnvironment(new DossierPersonnelTemporaire);
