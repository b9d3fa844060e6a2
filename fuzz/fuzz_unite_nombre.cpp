// Arbitrary text as a unit symbol and as a typed number, then every formatter that
// reads the result.

#include "model/FormatNombre.h"
#include "model/Unite.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString texte = QString::fromUtf8(reinterpret_cast<const char *>(data),
                                            static_cast<qsizetype>(size));
    Tunite u;
    u.setNomUnite(texte);
    for (int p : {-30, -6, -3, -1, 1, 2, 3, 30})
        (void)u.NomAff(p);
    (void)u.NomAxe(1e-3);

    const double x = LitReel(texte);
    (void)u.formatUnite(x);
    (void)FormatReel(size % 20, x);
    (void)FormatFixe(x, size % 25);
    (void)ArrondiSignificatif(x, size % 20);

    if (size >= sizeof(double)) {
        double brut = 0;
        std::memcpy(&brut, data, sizeof brut);
        (void)u.formatUnite(brut);
        (void)ReelVersTexte(brut);
        (void)FormatFixe(brut, data[0] % 25);
    }
    return 0;
}
