/*
 * Widget-free functions on channels and capsules: choosing and copying a capsule range, computing
 * a two-point calibration line and wording its refusal, and the zero offset. None of them keeps
 * state.
 */
#include "channels/ReglagesVoie.h"

#include "model/Voie.h"

#include <cmath>
#include <cstdlib>

bool SecondeGamme(const Tvoie &voie)
{
    // Any one of the three flags is enough.
    return voie.UseBis || voie.UseCapteur || voie.calibreBis;
}

void AppliqueGamme(Tvoie &voie, const Tcapsule &capsule, bool seconde)
{
    if (seconde) {
        voie.signif = capsule.SignifCBis;
        voie.titre = capsule.TitreCBis;
        // The values at raw 0 and raw 1024 of the chosen range.
        voie.setMinMax(capsule.valeur0Bis, capsule.valeur1024Bis);
    } else {
        voie.signif = capsule.SignifC;
        voie.titre = capsule.TitreC;
        voie.setMinMax(capsule.Valeur0, capsule.valeur1024);
    }
}

int ZeroLineaireEnTension(IndiceCapsule indice)
{
    switch (indice) {
    case 7: case 8: case 9: case 10: case 12: case 13: case 14: case 22: case 23: case 39: case 40: case 52:
        return 512;
    default:
        return 0;
    }
}

QString MessageEtalonnage(TresultatEtalonnage resultat)
{
    switch (resultat) {
    case reImprecis: return QStringLiteral("Etalonnage imprécis");
    case reValeursEgales: return QStringLiteral("Etalonnage impossible : les deux points ont la même valeur");
    case reDecroissant: return QStringLiteral("Etalonnage impossible : la valeur doit croître avec la mesure");
    case reHorsLimites: return QStringLiteral("Etalonnage impossible : valeurs trop grandes ou trop petites");
    // reCalibre, like any value outside the enum, ends with the empty string.
    case reCalibre: break;
    }
    return QString();
}

TresultatEtalonnage DroiteEtalonnage(TpointEtalonnage p1, TpointEtalonnage p2, double &y0, double &y1024)
{
    // Closer readings would give a line that the reading noise alone tilts.
    if (std::abs(p2.brut - p1.brut) <= 32)
        return reImprecis;
    if (p1.valeur == p2.valeur)
        return reValeursEgales;
    const double pente = (p2.valeur - p1.valeur) / (p2.brut - p1.brut);
    // The range keeps its smaller bound at raw 0: a falling line would come out reversed.
    if (pente < 0)
        return reDecroissant;
    // Worked example: points (100, 0) and (900, 8) give a slope of 8 / 800 = 0.01, a = 8 − 9 = −1
    // and b = 10.24 − 1 = 9.24.
    const double a = p2.valeur - pente * p2.brut;
    const double b = pente * 1024 + a;
    // A span that is not a normal number could not be shown nor converted back.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isnormal(b - a))
        return reHorsLimites;
    y0 = a;
    y1024 = b;
    return reCalibre;
}

QString TitreEtalonnage(const Tvoie &voie)
{
    const QString unite = voie.nomUnite();
    if (unite.isEmpty())
        return voie.nom;
    // A unit that already holds a slash is bracketed, giving "c(mol/L)" instead of two slashes.
    if (unite.contains(u'/'))
        return voie.nom + u'(' + unite + u')';
    return voie.nom + u'/' + unite;
}

std::optional<qint32> OffsetZero(const Tvoie &voie, quint16 lecture)
{
    // 0 must lie within Mini..Maxi, bounds included.
    if (voie.Mini > 0 || voie.Maxi < 0)
        return std::nullopt;
    // The raw count that ValeurInt gives for 0, minus the reading.
    return voie.ValeurInt(0) - qint32(lecture);
}
