// Arbitrary bytes as the text reply to "ZRECO", delivered to the engine's recognition as the
// line hands them over: the reply decoded, then applied to the four channels, the mode and the
// trigger. Whatever the fields say, each channel ends on a slot of the capsule table.

#include "MoteurSurLigneMemoire.h"
#include "model/Capsule.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static BancMoteur banc;
    banc.nouvelleEntree();
    TMoteurAcquisition &moteur = *banc.moteur;
    moteur.reconnaissance.LanceReconnaissance();
    // The line may cut the reply anywhere: two deliveries, split where the input says.
    const size_t coupure = size == 0 ? 0 : data[0] % (size + 1);
    banc.ligne->recoit(QByteArray(reinterpret_cast<const char *>(data), qsizetype(coupure)));
    banc.ligne->recoit(QByteArray(reinterpret_cast<const char *>(data + coupure), qsizetype(size - coupure)));
    QCoreApplication::sendPostedEvents();
    for (int v = 0; v < 4; ++v) {
        const Tvoie &voie = banc.graphe.voie(v);
        if (voie.indexCapsule < 0 || voie.indexCapsule > NbreCapsules || voie.active != (voie.indexCapsule != 0))
            __builtin_trap();
    }
    return 0;
}
