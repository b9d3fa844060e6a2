#include "DossierPersonnelTemporaire.h"

// A fresh home and an instance name of its own: no real preference or configuration file is
// read or written, and a running Varnel is never disturbed.
static ::testing::Environment *const environnement =
    ::testing::AddGlobalTestEnvironment(new DossierPersonnelTemporaire("tests-config"));
