/*
 * Drives one time-mode acquisition from the command line. Prepare() rejects set-ups the CLI cannot
 * run and applies duration and points to the sweep. Execute() then wraps the engine's start and
 * data hooks (Lance), feeds its messages to SurMessage, polls the line every 20 ms (Surveille) and
 * spins the event loop until Termine() records why it ended. Termine() freezes the point count and
 * composes the page. Bilan() reads that state afterwards. m_fin moves once from EnCours to a final
 * value and every handler returns early after that.
 */
#include "AcquisitionCli.h"

#include "ArretClavier.h"
#include "SessionCli.h"
#include "SortieCli.h"
#include "link/Balayage.h"
#include "link/Textes.h"
#include "model/Duree.h"

#include <QCoreApplication>
#include <QTimer>

TacquisitionCli::TacquisitionCli(TsessionCli &session, const OptionsCli &options, VueConsole &vue)
    : m_session(session), m_options(options), m_vue(vue)
{
}

TcodeSortie TacquisitionCli::Prepare(QString &erreur)
{
    TMoteurAcquisition &m = m_session.moteur;
    TdonneesGraphe &g = m_session.donnees;
    TreglagesAcquisition &r = m_session.reglages;
    // A radar makes the window's time mode a radar mode, whatever the other sockets hold.
    const TmodeAcquisition impose = m.reconnaissance.RadarDetecte ? maRadar : r.ModeAcquisition;
    if (impose != maTemps) {
        erreur = QStringLiteral("Les capsules imposent le mode « %1 » : varnel2-cli ne fait que des acquisitions "
                                "temporelles")
                     .arg(TexteMode(impose));
        return csImpossible;
    }
    // indexCapsule of 0 or less marks an empty socket. Any socket asked with --sockets that has
    // none refuses the whole run.
    if (m_options.voies)
        for (int v = 0; v < 4; ++v)
            if ((*m_options.voies)[size_t(v)] && g.voie(v).indexCapsule <= 0) {
                erreur = QStringLiteral("Pas de capsule sur la voie %1").arg(v);
                return csImpossible;
            }
    if (m.CompteVoiesActives() == 0) {
        erreur = QStringLiteral("Aucune capsule branchée");
        return csImpossible;
    }
    // A VoieSynchro at or past AucuneVoieSynchro means no synchro capsule was found, so an edge
    // trigger has nothing to watch.
    if (m_options.declenchement == TdeclenchementCli::Front && r.VoieSynchro >= AucuneVoieSynchro) {
        erreur = QStringLiteral("Pas de capsule synchro : déclenchement sur front impossible");
        return csImpossible;
    }
    // The threshold socket is clamped to 0–3 only for the lookup. The message still shows the
    // value from the settings.
    if (r.ModeSynchro == msSeuil && !g.voie(std::clamp(r.VoieSeuil, 0, 3)).active) {
        erreur = QStringLiteral("La voie de seuil %1 n'a pas de capsule").arg(r.VoieSeuil);
        return csImpossible;
    }
    // The minimum depends on the number of channels, so a --duration that passed parsing can still
    // fail here. It exits with the usage code, not csImpossible.
    if (m_options.duree) {
        const double minimum = DureeMin(m.NbreVoie, r.ModeAcquisition);
        if (*m_options.duree < minimum) {
            erreur = QStringLiteral("Durée trop courte : %1 au moins avec %2 voie%3")
                         .arg(FormatTemps(minimum))
                         .arg(m.NbreVoie)
                         .arg(m.NbreVoie > 1 ? QStringLiteral("s") : QString());
            return csUsage;
        }
        // DureeAcq must be written before SetDuree(), which reads it to update the sweep.
        r.DureeAcq = *m_options.duree;
        m_session.balayage.SetDuree();
    }
    if (m_options.points) {
        g.NbreInter = *m_options.points;
        m_session.balayage.NombreChange();
    }
    // Kept as the target for Bilan's "N reçus sur M", taken once --points has been applied.
    m_voulus = g.NbreInter;
    QStringList voies;
    for (int v = 0; v < 4; ++v)
        if (g.voie(v).active)
            voies << QString::number(v);
    // Read back from the settings after the sweep calls, so the line shows the values the
    // acquisition will use.
    m_vue.ecritLigne(QStringLiteral("%1 points, période %2, durée %3, voie%4 %5 ; déclenchement : %6")
                         .arg(g.NbreInter)
                         .arg(FormatTemps(r.PeriodeEch), FormatTemps(r.DureeAcq),
                              voies.size() > 1 ? QStringLiteral("s") : QString(), voies.join(QStringLiteral(", ")),
                              TexteSynchro(r.ModeSynchro)));
    return csSucces;
}

void TacquisitionCli::Lance()
{
    TMoteurAcquisition &m = m_session.moteur;
    // The one acquisition starts from here: the starts the waiting state posts by itself (and
    // the next sweeps) are let through only until it runs.
    m.crochets.LanceAcq = [this, lance = m.crochets.LanceAcq] {
        TMoteurAcquisition &m = m_session.moteur;
        if (m_lancee || m_fin != Fin::EnCours)
            return;
        // Time is taken before lance(), so the measured duration includes sending the start to the
        // interface.
        const qint64 debut = m_chrono.nsecsElapsed();
        lance();
        // The call counts as the start only if the engine reached the wait for results or for the
        // threshold. Otherwise later posted starts may still try.
        if (m.etatAcq == eaAttenteResul || m.lien.etatAvail == eaAttenteSeuil) {
            m_lancee = true;
            m_debutNs = debut;
            m_vue.montreProgression(true);
        }
    };
    // The moment the last point arrives, for the time the line took.
    m.port->donneesDisponibles = [this, recu = m.port->donneesDisponibles] {
        recu();
        // Only the first eaMajResul after the start is recorded, because of the m_finFluxNs < 0
        // test. Later data leave the end time alone.
        if (m_lancee && m_finFluxNs < 0 && m_session.moteur.etatAcq == eaMajResul)
            m_finFluxNs = m_chrono.nsecsElapsed();
    };
    m_vue.surMessage = [this](const QString &texte) { SurMessage(texte); };
    m_chrono.start();
    // Must precede PosteLanceAcq(): the session's own LanceAcq hook drops every start until this
    // flag is set.
    m_session.acquisitionPermise = true;
    m.PosteLanceAcq();
}

void TacquisitionCli::SurMessage(const QString &texte)
{
    TMoteurAcquisition &m = m_session.moteur;
    if (!m_lancee || m_fin != Fin::EnCours)
        return;
    // The tick that completes the page says so before anything else may touch it.
    if (texte == TexteEtat(eaTerminee) && m.etatAcq == eaMajResul) {
        Termine(Fin::Complete);
        return;
    }
    // Other engine messages are echoed as progress lines, and empty ones are skipped.
    if (!texte.isEmpty())
        m_vue.ecritLigne(texte);
}

void TacquisitionCli::Surveille()
{
    TMoteurAcquisition &m = m_session.moteur;
    if (m_fin != Fin::EnCours)
        return;
    // A closed port wins over the state check, so a lost line reports Perdue even if the engine
    // also shows eaTerminee.
    if (!m.port->estOuvert())
        Termine(Fin::Perdue);
    else if (m_lancee && m.etatAcq == eaTerminee)
        Termine(Fin::Interrompue); // the stream stopped short: given up by the controller
}

void TacquisitionCli::Termine(Fin fin)
{
    // Only the first ending counts, so a Ctrl+C racing a completed page cannot overwrite Complete
    // or recompose the page.
    if (m_fin != Fin::EnCours)
        return;
    m_fin = fin;
    m_vue.montreProgression(false);
    TsessionCli &s = m_session;
    // NbreAff is the number of points displayed, so a stopped run counts only the points moved to
    // the display.
    m_points = s.donnees.NbreAff;
    m_page = ComposePage(s.donnees, s.reglages.ModeAcquisition, s.moteur.programmation.CoeffInterp, m_options.format,
                         !m_options.sortie.isEmpty());
}

TcodeSortie TacquisitionCli::Execute()
{
    TMoteurAcquisition &m = m_session.moteur;
    // Lives for the whole run. Its destructor restores the default signal handlers once Execute()
    // returns.
    TarretClavier arret;
    arret.surArret = [this] {
        TMoteurAcquisition &m = m_session.moteur;
        // The state is read before StopBtnClick() changes it, to decide whether received points
        // still need moving to the display.
        const TetatAcq avant = m.etatAcq;
        // What "Arrêt" shows (the state, the prompt for the next start) is for the window.
        m_vue.surMessage = nullptr;
        if (m_lancee)
            m.commandes.StopBtnClick();
        // Every complete point received, as the next tick would have shown them.
        if ((avant == eaAttenteResul || avant == eaMajResul) && m.lien.etatAvail != eaAttenteSeuil
            && m_session.donnees.NbreCourant > m_session.donnees.NbreAff)
            m.graphe.CourantVersAff();
        Termine(Fin::Arretee);
    };
    QTimer surveillance;
    QObject::connect(&surveillance, &QTimer::timeout, [this] { Surveille(); });
    surveillance.start(20);
    Lance();
    // Each pass waits at most 50 ms for events, and the handlers reached from it set m_fin.
    while (m_fin == Fin::EnCours)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // The engine timer is stopped so nothing touches the data once the page has been taken.
    m.Timer.stop();
    switch (m_fin) {
    case Fin::Complete: return csSucces;
    case Fin::Arretee: return csArret;
    case Fin::EnCours:
    case Fin::Perdue:
    case Fin::Interrompue: break;
    }
    return csIncomplete;
}

QString TacquisitionCli::Bilan() const
{
    switch (m_fin) {
    case Fin::Complete: {
        // For example, a start at 1 000 000 000 ns and a last point at 1 352 000 000 ns give 0.352
        // s. If either time is missing, 0 is shown.
        const double secondes = (m_finFluxNs >= 0 && m_debutNs >= 0 ? m_finFluxNs - m_debutNs : 0) * 1e-9;
        return QStringLiteral("Acquisition terminée : %1 points en %2 s").arg(m_points).arg(secondes, 0, 'f', 3);
    }
    case Fin::Arretee:
        return QStringLiteral("Acquisition arrêtée : %1 point%2 reçu%2 sur %3")
            .arg(m_points)
            .arg(m_points > 1 ? QStringLiteral("s") : QString())
            .arg(m_voulus);
    case Fin::Perdue:
    case Fin::Interrompue:
        // The engine has said what happened ("Liaison perdue...") as it happened.
        if (!m_vue.dernierMessage().isEmpty())
            return {};
        return TexteAcquisitionInterrompue(m_points, m_voulus);
    case Fin::EnCours: break;
    }
    return {};
}
