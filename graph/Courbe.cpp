#include "graph/Courbe.h"

#include "graph/Graduation.h"
#include "model/CopieSerie.h"
#include "model/FormatNombre.h"
#include "model/Numerique.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void pixelsDe(const double *valeurs, int *pixels, int n, double a, double b)
{
    int i = 0;
#if defined(__SSE2__)
    // The conversion rounds halves to even like pixelDe; the comparisons give the missing
    // (and undefined) values, which become -1.
    const __m128d va = _mm_set1_pd(a);
    const __m128d vb = _mm_set1_pd(b);
    const __m128d haut = _mm_set1_pd(1e6);
    const __m128d bas = _mm_set1_pd(-1e6);
    const __m128d absent = _mm_set1_pd(valeurAbsente);
    for (; i + 2 <= n; i += 2) {
        const __m128d v = _mm_loadu_pd(valeurs + i);
        const __m128d p = _mm_add_pd(_mm_mul_pd(v, va), vb);
        const __m128d manque = _mm_or_pd(_mm_cmpeq_pd(v, absent), _mm_cmpunord_pd(p, p));
        const __m128d borne = _mm_min_pd(_mm_max_pd(p, bas), haut);
        const __m128i entiers = _mm_cvtpd_epi32(_mm_andnot_pd(manque, borne));
        const __m128i masque = _mm_shuffle_epi32(_mm_castpd_si128(manque), _MM_SHUFFLE(3, 3, 2, 0));
        const __m128i resultat = _mm_or_si128(_mm_andnot_si128(masque, entiers), masque);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(pixels + i), resultat);
    }
#endif
    for (; i < n; ++i)
        pixels[i] = pixelDe(valeurs[i], a, b);
}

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
    etendueAxe = maxAxe - minAxe;
}

QString Tcourbe::FormatAxe(double x) const
{
    return FormatGeneral(x, NbreChiffre, 1);
}

QString Tcourbe::etiquette(double v, double diviseurZero) const
{
    // Near zero against the span drawn, which may be far narrower than the channel's range
    // (the stimulation channel, the automatic zoom): else every label there would read 0.
    const double etendue = etendueAxe > 0 ? etendueAxe : Maxi - Mini;
    const double valeur = std::fabs(v) < etendue / diviseurZero ? 0.0 : v;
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

void Tcourbe::DefinitBaseTemps(double periode, double duree)
{
    Mini = 0;
    nom = QStringLiteral("t");
    setNomUnite(QStringLiteral("s"));
    RampeSerie(vecteurCourant.data(), TailleVecteur, 0, periode);
    Maxi = duree;
}
