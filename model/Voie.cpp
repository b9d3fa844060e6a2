#include "model/Voie.h"

#include "model/FormatNombre.h"
#include "model/Numerique.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

Tcouleur couleurParDefaut(int numero)
{
    switch (numero) {
    case 0: return 0xFF0000FF; // blue
    case 1: return 0xFFFF0000; // red
    case 2: return 0xFF00FF00; // lime green
    case 3: return 0xFF008000; // dark green
    default: return 0xFF000000;
    }
}

// Exponent of the leading decimal digit. The small margin keeps exact powers of ten on
// their own decade when a quotient of two rounded decimals falls one unit short of it.
int exposantDecimal(double x)
{
    return Plancher(LogDecimal(x) + 1e-12);
}

int divisionPlancher(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool estManquant(double x)
{
    return x == valeurAbsente || std::isnan(x);
}

QChar chiffre(int n)
{
    return QChar(static_cast<char16_t>(u'0' + n));
}

} // namespace

qint32 CouleurWindows(Tcouleur c)
{
    return qint32(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16));
}

Tcouleur CouleurDeWindows(qint32 couleur)
{
    return 0xFF000000 | Tcouleur(CouleurWindows(Tcouleur(couleur)));
}

Tvoie::Tvoie(int num)
    : NumeroZelmo(num), couleur(couleurParDefaut(num))
{
    nbreAvantVirgule = 2;
    withVirgule = true;
}

int Tvoie::ValeurInt(double v) const
{
    return Arrondi((v - Mini) * 1024 / (Maxi - Mini));
}

void Tvoie::setMinMax(double valeur1, double valeur2)
{
    Maxi = std::max(valeur1, valeur2);
    Mini = std::min(valeur1, valeur2);
    if (Maxi == Mini)
        Maxi = Mini + 1;
}

void Tvoie::SetMinMemo(qint16 Pmax, qint16 Pmin)
{
    if (Pmin == 0 && (Pmax == 0 || Pmax == 100))
        return;
    Mini = Pmax + Pmin / 1000.0;
}

void Tvoie::SetMaxMemo(qint16 Pmax, qint16 Pmin)
{
    if (Pmin == 0 && (Pmax == 0 || Pmax == 100))
        return;
    Maxi = Pmax + Pmin / 1000.0;
}

QChar Tvoie::CodeVoie() const
{
    return chiffre(NumeroZelmo + (UseBis ? 4 : 0));
}

QChar Tvoie::CodeFront() const
{
    return chiffre(NumeroZelmo);
}

QString Tvoie::SignifEtComment() const
{
    if (comment.isEmpty())
        return signif;
    return signif + u' ' + comment;
}

QString Tvoie::GBcaption() const
{
    QString caption = signif;
    if (isVoltmetre) {
        qsizetype f = titre.indexOf(u'±');
        if (f < 0) {
            f = titre.indexOf(u'+');
            if (f == 0)
                f = 1; // the sign of a positive-only range is not shown
        }
        if (f < 0)
            f = 0;
        caption = nom + QStringLiteral(" (") + titre.mid(f) + u')';
    }
    const bool synchro = indexCapsule == RoleCapsule::SynchroAnalogique
        || indexCapsule == RoleCapsule::Synchro;
    if (synchro && mesureFreq)
        caption = nom + QStringLiteral(" (") + prefixe + FnomUnite + u')';
    return caption;
}

void Tvoie::CalculMinMax(bool milliPermis)
{
    if (Maxi == Mini)
        Maxi = Mini + 1;
    valeurAff = ValeurCourante;
    const double b = std::max(std::fabs(Mini), std::fabs(Maxi));
    int c = 0;
    if (milliPermis) {
        c = divisionPlancher(exposantDecimal(b), 3);
        switch (c) {
        case -2: prefixe = QString(signeMicro); break;
        case -1: prefixe = QStringLiteral("m"); break;
        case 0: prefixe.clear(); break;
        case 1: prefixe = QStringLiteral("k"); break;
        case 2: prefixe = QStringLiteral("M"); break;
        default: break;
        }
        exposantAff = PuissanceDix(3 * c);
    } else {
        exposantAff = 1;
    }
    uniteAff = static_cast<CoefUnite>(std::clamp(c + nulle, static_cast<int>(zero),
                                                 static_cast<int>(infini)));
    const int chiffres = exposantDecimal(b / exposantAff);
    nbreAvantVirgule = chiffres + 1;
    withVirgule = chiffres + 1 < 4;
    isVoltmetre = titre.contains(u'+') || titre.contains(u'-') || titre.contains(u'±');
}

QString Tvoie::AffVoltmetre() const
{
    if (valeurAff == valeurAbsente)
        return QString();
    QString texte;
    if (withVirgule) {
        const double a = ArrondiSignificatif(std::fabs(valeurAff) / exposantAff, 4);
        texte = FormatFixe(a, std::clamp(4 - nbreAvantVirgule, 0, 20));
        const int q = static_cast<int>(texte.indexOf(u'.')) + 1;
        if (nbreAvantVirgule - q > 0)
            texte.prepend(QString(nbreAvantVirgule - q, u' '));
        if (valeurAff < 0)
            texte.prepend(u'-');
        else if (Mini < 0)
            texte.prepend(u'+');
    } else {
        texte = QString::number(Arrondi64(valeurAff / exposantAff)).rightJustified(5, u' ');
        texte.insert(2, u' ');
    }
    if (FnomUnite == QLatin1String("hPa"))
        texte += QStringLiteral(" hPa");
    else if (FnomUnite.size() <= 2)
        texte += u' ' + NomAff(puissancePrefixe[uniteAff]);
    return texte;
}

void Tvoie::CalculValeurSignal(int nbre, const Vecteur &valX)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    EfficaceSignal = nan;
    PeriodeSignal = nan;
    FrequenceSignal = nan;
    indexZeroMontant = 0;
    nbre = std::min(nbre, TailleVecteur);
    const Vecteur &v = vecteurAff;

    // Missing points take no part in the extremes; with any of them the series has gaps
    // and its period is not looked for.
    bool trouve = false;
    bool complet = true;
    for (int i = 0; i < nbre; ++i) {
        const double x = v[i];
        if (estManquant(x)) {
            complet = false;
        } else if (!trouve) {
            MaxiSignal = MiniSignal = x;
            trouve = true;
        } else if (x > MaxiSignal) {
            MaxiSignal = x;
        } else if (x < MiniSignal) {
            MiniSignal = x;
        }
    }
    if (!trouve) {
        MaxiSignal = MiniSignal = MoyenneSignal = nan;
        return;
    }
    MoyenneSignal = (MaxiSignal + MiniSignal) / 2;
    if (nbre < 16 || !complet)
        return;

    const double m = MoyenneSignal;
    auto ecart = [&](int i) { return v[i] - m; };
    double d = ecart(0);
    int i0 = 0;
    if (d == 0) {
        d = -ecart(1);
    } else {
        while (i0 < nbre / 2 && ecart(i0) * d > 0)
            ++i0;
    }
    // Flat from the start: no direction to follow, no period.
    if (d == 0)
        return;
    if (d < 0)
        indexZeroMontant = i0;
    // The 8-point jump keeps noise near the crossing from ending the half-wave.
    int p = i0 + 8;
    while (p < nbre - 8 && ecart(p) * d <= 0)
        ++p;
    // Never back to the first half-wave's side (a ramp, a step): no period.
    if (ecart(p) * d <= 0)
        return;
    if (d > 0)
        indexZeroMontant = p;
    p += 7;
    while (p < nbre && ecart(p) * d > 0)
        ++p;
    if (p >= nbre || estManquant(valX[p]) || estManquant(valX[i0]))
        return;
    PeriodeSignal = valX[p] - valX[i0];
    FrequenceSignal = 1 / PeriodeSignal;

    double somme = 0;
    double sommeCarres = 0;
    for (int i = i0; i <= p; ++i) {
        somme += v[i];
        sommeCarres += v[i] * v[i];
    }
    const int n = p - i0 + 1;
    EfficaceSignal = std::sqrt(sommeCarres / n);
    MoyenneSignal = somme / n;
}

void Tvoie::CalculPhase(const Tvoie &reference, double periodeEch)
{
    decalageSignal = (indexZeroMontant - reference.indexZeroMontant) * periodeEch;
    phaseSignal = std::isnan(PeriodeSignal)
        ? std::numeric_limits<double>::quiet_NaN()
        : decalageSignal * 360 / reference.PeriodeSignal;
}
