/*
 * Keeps the sweep's duration (DureeAcq), sampling period (PeriodeEch) and point count (NbreInter)
 * consistent when the user changes one of them. The button handlers and the typed duration suspend
 * the running acquisition, change one quantity, and then go through SetDeltat into SetDuree, or
 * into NombreChange. Both paths call AjusteDeltat, which derives the period for the mode and
 * corrects the other two quantities. They then call MajBaseTemps, which rebuilds the time axis and
 * clears the data, and then PrepareAcquisition. The quantities live in the engine's settings and
 * graph, so other parts see every correction.
 */
#include "link/BalayageAcquisition.h"

#include "graph/DonneesGraphe.h"
#include "link/Balayage.h"
#include "link/MoteurAcquisition.h"
#include "model/Duree.h"
#include "model/Numerique.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest 10 µs: 0.000123 s becomes 0.00012 s.
double MultipleDe10us(double x)
{
    return Arrondi64(x * 1e5) / 1e5;
}

} // namespace

TbalayageAcquisition::TbalayageAcquisition(TMoteurAcquisition &moteur, TdonneesGraphe &donnees)
    : TpartieMoteur(moteur), m_donnees(donnees)
{
}

void TbalayageAcquisition::SetDuree()
{
    // With no active channel nothing is changed: DureeMin and the period would have no meaning.
    const int n = m.NbreVoie;
    if (n == 0)
        return;
    double &DureeAcq = reglages.DureeAcq;
    double &PeriodeEch = reglages.PeriodeEch;
    // Written as a negated test so that a NaN duration is also replaced by the minimum.
    if (!(DureeAcq >= DureeMin(n, reglages.ModeAcquisition)))
        DureeAcq = DureeMin(n, reglages.ModeAcquisition);
    if (DureeAcq > DureeMax)
        DureeAcq = DureeMax;
    if (!(PeriodeEch > 0))
        PeriodeEch = DeltatMin(std::max(n, 1), false);
    // A first count from duration and period, which AjusteDeltat then corrects for the mode.
    graphe.NbreInter() = Arrondi(DureeAcq / PeriodeEch);
    AjusteDeltat();
    if (reglages.ModeAcquisition == maTemps) {
        // Single-shot may be chosen only below 2 s and when the trigger is not the user's. Above 2
        // s it is forced on.
        vue.activeCommande(VueMoteur::cmdMonocoup, DureeAcq < 2 && reglages.ModeSynchro != msUtilisateur);
        if (DureeAcq > 2 && !graphe.monocoup()) {
            vue.afficheErreur(QStringLiteral("Monocoup obligatoire"));
            vue.cocheMonocoup(true);
            graphe.monocoup() = true;
        }
    }
    MajBaseTemps();
    m.commandes.PrepareAcquisition();
}

void TbalayageAcquisition::SetDeltat()
{
    double &PeriodeEch = reglages.PeriodeEch;
    // The long-duration mode counts in whole seconds, so it needs a period of at least 1 s.
    if (reglages.ModeAcquisition == maLongueDuree && PeriodeEch < 1) {
        PeriodeEch = 1;
        vue.affichePeriode(QStringLiteral("1"));
    }
    if (!(PeriodeEch > 0))
        PeriodeEch = 1e-5;
    graphe.NbreInter() = std::clamp(Arrondi(reglages.DureeAcq / PeriodeEch), 10, NbreInterMax);
    SetDuree();
}

void TbalayageAcquisition::AjusteDeltat()
{
    int &NbreInter = graphe.NbreInter();
    double &DureeAcq = reglages.DureeAcq;
    double &PeriodeEch = reglages.PeriodeEch;
    switch (reglages.ModeAcquisition) {
    case maRadar:
        // A slow radar period is recomputed as the duration per interval, rounded up to 0.1 s; the
        // 1e-9 keeps an exact multiple from being pushed up a step. For 30 s over 60 intervals
        // this gives 0.5 s. The period is capped at 60 s, and above 2 s it is rounded to whole
        // seconds.
        if (PeriodeEch > 0.36047) {
            PeriodeEch = std::ceil(DureeAcq / std::max(NbreInter, 1) / 0.1 - 1e-9) * 0.1;
            PeriodeEch = std::min(PeriodeEch, 60.0);
            if (PeriodeEch > 2)
                PeriodeEch = Arrondi(PeriodeEch);
        }
        NbreInter = Arrondi(DureeAcq / PeriodeEch);
        // Below the threshold the radar runs at its fixed fast period, polled every 500 ms.
        // Otherwise the timer ticks once per sample.
        if (PeriodeEch < SeuilRadarRapide) {
            PeriodeEch = PeriodeRadarRapide;
            m.Timer.setInterval(500);
            vue.affichePeriode(QStringLiteral("33 ms"));
        } else {
            vue.affichePeriode(FormatTemps(PeriodeEch));
            m.Timer.setInterval(Arrondi(PeriodeEch * 1000));
        }
        break;
    case maCardiaque:
        PeriodeEch = 0.5;
        break;
    case maLongueDuree:
        // The period is truncated to whole seconds between 1 and 60. For 3600 s over 1000
        // intervals, 3.6 gives 3, and the count becomes 1200.
        PeriodeEch = std::clamp(std::trunc(DureeAcq / std::max(NbreInter, 1)), 1.0, 60.0);
        NbreInter = Arrondi(DureeAcq / PeriodeEch);
        vue.affichePeriode(QString::number(qint64(PeriodeEch)));
        m.Timer.setInterval(Arrondi(PeriodeEch * 1000));
        break;
    case maClavier:
    case maTemps:
    case maPoint:
    case maFourchette: {
        int n = 0;
        bool bis = false;
        // The active channels among the four, and whether any of them scans its second range.
        for (int v = 0; v < 4; ++v) {
            const Tvoie &c = graphe.voie(v);
            if (c.active) {
                ++n;
                bis = bis || c.UseBis;
            }
        }
        m.NbreVoie = n;
        if (n == 0)
            break;
        // The total number of points across the channels stays within NbreInterMax: 3 channels
        // allow at most 20000 intervals.
        NbreInter = std::clamp(NbreInter, 10, NbreInterMax / n);
        // The period is the duration per interval on the 10 µs grid, capped at 300 s and raised to
        // the channel minimum. The duration is then rebuilt from it: for 1 s over 3000 intervals,
        // 0.000333 gives 0.00033, and the duration becomes 0.99 s.
        PeriodeEch = std::min(MultipleDe10us(DureeAcq / NbreInter), 300.0);
        PeriodeEch = MultipleDe10us(std::max(PeriodeEch, DeltatMin(n, bis)));
        vue.affichePeriode(FormatTemps(PeriodeEch));
        DureeAcq = NbreInter * PeriodeEch;
        m.programmation.ProgrammeAcquisition();
    }
    }
    // The series hold 60001 values: no mode may ask for more points than that.
    if (NbreInter > NbreInterMax) {
        NbreInter = NbreInterMax;
        DureeAcq = NbreInter * PeriodeEch;
    }
    vue.afficheDureeNombre(DureeAcq, NbreInter);
}

void TbalayageAcquisition::NombreChange()
{
    if (m.NbreVoie <= 0)
        return;
    m.commandes.SuspendAcquisition();
    AjusteDeltat();
    MajBaseTemps();
    m.commandes.PrepareAcquisition();
}

void TbalayageAcquisition::MajBaseTemps()
{
    const TmodeAcquisition mode = reglages.ModeAcquisition;
    if (!EstModeTemporel(mode))
        return;
    // The radar's fast period is read automatically rather than on each timer tick.
    m.programmation.radarAuto = mode == maRadar && reglages.PeriodeEch < SeuilRadarRapide;
    // The timer runs again only if it was running when the acquisition was suspended.
    if (m.commandes.SauveTimerEnab)
        m.Timer.start();
    else
        m.Timer.stop();
    for (auto c : {VueMoteur::cmdDuree, VueMoteur::cmdPeriode, VueMoteur::cmdNombre})
        vue.activeCommande(c, true);
    vue.afficheDureeNombre(reglages.DureeAcq, graphe.NbreInter());
    vue.setProgressionMax(graphe.NbreInter() - 1);
    // The time channel is rebuilt for the new sweep, so the samples already taken are discarded.
    m_donnees.voie(voieTemps).DefinitBaseTemps(reglages.PeriodeEch, reglages.DureeAcq);
    m.commandes.EffaceDonnees();
}

void TbalayageAcquisition::DureeSaisie(double duree)
{
    m.commandes.SuspendAcquisition();
    reglages.DureeAcq = duree;
    SetDuree();
}

void TbalayageAcquisition::DureeHaut()
{
    m.commandes.SuspendAcquisition();
    // Multiplying by 2.15 and snapping steps up through the 1-2-5 series: 1 gives 2, 2 gives 5, 5
    // gives 10.
    reglages.DureeAcq = Duree125(reglages.DureeAcq * 2.15);
    SetDuree();
}

void TbalayageAcquisition::DureeBas()
{
    // Does nothing once the duration is within 10% of the per-channel minimum, 0.1 ms per channel.
    if (m.NbreVoie * 1e-4 * 1.1 > reglages.DureeAcq)
        return;
    m.commandes.SuspendAcquisition();
    // Dividing by 2.15 steps down: 10 gives 5, 5 gives 2, and 2 gives 0.93, which snaps to 1.
    reglages.DureeAcq = Duree125(reglages.DureeAcq / 2.15);
    SetDuree();
}

void TbalayageAcquisition::NombreHaut()
{
    // The doubled count may exceed the bound. AjusteDeltat brings it back to NbreInterMax, or to
    // NbreInterMax divided by the channel count in the time modes.
    graphe.NbreInter() = std::min(graphe.NbreInter(), NbreInterMax) * 2;
    NombreChange();
}

void TbalayageAcquisition::NombreBas()
{
    if (graphe.NbreInter() == 10)
        return;
    graphe.NbreInter() = std::max(graphe.NbreInter() / 2, 10);
    NombreChange();
}

void TbalayageAcquisition::PeriodeHaut()
{
    m.commandes.SuspendAcquisition();
    // From the radar's fast period, the next step is just above the threshold.
    if (reglages.ModeAcquisition == maRadar && reglages.PeriodeEch < SeuilRadarRapide)
        reglages.PeriodeEch = 0.3277;
    else
        reglages.PeriodeEch = Duree125(reglages.PeriodeEch * 2.15);
    SetDeltat();
}

void TbalayageAcquisition::PeriodeBas()
{
    // The same guard as DureeBas, at 10 µs per channel.
    if (m.NbreVoie * 1e-5 * 1.1 > reglages.PeriodeEch)
        return;
    m.commandes.SuspendAcquisition();
    reglages.PeriodeEch = Duree125(reglages.PeriodeEch / 2.15);
    // A radar period that falls below the threshold snaps to the fixed fast period.
    if (reglages.ModeAcquisition == maRadar && reglages.PeriodeEch < SeuilRadarRapide)
        reglages.PeriodeEch = PeriodeRadarRapide;
    SetDeltat();
}
