// Arbitrary bytes as a whole .P2 configuration file, read as the program reads one chosen by the
// user (channels included), then the check dialog's lines. Nothing touches the disk per input.

#include "ApplicationFuzz.h"
#include "tests/support/EtatConfig.h"
#include "model/Capsule.h"
#include "platform/FichierIni.h"
#include "shell/ConfigP2.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

constexpr int capsuleTension = 9; // calibrated voltage channels are read only on such a capsule

struct Banc {
    EtatConfig etat;
    TFichierIni initial; // the start values, as the program writes them

    Banc()
    {
        for (int i = 0; i < 4; ++i)
            etat.graphe.voie(i).indexCapsule = capsuleTension;
        QTemporaryDir dossier;
        const QString chemin = dossier.path() + QStringLiteral("/initial.P2");
        TcibleConfig c = etat.cible();
        if (!EcritConfig(chemin, true, c) || !initial.charge(chemin))
            __builtin_trap();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ApplicationFuzz();
    static Banc banc;
    TcibleConfig c = banc.etat.cible();

    // Every input starts from the program's start values: a reading that stops at a bad
    // value leaves the rest as it was.
    LitConfig(banc.initial, true, c);
    LitConfig(TFichierIni::depuisOctets(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))), true, c);
    for (int i = 0; i < 4; ++i)
        (void)TexteVerification(banc.etat.graphe.voie(i));

    return 0;
}
