#include "DossierPersonnelTemporaire.h"

// Every test of this program sees a fresh, empty home.
static ::testing::Environment *const dossierPersonnel =
    ::testing::AddGlobalTestEnvironment(new DossierPersonnelTemporaire);
