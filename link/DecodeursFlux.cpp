// Decoders of the sample stream of a timed acquisition: the running acquisition, the wait
// for a threshold crossing with its pre-acquisition, and the dosage exercise of a memory
// page.
#include "link/DecodeursFlux.h"

#include "link/MoteurAcquisition.h"
#include "link/Protocole.h"
#include "model/CopieSerie.h"
#include "model/Voie.h"

#include <algorithm>
#include <array>

namespace {
constexpr int voieTemps = 4;

// The four sockets as a block's loop reads them: plain values at hand rather than the
// channels' objects behind the graph's virtual calls.
struct Prises {
    Prises(AccesGraphe &graphe, const Tprogrammation &programmation) : debut(programmation.VoieDebut)
    {
        for (int v = 0; v < 4; ++v) {
            Tvoie &voie = graphe.voie(v);
            points[size_t(v)] = voie.vecteurCourant.data();
            conversion[size_t(v)] = voie.conversion();
            suivante[size_t(v)] = programmation.VoieSuivante[v] & 3;
        }
    }
    std::array<double *, 4> points{};
    std::array<ConversionLecture, 4> conversion{};
    std::array<quint8, 4> suivante{};
    quint8 debut;
};
} // namespace

TdecodeursFlux::TdecodeursFlux(TMoteurAcquisition &moteur) : TpartieMoteur(moteur)
{
    lien.installeDecodeur(
        eaResul, [this](quint8 octet) { DecodeResul(octet); },
        [this](const quint8 *octets, qsizetype nombre) { return DecodePageBloc(octets, nombre); });
    lien.installeDecodeur(
        eaAttenteSeuil, [this](quint8 octet) { DecodeAttenteSeuil(octet); },
        [this](const quint8 *octets, qsizetype nombre) { return DecodeAttenteSeuilBloc(octets, nombre); });
    lien.installeDecodeur(
        eaDosage, [this](quint8 octet) { DecodeDosage(octet); },
        [this](const quint8 *octets, qsizetype nombre) { return DecodePageBloc(octets, nombre); });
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

template <class Lecture>
qsizetype TdecodeursFlux::PairesDuBloc(const quint8 *octets, qsizetype nombre, const Lecture &lecture)
{
    qsizetype i = 0;
    if (!lien.premierOctet) {
        if (nombre < 1 || !lecture(Mot10Bits(lien.PremierCarac, octets[0])))
            return 0;
        lien.premierOctet = true;
        i = 1;
    }
    const qsizetype debutPaires = i;
    bool arret = false;
    for (; i + 2 <= nombre; i += 2) {
        if (!lecture(Mot10Bits(octets[i], octets[i + 1]))) {
            arret = true;
            break;
        }
    }
    // The pair's first byte stays with the link, as when the bytes come one at a time.
    if (i > debutPaires)
        lien.PremierCarac = octets[i - 2];
    if (!arret && i < nombre) {
        lien.PremierCarac = octets[i];
        lien.premierOctet = false;
        ++i;
    }
    return i;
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

qsizetype TdecodeursFlux::DecodePageBloc(const quint8 *octets, qsizetype nombre)
{
    int &nbreCourant = graphe.NbreCourant();
    int n = nbreCourant;
    // The sample that reaches it ends the stream: left to the byte decoder.
    const int finPage = FinPage();
    const bool decimation = m.MemoEnCours;
    if (n < 0 || n >= finPage)
        return 0;
    const Prises prises(graphe, m.programmation);
    double *const temps = FinBlocSeuil >= 0 && PointSeuil >= 0 ? graphe.voie(voieTemps).vecteurCourant.data() : nullptr;
    const int pointSeuil = PointSeuil;
    const double periode = reglages.PeriodeEch;
    const int pas = pasMemo;
    int memo = compteurMemo;
    quint8 voie = VoieCourante;
    const qsizetype pris = PairesDuBloc(octets, nombre, [&](quint16 r) {
        const int socket = voie & 3;
        const quint8 suivante = prises.suivante[socket];
        const bool complet = suivante == prises.debut;
        const bool compte = complet && (!decimation || memo + 1 >= pas);
        if (n + int(compte) >= finPage)
            return false;
        // n < finPage <= TailleVecteur: within every series.
        prises.points[socket][n] = prises.conversion[socket](r);
        voie = suivante;
        if (complet) {
            if (temps && n > pointSeuil)
                temps[n] = (n - pointSeuil) * periode;
            if (decimation)
                memo = compte ? 0 : memo + 1;
            n += int(compte);
        }
        return true;
    });
    nbreCourant = n;
    VoieCourante = voie;
    compteurMemo = memo;
    return pris;
}

int TdecodeursFlux::FinPage() const
{
    // A trigger late in the interface's block leaves fewer points than the page wants: the
    // stream stops there, so the page ends with what arrived.
    const int finPage = std::min(graphe.NbreInter(), TailleVecteur);
    return FinBlocSeuil >= 0 ? std::min(finPage, FinBlocSeuil) : finPage;
}

bool TdecodeursFlux::PageComplete(int n) const
{
    return n >= FinPage();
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
        for (int v = 0; v < 4 && c < m; ++v) // c = m: already in place
            RameneAuDebut(graphe.voie(v).vecteurCourant.data(), size_t(m - c), size_t(c + 1));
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
        const size_t points = size_t(std::clamp(m, -1, TailleVecteur - 1) + 1);
        RampeSerie(temps.vecteurCourant.data(), points, m, reglages.PeriodeEch);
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

qsizetype TdecodeursFlux::DecodeAttenteSeuilBloc(const quint8 *octets, qsizetype nombre)
{
    int &nbreCourant = graphe.NbreCourant();
    int n = nbreCourant;
    const Prises prises(graphe, m.programmation);
    const int voieSeuil = reglages.VoieSeuil;
    const bool montant = graphe.montant();
    const int seuil = graphe.valeurSynchro();
    const int finBloc = m.programmation.NmaxSynchro;
    bool attente = AttenteSeuil;
    quint8 voie = VoieCourante;
    // Each socket's last value, its current value once the block is decoded.
    std::array<double, 4> dernieres{};
    std::array<bool, 4> lues{};
    const qsizetype pris = PairesDuBloc(octets, nombre, [&](quint16 r) {
        const int point = n < 0 || n >= TailleVecteur ? 0 : n;
        const int socket = voie & 3;
        const bool auDela = montant ? r >= seuil : r <= seuil;
        const bool declenche = socket == voieSeuil && !attente && auDela;
        const quint8 suivante = prises.suivante[socket];
        const bool complet = suivante == prises.debut;
        if (declenche || (complet && point + 1 >= finBloc))
            return false;
        n = point;
        const double valeur = prises.conversion[socket](r);
        prises.points[socket][n] = valeur;
        dernieres[size_t(socket)] = valeur;
        lues[size_t(socket)] = true;
        if (socket == voieSeuil)
            attente = attente && auDela;
        voie = suivante;
        n += int(complet);
        return true;
    });
    for (int v = 0; v < 4; ++v)
        if (lues[size_t(v)])
            graphe.voie(v).ValeurCourante = dernieres[size_t(v)];
    nbreCourant = n;
    VoieCourante = voie;
    AttenteSeuil = attente;
    return pris;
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
