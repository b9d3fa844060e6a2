// Arbitrary bytes as an INI text (a .CAP or a configuration file from another machine):
// parsing, symbol decoding of every value, a rewrite, and the capsule table built from it.

#include "model/Capsule.h"
#include "model/Symbole.h"
#include "platform/FichierIni.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TFichierIni ini = TFichierIni::depuisOctets(octets);
    for (const QString &section : ini.sections()) {
        for (const QString &cle : ini.cles(section)) {
            const QString texte = LitChaineSymbole(ini, section, cle, QString());
            EcritChaineSymbole(ini, section, cle + QStringLiteral("2"), texte);
        }
    }
    (void)ini.versOctets();

    TtableCapsules table;
    table.Charge(ini);
    return 0;
}
