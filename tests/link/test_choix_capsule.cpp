// The capsule named by a socket's recognition values, with a table from a .CAP file.
#include "link/ChoixCapsule.h"
#include "model/Capsule.h"
#include "platform/FichierIni.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

TtableCapsules table(const QByteArray &texte)
{
    TtableCapsules t;
    t.Charge(TFichierIni::depuisOctets(texte));
    return t;
}

} // namespace

// Found by fuzz_table_capsules: a definition far below zero and a value far above it from the
// line overflowed the distance between them.
TEST(ChoixCapsule, ValeursExtremesDuFichierEtDeLaLigne)
{
    const TtableCapsules t = table("[Capsule5]\nD\xe9""fini=1\nReco=-2147483000\n"
                                   "[Capsule6]\nD\xe9""fini=1\nReco=2147483600\n");
    struct Cas {
        int reco;
        int attendu;
    };
    for (const Cas c : {Cas{999999999, 0}, Cas{INT_MAX, 0}, Cas{2147483602, 6}, Cas{2147483598, 6}, Cas{2147483597, 0}, Cas{1, 0}})
        EXPECT_EQ(ChoisitCapsule(t, c.reco, 0).index, c.attendu) << c.reco;
}
