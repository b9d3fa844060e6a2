// Decoders of the sample stream of a timed acquisition: the running acquisition, the wait
// for a threshold crossing with its pre-acquisition, and the dosage exercise of a memory
// page.
#include "link/DecodeursFlux.h"

#include "link/MoteurAcquisition.h"
#include "link/Protocole.h"
#include "model/Voie.h"

#include <algorithm>

namespace {
constexpr int voieTemps = 4;
}

TdecodeursFlux::TdecodeursFlux(TMoteurAcquisition &moteur) : TpartieMoteur(moteur)
{
    lien.installeDecodeur(eaResul, [this](quint8 octet) { DecodeResul(octet); });
    lien.installeDecodeur(eaAttenteSeuil, [this](quint8 octet) { DecodeAttenteSeuil(octet); });
    lien.installeDecodeur(eaDosage, [this](quint8 octet) { DecodeDosage(octet); });
}

bool TdecodeursFlux::PaireComplete(quint8 octet, quint16 &lecture)
{
    if (lien.premierOctet) {
        lien.PremierCarac = octet;
        lien.premierOctet = false;
        return false;
    }
    lecture = Mot10Bits(lien.PremierCarac, octet);
    lien.premierOctet = true;
    return true;
}

void TdecodeursFlux::AvanceVoie(bool &pointComplet)
{
    VoieCourante = m.programmation.VoieSuivante[VoieCourante & 3] & 3;
    pointComplet = VoieCourante == m.programmation.VoieDebut;
}

void TdecodeursFlux::FinFlux(bool seuil)
{
    OublieBlocSeuil();
    m.etatAcq = eaMajResul;
    lien.etatAvail = eaNone; // what follows the last point is dropped
    if (m.MemoEnCours)
        m.commandes.active(VueMoteur::cmdSelecteurPage, true);
    if (seuil)
        lien.ecritZelmo("ZAPR1", false); // the interface is still running its block
}

void TdecodeursFlux::StockeEchantillon(quint8 octet, bool decimation, bool seuil)
{
    quint16 r = 0;
    if (!PaireComplete(octet, r))
        return;
    int &n = graphe.NbreCourant();
    // The series end at 60000: a stream longer than they are is not stored.
    if (n < 0 || n >= TailleVecteur) {
        FinFlux(seuil);
        return;
    }
    Tvoie &voie = graphe.voie(VoieCourante & 3);
    voie.vecteurCourant[size_t(n)] = voie.ValeurReal(r);
    bool complet = false;
    AvanceVoie(complet);
    if (complet) {
        EcritTempsApresSeuil(n);
        if (decimation) {
            // Only every pasMemo-th scan survives; the ones between overwrite it.
            if (++compteurMemo >= pasMemo) {
                ++n;
                compteurMemo = 0;
            }
        } else {
            ++n;
        }
    }
    if (PageComplete(n))
        FinFlux(seuil);
}

bool TdecodeursFlux::PageComplete(int n) const
{
    // A trigger late in the interface's block leaves fewer points than the page wants: the
    // stream stops there, so the page ends with what arrived.
    const bool blocEpuise = FinBlocSeuil >= 0 && n >= FinBlocSeuil;
    return n >= graphe.NbreInter() || n >= TailleVecteur || blocEpuise;
}

void TdecodeursFlux::DecodeResul(quint8 octet)
{
    StockeEchantillon(octet, m.MemoEnCours, reglages.ModeSynchro == msSeuil);
}

void TdecodeursFlux::DecodeDosage(quint8 octet)
{
    // A page longer than the series keeps one record in pasMemo, as the others do.
    StockeEchantillon(octet, m.MemoEnCours, false);
}

void TdecodeursFlux::DeclencheSeuil()
{
    lien.etatAvail = eaResul;
    m.InstantDebut = QDateTime::currentDateTimeUtc();
    m.etatAcq = eaAttenteResul;
    int &n = graphe.NbreCourant();
    const int nbreInter = std::clamp(graphe.NbreInter(), 0, TailleVecteur - 1);
    const int restantsBloc = std::max(m.programmation.NmaxSynchro - n, 1); // the trigger point included
    int m = n;
    const double avant = std::clamp(graphe.PreAcq(), 0.0, 1.0) * nbreInter;
    if (m > avant) {
        // Keep the last points before the trigger; the trigger point itself lands at c.
        const int c = std::clamp(int(avant + 0.5), 0, m);
        for (int v = 0; v < 4 && c < m; ++v) { // c = m: already in place (a copy onto itself is undefined)
            Vecteur &points = graphe.voie(v).vecteurCourant;
            std::copy(points.begin() + (m - c), points.begin() + (m + 1), points.begin());
        }
        n = c;
        m = c;
    }
    FinBlocSeuil = n + restantsBloc;
    PointSeuil = -1;
    if (graphe.PreAcq() > 0) {
        // Negative times before the trigger; the points still to come get theirs as they
        // arrive, so a trigger costs the points it moved, not the page.
        PointSeuil = m;
        Tvoie &temps = graphe.voie(voieTemps);
        for (int i = 0; i <= m; ++i)
            temps.vecteurCourant[size_t(i)] = (i - m) * reglages.PeriodeEch;
        temps.Mini = -m * reglages.PeriodeEch;
        temps.Maxi = (nbreInter - m) * reglages.PeriodeEch;
    }
    vue.redessine();
}

void TdecodeursFlux::EcritTempsApresSeuil(int n)
{
    if (FinBlocSeuil >= 0 && PointSeuil >= 0 && n > PointSeuil)
        graphe.voie(voieTemps).vecteurCourant[size_t(n)] = (n - PointSeuil) * reglages.PeriodeEch;
}

void TdecodeursFlux::DecodeAttenteSeuil(quint8 octet)
{
    quint16 r = 0;
    if (!PaireComplete(octet, r))
        return;
    int &n = graphe.NbreCourant();
    if (n < 0 || n >= TailleVecteur)
        n = 0; // a block longer than the series: start over rather than write past them
    const int socket = VoieCourante & 3;
    Tvoie &voie = graphe.voie(socket);
    voie.ValeurCourante = voie.ValeurReal(r);
    voie.vecteurCourant[size_t(n)] = voie.ValeurCourante;
    if (socket == reglages.VoieSeuil) {
        const bool auDela = graphe.montant() ? r >= graphe.valeurSynchro() : r <= graphe.valeurSynchro();
        // The trigger arms once the signal has been on the near side of the threshold.
        if (AttenteSeuil)
            AttenteSeuil = auDela;
        else if (auDela)
            DeclencheSeuil();
    }
    bool complet = false;
    AvanceVoie(complet);
    if (!complet)
        return;
    ++n;
    if (lien.etatAvail == eaAttenteSeuil && n >= m.programmation.NmaxSynchro) {
        // The interface's block is exhausted without a trigger: run the next one.
        RelanceBloc();
    } else if (lien.etatAvail == eaResul && PageComplete(n)) {
        FinFlux(true);
    }
}

void TdecodeursFlux::RelanceBloc()
{
    lien.premierOctet = true;
    graphe.NbreCourant() = 0;
    VoieCourante = m.programmation.VoieDebut;
    DebutBloc = QDateTime::currentDateTimeUtc();
    lien.ecritZelmo(m.programmation.ordreLance, false);
    lien.ecritZelmo(m.programmation.ordreResul, false);
}

double TdecodeursFlux::DureeBlocMax() const
{
    // Acquiring the block, then sending it (whichever the line allows), with a margin.
    return m.programmation.NmaxSynchro * (reglages.PeriodeEch + m.programmation.DureeTransfertPoint()) + 2;
}
