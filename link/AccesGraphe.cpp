#include "link/AccesGraphe.h"

#include "model/CopieSerie.h"
#include "model/Voie.h"

#include <algorithm>

void AccesGraphe::CourantVersAff()
{
    const int n = std::clamp(NbreCourant(), 0, TailleVecteur);
    for (int i = 0; i < 7; ++i) {
        Tvoie &v = voie(i);
        CopieSerie(v.vecteurCourant.data(), size_t(n), v.vecteurAff.data());
    }
    NbreAff() = n;
}
