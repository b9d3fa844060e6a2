/*
 * Runs the radar mode through the engine's seams. LitRadar polls a single reading on the detached
 * line, while DecodeRadarAuto takes the interface's paced two-byte counts into channel 0, with
 * time in channel 4. On each tick, TickRadar dispatches on etatAcq: a live reading while waiting,
 * progress or a timed reading during an acquisition, display once results are ready, and a return
 * to waiting afterwards. Every count is converted through TconvertisseurRadar using the
 * RadarDistance setting.
 */
#include "link/ModeRadar.h"

#include "link/MoteurAcquisition.h"
#include "link/ReglagesCapteurs.h"
#include "link/Textes.h"
#include "model/Duree.h"
#include "model/Voie.h"

namespace {
constexpr int voieTemps = 4;
// The timeout passed to LitOctets for the two-byte reply.
constexpr int delaiReponse = 5; // ticks
} // namespace

TmodeRadar::TmodeRadar(TMoteurAcquisition &moteur, const TreglagesCapteurs &capteurs)
    : TpartieMoteur(moteur), capteurs(capteurs)
{
    m.crochets.ConvertitRadar = [this](quint16 compte) { return ConvertitRadar(compte); };
    m.crochets.LitRadar = [this] { LitRadar(); };
    m.crochets.TickRadar = [this] { TickRadar(); };
    lien.installeDecodeur(eaRadarAuto, [this](quint8 octet) { DecodeRadarAuto(octet); });
}

TmodeRadar::~TmodeRadar()
{
    m.crochets.ConvertitRadar = nullptr;
    m.crochets.LitRadar = nullptr;
    m.crochets.TickRadar = nullptr;
    lien.installeDecodeur(eaRadarAuto, nullptr);
}

double TmodeRadar::ConvertitRadar(quint16 compte)
{
    return convertisseur.ConvertitRadar(compte, capteurs.RadarDistance);
}

void TmodeRadar::LitRadar()
{
    quint8 octets[2] = {0, 0};
    int recus = 0;
    {
        const TlienZelmo::Detache detache(lien);
        lien.ecritZelmo("ZRADAR", false);
        lien.premierOctet = true;
        lien.PremierCarac = 0;
        recus = lien.LitOctets(octets, 2, delaiReponse);
        // Only a complete reply updates the values; ValeurHard keeps the raw count.
        if (recus == 2) {
            quint16 &valeur = m.reconnaissance.ValeurRadar;
            valeur = Mot16Bits(octets[0], octets[1]);
            Tvoie &radar = graphe.voie(0);
            radar.ValeurCourante = ConvertitRadar(valeur);
            radar.ValeurHard = valeur;
        }
        if (lien.traiteMessages)
            lien.traiteMessages();
        lien.premierOctet = true;
    }
}

void TmodeRadar::DecodeRadarAuto(quint8 octet)
{
    // The first byte of a count is kept until the second arrives.
    if (lien.premierOctet) {
        lien.PremierCarac = octet;
        lien.premierOctet = false;
        return;
    }
    lien.premierOctet = true;
    if (m.etatAcq != eaAttenteResul)
        return; // counts that were on their way when the acquisition stopped
    const quint16 valeur = Mot16Bits(lien.PremierCarac, octet);
    Tvoie &radar = graphe.voie(0);
    int &n = graphe.NbreCourant();
    // The recording starts with the first change: the target still in place is not recorded.
    if (n == 0 && valeur == radar.ValeurHard)
        return;
    // ValeurHard is updated here so that the unchanged-target test compares against the latest
    // count.
    radar.ValeurHard = valeur;
    m.reconnaissance.ValeurRadar = valeur;
    const double mesure = ConvertitRadar(valeur);
    radar.ValeurCourante = mesure;
    if (n < TailleVecteur - 1) {
        radar.vecteurCourant[size_t(n)] = mesure;
        // Time comes from the index, not a clock: for example, point 10 is at 0.3277 s.
        graphe.voie(voieTemps).vecteurCourant[size_t(n)] = n * PeriodeRadar;
        ++n;
    }
    // When the requested count is reached or the vector is full, the paced stream is stopped and
    // TickRadar shows the page; counts still in flight are ignored because of the state check
    // above.
    if (n >= graphe.NbreInter() || n >= TailleVecteur - 1) {
        m.etatAcq = eaMajResul;
        lien.ecritZelmo("ZRADARS", false);
    }
}

void TmodeRadar::TickRadar()
{
    switch (m.etatAcq) {
    case eaAttenteSynchro:
        m.controleur.MesureCourante();
        break;
    case eaAttenteResul:
        if (m.programmation.radarAuto) {
            if (m.controleur.PremiereAcquisition) {
                // A full redraw is done when nothing is shown yet or when the new page is shorter
                // than the one displayed; for example, with 200 points shown and 50 current,
                // everything is redrawn.
                const bool complet = graphe.NbreAff() == 0 || graphe.NbreCourant() < graphe.NbreAff();
                graphe.CourantVersAff();
                if (complet)
                    vue.redessine();
                else
                    vue.traceCourbes();
            }
            vue.setTexteVoltmetre(0, graphe.voie(0).AffVoltmetre());
            vue.setProgression(graphe.NbreCourant());
        } else {
            // Without paced counts, the acquisition is timed: one polled reading per tick.
            TickTemps();
        }
        break;
    case eaMajResul:
        graphe.CourantVersAff();
        vue.redessine();
        m.etatAcq = eaTerminee;
        vue.setStatut(2, TexteEtat(eaTerminee));
        m.commandes.MajCommandes();
        break;
    case eaTerminee:
        // Without single shot, no "RàZ" is offered: the page stays shown until the next start.
        if (!graphe.monocoup() && !m.MemoEnCours) {
            m.etatAcq = eaAttenteSynchro;
            m.commandes.MajCommandes();
        }
        break;
    default:
        break;
    }
}

// A timed acquisition: one reading per tick, shown as it comes.
void TmodeRadar::TickTemps()
{
    const double ecoule = SecondesDepuis(m.InstantDebut);
    Tvoie &temps = graphe.voie(voieTemps);
    Tvoie &radar = graphe.voie(0);
    temps.ValeurCourante = ecoule;
    LitRadar();
    vue.traceReticules();
    // n refers to NbreAff, and NbreCourant is kept equal to it, so the displayed and current
    // vectors hold the same points.
    int &n = graphe.NbreAff();
    if (n < TailleVecteur - 1) {
        temps.valeurAff = temps.ValeurCourante;
        radar.valeurAff = radar.ValeurCourante;
        temps.vecteurAff[size_t(n)] = temps.valeurAff;
        radar.vecteurAff[size_t(n)] = radar.valeurAff;
        graphe.NbreCourant() = n + 1;
        temps.vecteurCourant[size_t(n)] = temps.valeurAff;
        radar.vecteurCourant[size_t(n)] = radar.valeurAff;
        ++n;
        vue.tracePoint(0);
        vue.traceCourbes();
    }
    vue.afficheMesures();
    vue.setProgression(n);
    // The acquisition ends at DureeAcq seconds or when the vector is full.
    if (ecoule >= reglages.DureeAcq || n >= TailleVecteur - 1) {
        m.etatAcq = eaTerminee;
        vue.setStatut(2, TexteEtat(eaTerminee));
    }
    m.commandes.MajCommandes();
}
