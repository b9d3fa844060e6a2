#pragma once
// The timed acquisition program built from the settings: the command the interface takes,
// the scan order of the samples it will stream back, and the period it can really produce.
// A pure function, so the rules are tested and fuzzed without a line.

#include <QByteArray>
#include <array>

struct DemandeProgramme {
    std::array<bool, 4> actives{};    // sockets with an active channel
    std::array<char, 4> codes{};      // their input code ('0'..'7', +4 on the second range)
    bool secondeGamme = false;        // some active channel uses its second range
    double PeriodeEch = 0;            // requested, s
    int NbreInter = 0;                // requested points
    bool seuil = false;               // threshold trigger: the interface runs full blocks
};

struct ProgrammeZelmo {
    bool valide = false;              // false when no channel is active: nothing changes
    QByteArray OrdreProgramme;
    bool ModeRapide = false;
    int NbreVoie = 0;                 // active channels
    int NbreVoieZap = 0;              // inputs scanned (0 for a "ZAPS" program)
    int NmaxSynchro = 0;
    int NbreInter = 0;                // points, capped to what one program holds
    int total = 0;                    // samples the result request asks for
    quint8 VoieDebut = 0;
    std::array<quint8, 4> VoieSuivante{};
    double PeriodeEch = 0;            // the period the interface will use, s
    double CoeffInterp = 0;
};

ProgrammeZelmo ConstruitProgramme(const DemandeProgramme &demande);

// Sampling periods of the predefined exercises and of memory pages, s.
constexpr int NbrePeriodes = 26;
extern const double TablePeriodes[NbrePeriodes];
// Index of the first period not smaller than `periode` (the last one when all are smaller).
int IndexPeriode(double periode);
