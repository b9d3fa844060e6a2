#include "link/EtalonnageO2.h"

#include "link/DecodeursSpeciaux.h"
#include "link/MoteurAcquisition.h"
#include "model/Voie.h"

#include <algorithm>
#include <cmath>

TetalonnageO2::TetalonnageO2(TMoteurAcquisition &moteur) : TpartieMoteur(moteur)
{
    m.crochets.DebutEtalonnageO2 = [this](int v) { DebutEtalonnageO2(v); };
    m.crochets.ProgresEtalonnageO2 = [this](int v) { ProgresEtalonnageO2(v); };
}

TetalonnageO2::~TetalonnageO2()
{
    m.crochets.DebutEtalonnageO2 = nullptr;
    m.crochets.ProgresEtalonnageO2 = nullptr;
}

void TetalonnageO2::DebutEtalonnageO2(int voieO2)
{
    voie = voieO2;
    Tvoie &o2 = graphe.voie(voie);
    o2.setNomUnite(QStringLiteral("%"));
    o2.setMinMax(0, 21);
    enCours = true;
    attenteO2 = 0;
    progression = 0;
    texteCompte.clear();
    m.Timer.setInterval(1000);
    reglages.ModeAcquisition = maTemps;
    reglages.PeriodeEch = std::max(reglages.PeriodeEch, 1.0);
    reglages.DureeAcq = std::max(reglages.DureeAcq, 60.0);
    graphe.NbreInter() = int(std::lround(reglages.DureeAcq / reglages.PeriodeEch));
    vue.montrePanneau(VueMoteur::pnOxymetre, true);
    if (affiche)
        affiche(true);
}

void TetalonnageO2::ProgresEtalonnageO2(int voieO2)
{
    if (!enCours || voieO2 != voie)
        return;
    progression = progression >= ProgressionMax ? 0 : progression + 1;
    Tvoie &o2 = graphe.voie(voie);
    if (o2.ValeurHard > LectureMinO2 && attenteO2 < 4) {
        valeurO2[attenteO2++] = o2.ValeurHard;
        texteCompte = u'<' + QString::number(4 - attenteO2) + QStringLiteral(" s");
    }
    if (attenteO2 > 3) {
        enCours = false;
        vue.montrePanneau(VueMoteur::pnOxymetre, false);
        PleineEchelleO2 = MaxiOxymetre(valeurO2);
        o2.Maxi = PleineEchelleO2;
        o2.CalculMinMax(reglages.MilliPermis);
        m.reconnaissance.ModifReconnaissance = true;
    }
    if (affiche)
        affiche(false);
}
