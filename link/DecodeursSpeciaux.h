#pragma once
// What the special sensors send, as pure functions over bytes and numbers: the optical fork's
// records and their processing, the radar counts, the heart beats and their filter, the
// frequency and period readings, the oxygen meter's calibration. The engine modules of the
// special modes sequence the exchanges around them.

#include <QByteArray>
#include <QtGlobal>

// ---- Optical fork

constexpr int TailleEnregistrementFotrak = 6;
constexpr int PositionReposFotrak = 30000; // count of the zero position
constexpr double DureeTickFotrak = 0.000000125;  // s per time count

struct EnregistrementFotrak {
    quint32 temps = 0;    // counts of 0.125 µs since the start of the count
    quint16 position = 0; // stripes, 30000 at the zero position
};
EnregistrementFotrak LitEnregistrementFotrak(const quint8 octets[TailleEnregistrementFotrak]);

struct ResultatFotrak {
    int nombre = 0;        // records kept
    bool monotone = false; // a motion in one direction (else oscillating)
    double mini = 0, maxi = 0; // range of the positions, widened by a twentieth each side
    double duree = 0;      // time of the last record kept, s
};
// The records received (times t and positions x, n of them) made into the page, in place: a
// monotonic motion loses its last 6 records, the first ones before a long still start, starts
// at position 0 and keeps every second record; an oscillation is centred on 0.
ResultatFotrak TraiteFotrak(double *t, double *x, int n);
bool MouvementMonotone(const double *x, int n);

// ---- Radar

constexpr quint16 RadarMin = 32, RadarMax = 700; // counts of a valid echo
// Echo counts to time of flight (s) or distance (m). An invalid count repeats the last valid
// value up to 5 times in a row, then gives not-a-number until a valid count comes.
class TconvertisseurRadar {
public:
    double ConvertitRadar(quint16 compte, bool distance);
    double derniereValeur = 0;
    int invalides = 0;
};

// ---- Heart beats

constexpr int TailleBattement = 4;
constexpr double DureeTickCardiaque = 0.008192; // s per time-stamp count
constexpr quint16 LimiteDateCardiaque = 65500; // beyond it, the stream is started again

// The heart rate filtered beat after beat into ValeurFrequence (per minute).
struct TfiltreCardiaque {
    quint16 oldDateEF = 0;   // time stamp of the previous beat, 0 before the first
    double oldFreqC = 0;     // previous instantaneous rate, per minute
    // One beat at time stamp d; k is the filter weight. True when the stream must be armed
    // again (the time stamp nears its end).
    bool Battement(quint16 d, double k, double &ValeurFrequence);
};

// ---- Frequency and periods

enum TmodeFrequence : quint8 { mCompte200ms, mCompte1s, mPeriode };

QByteArray CommandeFrequence(TmodeFrequence mode, int voieSynchro);
// Ticks allowed for the two-byte reply.
int DelaiFrequence(TmodeFrequence mode);
// The reading v of a mode, in Hz.
double FrequenceLue(TmodeFrequence mode, quint16 v);
// The method for the next reading after a frequency f.
TmodeFrequence ModeFrequenceSuivant(double f, bool periodePermis);
// A period reply (counts of 100 µs) as a frequency in Hz; the absent value for 0.
double FrequencePeriode(quint16 compte);

// ---- Oxygen meter

constexpr int LectureMinO2 = 68; // a reading above it is the probe in air
// Full scale of the channel from the four readings in air (the first one is not used).
double MaxiOxymetre(const int valeurs[4]);
