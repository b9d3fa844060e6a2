#include "DossierPersonnelTemporaire.h"

#include "MaisonTemporaire.h"

void DossierPersonnelTemporaire::SetUp()
{
    m_dossier = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dossier->isValid());
    InstalleMaisonTemporaire(m_dossier->path());
    if (!m_nomInstance.isEmpty())
        qputenv("VARNEL_INSTANCE", m_nomInstance);
}
