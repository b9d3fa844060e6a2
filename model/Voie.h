#pragma once

#include "model/Capsule.h"
#include "model/Prefixes.h"
#include "model/Unite.h"

#include <QString>
#include <QtGlobal>

#include <array>

// A series of one quantity, indexed 0 to 60000; cells that hold valeurAbsente are missing
// points. The count of valid points is kept by the graph.
constexpr int TailleVecteur = 60001;
using IndiceVecteur = int;
using Vecteur = std::array<double, TailleVecteur>;

// 0xAARRGGBB, as QRgb.
using Tcouleur = quint32;
// A colour as Windows stores it, 0x00BBGGRR: in configuration files and for the analysis
// program. Read back opaque.
qint32 CouleurWindows(Tcouleur couleur);
Tcouleur CouleurDeWindows(qint32 couleur);

enum Tmotif { mCroix, mCroixDiag, mCercle, mCarre, mLosange };

// A channel's conversion of raw readings (0..1023), held apart from it: a loop over the
// samples of a stream keeps the few values it reads at hand.
struct ConversionLecture {
    double Mini = 0;
    double Maxi = 0;
    qint32 offset = 0;
    double operator()(quint16 v) const { return Mini + (Maxi - Mini) * (static_cast<double>(v) + offset) / 1024; }
};

// One measured quantity: an input of the interface with its capsule, or time, the free
// abscissa or the calculated channel. Holds its two series inline (about 960 kB), so it is
// never copied.
class Tvoie : public Tunite
{
public:
    explicit Tvoie(int num);
    Tvoie(const Tvoie &) = delete;
    Tvoie &operator=(const Tvoie &) = delete;

    // Raw reading (0..1023) to physical value: Mini + (Maxi - Mini) * (v + offset) / 1024.
    double ValeurReal(quint16 v) const { return conversion()(v); }
    ConversionLecture conversion() const { return {Mini, Maxi, offset}; }
    // Raw reading that would give v, without the offset.
    int ValeurInt(double v) const;
    // Orders the two bounds; equal bounds become Mini, Mini + 1.
    void setMinMax(double valeur1, double valeur2);
    // Range bounds as the interface's memory stores them: integer part and thousandths;
    // (0, 0) and (100, 0) mean "not set" and leave the bound as it is.
    void SetMinMemo(qint16 Pmax, qint16 Pmin);
    void SetMaxMemo(qint16 Pmax, qint16 Pmin);
    // Input code in interface commands: "0".."3", plus 4 on the second range.
    QChar CodeVoie() const;
    // Input code without the range.
    QChar CodeFront() const;
    QString SignifEtComment() const;
    // Caption of the channel's panel.
    virtual QString GBcaption() const;
    // Chooses the voltmeter prefix and digit layout after a change of range; the prefixes
    // M k m µ only when `milliPermis` (preference "Utilisation de M k m µ").
    void CalculMinMax(bool milliPermis);
    // Text of the big read-out of valeurAff.
    QString AffVoltmetre() const;
    // Extremes, mean, period, frequency, RMS value and rising crossing of the first `nbre`
    // points of vecteurAff, against the abscissae valX.
    void CalculValeurSignal(int nbre, const Vecteur &valX);
    // Time shift and phase against the reference channel, after CalculValeurSignal on both.
    void CalculPhase(const Tvoie &reference, double periodeEch);

    IndiceCapsule indexCapsule = 0;
    qint32 NumeroZelmo = 0;
    double ValeurCourante = 0;
    double valeurAff = 0;
    qint32 ValeurHard = 0;
    bool UseBis = false;
    bool UseCapteur = false;
    bool calibreBis = false;
    QString signif;
    QString comment;
    QString titre;
    double Mini = -5;
    double Maxi = 5;
    Vecteur vecteurCourant{};
    Vecteur vecteurAff{};
    bool active = false;
    Tcouleur couleur = 0xFF000000;
    Tmotif Motif = mCroix;
    bool configCharge = false;
    qint32 indexConfig = 0;
    QString nomConfig;
    bool EtalonnageFait = false;
    // A calibrated range read from a configuration file before any capsule was recognised on
    // the channel: the recognition that first finds capsule indexConfig there applies it.
    bool etalonConfig = false;
    double miniConfig = 0;
    double maxiConfig = 1;
    QString uniteConfig;  // empty: the capsule's unit
    bool isVoltmetre = false;
    qint32 offset = 0;
    bool mesureFreq = false;
    QString prefixe;
    bool reticuleTrace = false;
    CoefUnite uniteAff = nulle;
    double MiniSignal = 0;
    double MaxiSignal = 0;
    double MoyenneSignal = 0;
    double FrequenceSignal = 0;
    double PeriodeSignal = 0;
    double EfficaceSignal = 0;
    double decalageSignal = 0;
    double phaseSignal = 0;
    qint32 indexZeroMontant = 0;
    double coeffY = 1;
    qint32 decalageY = 0;
};
