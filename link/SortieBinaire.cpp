#include "link/SortieBinaire.h"

#include "link/MoteurAcquisition.h"

#include <algorithm>

void TsortieBinaire::SetNumeroSB(int valeur)
{
    if (valeur >= 0 && valeur <= 3)
        FnumeroSB = valeur;
}

int TsortieBinaire::EtatSortie(double t) const
{
    const double u = t / DureeTick;
    for (int a = 0; a < NbrePulse; ++a) {
        const double s = DebutPulse + double(a) * DistancePulse;
        if (s < u && u < s + LargeurPulse)
            return 1;
    }
    return 0;
}

void TsortieBinaire::calcVecteur(double dureeAcq)
{
    const int pulses = std::clamp(NbrePulse, 0, PulsesMax);
    int n = 0;
    const auto point = [&](double x, double niveau) {
        vecteurX[size_t(n)] = x;
        vecteurAff[size_t(n)] = niveau;
        ++n;
    };
    point(0, 0);
    double fin = 0;
    for (int i = 0; i < pulses; ++i) {
        const double s = (double(i) * DistancePulse + DebutPulse) * DureeTick;
        fin = s + LargeurPulse * DureeTick;
        point(s, 0);
        point(s, 1);
        point(fin, 1);
        point(fin, 0);
    }
    point(std::max(2 * fin, dureeAcq), 0);
    NbrePoints = n;
}

QByteArray TsortieBinaire::Ordre() const
{
    QByteArray ordre = "ZGENEACQUI";
    for (int champ : {FnumeroSB, NbrePulse, LargeurPulse, DistancePulse, DebutPulse})
        ordre += ' ' + QByteArray::number(champ);
    return ordre;
}

TmoduleStimulation::TmoduleStimulation(TMoteurAcquisition &moteur) : TpartieMoteur(moteur)
{
    m.crochets.SortieBinaire = [this](bool actif, int voie) {
        sortie.active = actif;
        if (actif)
            sortie.SetNumeroSB(voie);
    };
    m.crochets.ImpulsionsStimul = [this] { return sortie.Ordre(); };
    m.crochets.SortieBinaireActive = [this] { return sortie.active; };
}

TmoduleStimulation::~TmoduleStimulation()
{
    m.crochets.SortieBinaire = nullptr;
    m.crochets.ImpulsionsStimul = nullptr;
    m.crochets.SortieBinaireActive = nullptr;
}
