/*
 * Builds the timed acquisition program from a DemandeProgramme without touching the line.
 * ConstruitProgramme counts the active sockets, caps the points to what the 60000-sample memory
 * holds per channel, then writes a "ZAPS" program when several channels use a second range, or a
 * "ZAP" one otherwise. Each writer fills the command text, the sample total, the period the
 * interface will really use and the scan order (VoieDebut, then VoieSuivante) that the result
 * decoder follows. IndexPeriode maps a period onto TablePeriodes.
 */
#include "link/Programme.h"

#include "model/Numerique.h"

#include <algorithm>

const double TablePeriodes[NbrePeriodes] = {0.00001, 0.00002, 0.00003, 0.00004, 0.0001, 0.0002, 0.0005,
                                            0.001,   0.002,   0.005,   0.01,    0.02,   0.05,   0.1,
                                            0.2,     0.5,     1,       2,       5,      10,     20,
                                            30,      60,      120,     300,     600};

int IndexPeriode(double periode)
{
    // Example: 0.0005 returns 6; 1000 returns 25.
    for (int i = 0; i < NbrePeriodes; ++i)
        if (TablePeriodes[i] >= periode * (1 - 1e-9)) // a corrected period may carry rounding
            return i;
    return NbrePeriodes - 1;
}

namespace {
QByteArray nombre(qint64 n)
{
    return QByteArray::number(n);
}

// The interface's program memory holds 60000 samples.
constexpr int SamplesMax = 60000;

void programmeZaps(const DemandeProgramme &d, ProgrammeZelmo &p)
{
    p.NbreVoieZap = 0;
    const int n = p.NbreVoie;
    const int N = d.seuil ? p.NmaxSynchro : p.NbreInter;
    p.OrdreProgramme = "ZAPS " + nombre(n) + " " + nombre(N) + " ";
    p.total = N * n;
    // b is the period in microseconds, raised to at least 40 µs per channel plus 10: two channels
    // at 0.00001 s give max(10, 90) = 90.
    qint64 b = Arrondi64(d.PeriodeEch * 1000000);
    b = std::max<qint64>(b, n * 40 + 10);
    qint64 dd = 1;
    // From 32768 µs up, the base becomes 1000 µs and dd counts milliseconds: 0.05 s gives b = 1000
    // and dd = 50.
    if (b >= 32768) {
        b = 1000;
        dd = std::max<qint64>(Arrondi64(d.PeriodeEch * 1000), 1);
    }
    p.OrdreProgramme += nombre(b) + " " + nombre(dd);
    for (int v = 0; v < 4; ++v)
        if (d.actives[size_t(v)])
            p.OrdreProgramme += QByteArray(" ") + d.codes[size_t(v)];
    p.PeriodeEch = double(b) * double(dd) / 1000000;
    p.CoeffInterp = 0.00003 / p.PeriodeEch;
    // Only the active inputs are in the stream.
    int premiere = -1;
    for (int v = 0; v < 4; ++v)
        if (d.actives[size_t(v)] && premiere < 0)
            premiere = v;
    p.VoieDebut = quint8(premiere);
    // Each socket points to the next active one, wrapping to the first. Actives {0, 2} give
    // VoieSuivante = {2, 2, 0, 0}.
    for (int v = 0; v < 4; ++v) {
        int suivante = premiere;
        for (int w = v + 1; w < 4; ++w)
            if (d.actives[size_t(w)]) {
                suivante = w;
                break;
            }
        p.VoieSuivante[size_t(v)] = quint8(suivante);
    }
}

void programmeZap(const DemandeProgramme &d, ProgrammeZelmo &p)
{
    p.OrdreProgramme = "ZAP";
    // The period in microseconds, a multiple of 10.
    const qint64 periode = Arrondi64(d.PeriodeEch * 100000) * 10;
    int k = 1;
    if (p.NbreVoie == 1) {
        int socket = 0;
        for (int v = 0; v < 4; ++v)
            if (d.actives[size_t(v)])
                socket = v;
        p.OrdreProgramme += periode < 25 ? "R1 " : "L1 ";
        p.OrdreProgramme += d.codes[size_t(socket)];
        p.VoieDebut = quint8(socket);
        p.VoieSuivante.fill(quint8(socket));
    } else {
        // Every input from 0 up to the highest active one is scanned.
        for (int v = 0; v < 4; ++v)
            if (d.actives[size_t(v)])
                k = v + 1;
        // Actives {1, 3} scan k = 4 inputs, so NmaxSynchro = 15000.
        p.NmaxSynchro = SamplesMax / k;
        p.NbreInter = std::min(p.NbreInter, p.NmaxSynchro);
        const qint64 limiteRapide = 10 * k + 15;
        p.OrdreProgramme += (periode < limiteRapide ? "R" : "L") + nombre(k) + " 0";
        p.VoieDebut = 0;
        for (int i = 0; i < 4; ++i)
            p.VoieSuivante[size_t(i)] = quint8((i + 1) % 4);
        // This closes the ring 0 → 1 → … → k-1 → 0.
        p.VoieSuivante[size_t(k - 1)] = 0;
    }
    p.NbreVoieZap = k;
    // This is true only for the "ZAPR" forms chosen above.
    p.ModeRapide = p.OrdreProgramme.contains("APR");
    const int N = d.seuil ? p.NmaxSynchro : p.NbreInter;
    p.OrdreProgramme += " " + nombre(N) + " ";
    p.total = N * k;
    if (p.ModeRapide) {
        const qint64 c = std::max<qint64>(periode, 10 * k);
        p.OrdreProgramme += nombre(c);
        p.PeriodeEch = double(c) / 1000000;
    } else {
        qint64 c = periode;
        qint64 dd = 1;
        // Past 4096 µs, the base is 2000 µs and dd counts 2 ms steps: 0.01 s gives c = 2000 and dd
        // = 5.
        if (c > 4096) {
            c = 2000;
            dd = std::max<qint64>(Arrondi64(d.PeriodeEch * 500), 1);
        }
        p.OrdreProgramme += nombre(c) + " " + nombre(dd);
        p.PeriodeEch = double(c) * double(dd) / 1000000;
    }
    p.CoeffInterp = 0.00001 / p.PeriodeEch;
}
} // namespace

ProgrammeZelmo ConstruitProgramme(const DemandeProgramme &d)
{
    ProgrammeZelmo p;
    p.NbreVoie = int(std::count(d.actives.begin(), d.actives.end(), true));
    // With no active channel, valide stays false and every other field keeps its zero default.
    if (p.NbreVoie == 0)
        return p;
    p.valide = true;
    p.NmaxSynchro = SamplesMax / p.NbreVoie;
    p.NbreInter = std::clamp(d.NbreInter, 1, p.NmaxSynchro);
    if (d.secondeGamme && p.NbreVoie > 1)
        programmeZaps(d, p);
    else
        programmeZap(d, p);
    return p;
}
