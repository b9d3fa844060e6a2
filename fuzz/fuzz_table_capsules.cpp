// Arbitrary bytes as a .CAP file (the capsule table that replaces the built-in one): the
// table loaded, every recognition value near and far from each definition looked up as the
// recognition does, and a channel set on each capsule found, with its readings converted.

#include "link/ChoixCapsule.h"
#include "model/Capsule.h"
#include "model/Voie.h"
#include "platform/FichierIni.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void verifieChoix(const TtableCapsules &table, int reco, int gamme)
{
    const ChoixCapsule choix = ChoisitCapsule(table, reco, gamme);
    if (choix.index < 0 || choix.index > NbreCapsules)
        __builtin_trap();
    if (choix.index != 0
        && (!table[choix.index].Defini || std::llabs(qint64(reco) - table[choix.index].ValeurRecon) >= 3))
        __builtin_trap();
    // The table's own lookup has no "nothing plugged" value: it agrees from 1 on.
    const int trouve = table.Cherche(reco, gamme);
    if (trouve < 0 || trouve > NbreCapsules || (reco > 0 && (trouve == 0) != (choix.index == 0)))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Tvoie voie(0);
    // One table for the process: loading replaces every slot, what the previous input left
    // included.
    static TtableCapsules table;
    table.Charge(TFichierIni::depuisOctets(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))));

    for (const int reco : {1, 999999999, INT_MAX})
        verifieChoix(table, reco, 0);
    for (int i = 1; i <= NbreCapsules; ++i) {
        const Tcapsule &c = table[i];
        if (!c.Defini)
            continue;
        for (const int ecart : {-3, -2, 0, 2, 3})
            if (c.ValeurRecon > INT_MIN + 3 && c.ValeurRecon < INT_MAX - 3)
                verifieChoix(table, c.ValeurRecon + ecart, c.Gamme);

        voie.setNomUnite(c.nomUniteC);
        for (const bool bis : {false, true}) {
            voie.setMinMax(bis ? c.valeur0Bis : c.Valeur0, bis ? c.valeur1024Bis : c.valeur1024);
            voie.CalculMinMax(bis);
            for (const quint16 brut : {0, 1, 512, 1023, 1024, 65535})
                (void)voie.ValeurReal(brut);
        }
    }
    return 0;
}
