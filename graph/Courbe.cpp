#include "graph/Courbe.h"

#include "graph/Graduation.h"
#include "model/FormatNombre.h"
#include "model/Numerique.h"

#include <algorithm>
#include <cmath>

Tcourbe::Tcourbe(const QString &Anom, int Anumero, const QString &Asignif, const QString &Aunite)
    : Tvoie(Anumero)
{
    active = false;
    nom = Anom;
    setNomUnite(Aunite);
    signif = Asignif;
}

double Tcourbe::XMonde(int xi) const
{
    return (xi - b) / a;
}

void Tcourbe::setDelta(bool grandAxe, double minAxe, double maxAxe)
{
    const Tgraduation g = CalculeGraduation(grandAxe, minAxe, maxAxe);
    deltaAxe = g.deltaAxe;
    exposant = g.exposant;
    pointDebut = g.pointDebut;
    NbreChiffre = g.NbreChiffre;
}

QString Tcourbe::FormatAxe(double x) const
{
    return FormatGeneral(x, NbreChiffre, 1);
}

QString Tcourbe::etiquette(double v, double diviseurZero) const
{
    const double valeur = std::fabs(v) < (Maxi - Mini) / diviseurZero ? 0.0 : v;
    return FormatAxe(valeur / exposant);
}

void Tcourbe::chercheMinmax(int Nbre, double &min, double &max) const
{
    Nbre = std::min(Nbre, TailleVecteur);
    if (Nbre < 16)
        return;
    double bas = 0;
    double haut = 0;
    bool trouve = false;
    for (int i = 0; i < Nbre; ++i) {
        const double v = vecteurAff[i];
        if (v == valeurAbsente || std::isnan(v))
            continue;
        if (!trouve) {
            bas = haut = v;
            trouve = true;
        } else if (v > haut) {
            haut = v;
        } else if (v < bas) {
            bas = v;
        }
    }
    if (!trouve)
        return;
    const double c = (Maxi - Mini) / 50;
    const double nouveauMin = std::max(bas - c, Mini);
    const double nouveauMax = std::min(haut + c, Maxi);
    // Data entirely outside Mini..Maxi would turn the scale upside down: keep it then.
    if (nouveauMin < nouveauMax) {
        min = nouveauMin;
        max = nouveauMax;
    }
}

void Tcourbe::RecopieC(int)
{
}
