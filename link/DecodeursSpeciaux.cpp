/*
 * Pure conversions for the special sensors: fork records unpacked and reshaped into a page in
 * place, radar counts to times or distances, heart-beat time stamps into a filtered rate,
 * frequency modes to commands and Hz, and oxygen readings in air to a full scale. Only the radar
 * converter and the heart filter keep state, in their own members.
 */
#include "link/DecodeursSpeciaux.h"

#include "link/Protocole.h"
#include "model/CopieSerie.h"
#include "model/Numerique.h"

#include <algorithm>
#include <cmath>
#include <limits>

// ---- Optical fork

EnregistrementFotrak LitEnregistrementFotrak(const quint8 octets[TailleEnregistrementFotrak])
{
    EnregistrementFotrak e;
    // Time is bytes 0-3 with byte 0 lowest; position is bytes 4-5.
    e.temps = quint32(octets[0]) | quint32(octets[1]) << 8 | quint32(octets[2]) << 16 | quint32(octets[3]) << 24;
    e.position = Mot16Bits(octets[4], octets[5]);
    return e;
}

bool MouvementMonotone(const double *x, int n)
{
    if (n <= 0)
        return false;
    // Each step from x[2]→x[3] up to x[n-3]→x[n-2] must not oppose the step x[1]→x[2]; zero steps
    // pass, x[0] and x[n-1] are not checked, and 1 to 4 records are always monotone.
    for (int i = 3; n > 4 && i <= n - 2; ++i)
        if ((x[i] - x[i - 1]) * (x[2] - x[1]) < 0)
            return false;
    return true;
}

ResultatFotrak TraiteFotrak(double *t, double *x, int n)
{
    ResultatFotrak r;
    r.monotone = MouvementMonotone(x, n);
    constexpr int finOmise = 6; // records after the strip has left the fork
    if (r.monotone && n > finOmise) {
        n -= finOmise;
        // A long still before the motion: its first records are dropped.
        const double pasMoyen = (t[n] - t[0]) / n;
        int debut = 0;
        while (n - debut > 4 && t[debut + 1] - t[debut] > 20 * pasMoyen)
            ++debut;
        if (debut > 0) {
            RameneAuDebut(t, size_t(debut), size_t(n - debut));
            RameneAuDebut(x, size_t(debut), size_t(n - debut));
            n -= debut;
        }
    }
    r.nombre = n;
    if (n <= 0)
        return r;
    // The duration is the last kept time itself, not its distance from t[0].
    r.duree = t[n - 1];
    const auto [plusPetit, plusGrand] = std::minmax_element(x, x + n);
    const double mini = *plusPetit;
    const double maxi = *plusGrand;
    if (r.monotone) {
        // The range was taken before halving, so it covers the odd records too; with n = 9,
        // records 0, 2, 4, 6 are kept.
        for (int i = 0; i < n; ++i)
            x[i] -= mini;
        r.mini = 0;
        r.maxi = maxi - mini;
        // Every second record: the stripes' two edges are counted.
        r.nombre = n / 2;
        for (int j = 0; j < r.nombre; ++j) {
            t[j] = t[2 * j];
            x[j] = x[2 * j];
        }
    } else {
        const double milieu = (mini + maxi) / 2;
        for (int i = 0; i < n; ++i)
            x[i] -= milieu;
        r.mini = mini - milieu;
        r.maxi = maxi - milieu;
    }
    // An oscillation from 10 to 30 is centred on 20, giving -10..10, widened by 1 to -11..11.
    const double marge = (r.maxi - r.mini) / 20;
    r.mini -= marge;
    r.maxi += marge;
    return r;
}

// ---- Radar

double TconvertisseurRadar::ConvertitRadar(quint16 compte, bool distance)
{
    // Count 87: (87 + 13) × 12.5 µs = 1.25 ms, or × 344 = 0.43 m.
    if (compte >= RadarMin && compte <= RadarMax) {
        derniereValeur = (compte + 13) * 0.0000125 * (distance ? 344 : 1);
        invalides = 0;
        return derniereValeur;
    }
    if (invalides > 4)
        return std::numeric_limits<double>::quiet_NaN();
    ++invalides;
    return derniereValeur;
}

// ---- Heart beats

bool TfiltreCardiaque::Battement(quint16 d, double k, double &ValeurFrequence)
{
    if (oldDateEF != 0) {
        // A difference of 122 counts is about 1 s, so 60 per minute. A time stamp lower than the
        // last gives a negative interval and is ignored. A rate more than 20% off the previous one
        // only updates oldFreqC, so a change is filtered in after two agreeing beats.
        const double intervalle = (int(d) - int(oldDateEF)) * DureeTickCardiaque;
        if (intervalle > 0.2 && intervalle < 5) {
            const double c = 60 / intervalle;
            if (oldFreqC > 0 && std::abs(oldFreqC - c) < 0.2 * c)
                ValeurFrequence = (1 - k) * ValeurFrequence + k * c;
            oldFreqC = c;
        }
    }
    oldDateEF = d;
    if (d > LimiteDateCardiaque) {
        oldDateEF = 0;
        return true;
    }
    return false;
}

// ---- Frequency and periods

QByteArray CommandeFrequence(TmodeFrequence mode, int voieSynchro)
{
    const QByteArray voie = QByteArray::number(voieSynchro);
    switch (mode) {
    case mCompte200ms: return "ZFREQ " + voie + " 0";
    case mCompte1s: return "ZFREQ " + voie + " 1";
    case mPeriode: break;
    }
    return "ZPER 100 50000 1 " + voie;
}

int DelaiFrequence(TmodeFrequence mode)
{
    return mode == mCompte200ms ? 6 : 20;
}

double FrequenceLue(TmodeFrequence mode, quint16 v)
{
    switch (mode) {
    case mCompte200ms: return v * 5.0;
    case mCompte1s: return v;
    case mPeriode: break;
    }
    // Period replies count 100 µs: v = 50 gives 200 Hz.
    return v > 1 ? 10000.0 / v : v;
}

TmodeFrequence ModeFrequenceSuivant(double f, bool periodePermis)
{
    // At 800 Hz a 200 ms count already holds 160 counts.
    if (f >= 500)
        return mCompte200ms;
    if (f >= 100)
        return mCompte1s;
    return periodePermis ? mPeriode : mCompte1s;
}

double FrequencePeriode(quint16 compte)
{
    return compte > 0 ? 1 / (compte * 100e-6) : valeurAbsente;
}

// ---- Oxygen meter

double MaxiOxymetre(const int valeurs[4])
{
    double somme = 0;
    for (int i = 1; i <= 3; ++i)
        somme += valeurs[i] + 1;
    // Readings 99, 99, 99 sum to 300 with the added ones, giving 214.6304.
    return 64389.12 / somme;
}
