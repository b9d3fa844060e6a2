#include "DossierPersonnelTemporaire.h"

#include "MaisonTemporaire.h"

#include <QDirIterator>

class MenageAvantChaqueTest : public ::testing::EmptyTestEventListener
{
public:
    void setRacine(const QString &racine) { m_racine = racine; }

    void OnTestStart(const ::testing::TestInfo &) override
    {
        // Sockets and links too; hidden files are where the XDG folders live.
        QDirIterator fichiers(m_racine, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (fichiers.hasNext())
            QFile::remove(fichiers.next());
    }

private:
    QString m_racine;
};

void DossierPersonnelTemporaire::SetUp()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dossier->isValid());
    InstalleMaisonTemporaire(m_dossier->path());
    if (!m_nomInstance.isEmpty())
        qputenv("VARNEL_INSTANCE", m_nomInstance);
    // Owned by gtest; a repeated run sets the environment up again but keeps its listeners.
    if (!m_menage) {
        m_menage = new MenageAvantChaqueTest;
        ::testing::UnitTest::GetInstance()->listeners().Append(m_menage);
    }
    m_menage->setRacine(m_dossier->path());
}
