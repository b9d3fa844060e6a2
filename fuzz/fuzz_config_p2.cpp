// Arbitrary bytes as a whole .P2 configuration file, read as the program reads one chosen by the
// user (channels included), then the check dialog's lines. No save per input: a save syncs the
// disk, a hundred times slower than the rest.

#include "graph/DonneesGraphe.h"
#include "link/Reglages.h"
#include "model/Capsule.h"
#include "shell/ConfigP2.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

constexpr int capsuleTension = 9; // calibrated voltage channels are read only on such a capsule

struct Etat {
    TreglagesAcquisition reglages;
    TdonneesGraphe graphe{reglages};
    bool monocoupTemporaire = false;
    bool ConfigChargeGlb = false;
    double FreqMin = 1;
    double FreqMax = 100;
    bool CapteurVolt = false;
    QString FichierConfig;

    TcibleConfig cible()
    {
        return {reglages, graphe, monocoupTemporaire, ConfigChargeGlb, FreqMin, FreqMax, CapteurVolt, FichierConfig};
    }
};

void ecrit(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size())
        __builtin_trap();
}

struct Banc {
    QTemporaryDir dossier;
    Etat etat;
    QString initial, lu;

    Banc()
    {
        const QString d = dossier.path() + u'/';
        initial = d + QStringLiteral("initial.P2");
        lu = d + QStringLiteral("lu.P2");
        for (int i = 0; i < 4; ++i)
            etat.graphe.voie(i).indexCapsule = capsuleTension;
        TcibleConfig c = etat.cible();
        EcritConfig(initial, true, c);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char nom[] = "fuzz";
    static char *argv[] = {nom, nullptr};
    static QCoreApplication app(argc, argv);
    static Banc banc;
    TcibleConfig c = banc.etat.cible();

    // Every input starts from the program's start values: a reading that stops at a bad
    // value leaves the rest as it was.
    LitConfig(banc.initial, true, c);
    ecrit(banc.lu, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    LitConfig(banc.lu, true, c);
    for (int i = 0; i < 4; ++i)
        (void)TexteVerification(banc.etat.graphe.voie(i));

    return 0;
}
