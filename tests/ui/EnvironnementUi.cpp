#include "DossierPersonnelTemporaire.h"

// Every test of this program sees a fresh home, its own runtime folder and its own instance
// name: nothing is written into the real ones, and a running Varnel is never disturbed.
class EnvironnementUi : public DossierPersonnelTemporaire
{
public:
    void SetUp() override
    {
        DossierPersonnelTemporaire::SetUp();
        qputenv("VARNEL_INSTANCE", "tests-ui");
    }
};

static ::testing::Environment *const environnementUi = ::testing::AddGlobalTestEnvironment(new EnvironnementUi);
