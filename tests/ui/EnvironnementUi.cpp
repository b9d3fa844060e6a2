#include "DossierPersonnelTemporaire.h"

// Every test of this program sees a fresh home, its own runtime folder and its own instance name.
static ::testing::Environment *const environnementUi =
    ::testing::AddGlobalTestEnvironment(new DossierPersonnelTemporaire("tests-ui"));
