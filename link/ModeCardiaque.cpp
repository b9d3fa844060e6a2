/*
 * Runs the live heart-rate mode. Arming sends the interface the synchro channel's code so that it
 * reports each beat. DecodeBattement assembles each beat's bytes into a 16-bit date, and Battement
 * passes it through the filter into a rate. The rate is shown on the synchro channel and, while
 * recording, stored with its time. The one-second tick redraws, closes the recording window and
 * warns when no beat has come for SilenceMaxMs. The engine reaches ArmeCardiaque and TickCardiaque
 * only through the hooks set here.
 */
#include "link/ModeCardiaque.h"

#include "link/MoteurAcquisition.h"
#include "link/ReglagesCapteurs.h"
#include "model/Duree.h"
#include "model/Voie.h"

namespace {
constexpr int voieTemps = 4;
const QString invitationDepart =
    QStringLiteral(" Cliquer \"Acquisition\" ou frapper la barre pour démarrer l'enregistrement");
} // namespace

const QString TmodeCardiaque::texteSansPulsation =
    QStringLiteral("Aucune pulsation reçue : vérifier la pince du capteur cardiaque");

TmodeCardiaque::TmodeCardiaque(TMoteurAcquisition &moteur, const TreglagesCapteurs &capteurs)
    : TpartieMoteur(moteur), capteurs(capteurs)
{
    m.crochets.ArmeCardiaque = [this] { ArmeCardiaque(); };
    m.crochets.TickCardiaque = [this] { TickCardiaque(); };
    lien.installeDecodeur(eaCardiaque, [this](quint8 octet) { DecodeBattement(octet); });
}

TmodeCardiaque::~TmodeCardiaque()
{
    m.crochets.ArmeCardiaque = nullptr;
    m.crochets.TickCardiaque = nullptr;
    lien.installeDecodeur(eaCardiaque, nullptr);
}

void TmodeCardiaque::ArmeCardiaque()
{
    index = 0;
    filtre.oldDateEF = 0;
    // A VoieSynchro at or above AucuneVoieSynchro means no capsule: the index and the filter are
    // still reset, but nothing is sent.
    if (reglages.VoieSynchro >= AucuneVoieSynchro)
        return; // no heart-rate capsule
    lien.etatAvail = eaCardiaque;
    m.Timer.setInterval(1000);
    const QChar code = graphe.voie(reglages.VoieSynchro).CodeVoie();
    lien.ecritZelmo("ZSDEF", false);
    lien.ecritZelmo("ZDEF " + QByteArray(1, char(code.unicode())), false);
    lien.ecritZelmo("ZLDEF", false);
    m.controleur.CardiaqueEnCours = true;
    // Started only once, so silence is measured from the first arming and then from each beat.
    if (!dernierBattement.isValid())
        dernierBattement.start();
}

void TmodeCardiaque::DecodeBattement(quint8 octet)
{
    longWordCarac[index++] = octet;
    if (index < TailleBattement)
        return;
    index = 0;
    // The date is the first two bytes, low byte first.
    Battement(Mot16Bits(longWordCarac[0], longWordCarac[1]));
}

void TmodeCardiaque::Battement(quint16 date)
{
    dernierBattement.start();
    // The first beat after a warned silence clears the warning, putting back the start invitation
    // while waiting for synchro.
    if (sansPulsation) {
        sansPulsation = false;
        vue.setStatut(2, m.etatAcq == eaAttenteSynchro ? invitationDepart : QString());
    }
    double &rythme = m.reconnaissance.ValeurFrequence;
    // When the filter returns true, the capsule is armed again and the filter's last date is
    // cleared.
    if (filtre.Battement(date, capteurs.coeffFiltreCardiaque, rythme)) {
        ArmeCardiaque();
        filtre.oldDateEF = 0;
    }
    if (reglages.VoieSynchro >= AucuneVoieSynchro)
        return;
    vue.traceReticules();
    Tvoie &synchro = graphe.voie(reglages.VoieSynchro);
    synchro.valeurAff = rythme;
    synchro.ValeurCourante = rythme;
    const bool enregistre = m.etatAcq == eaAttenteResul;
    int &n = graphe.NbreCourant();
    if (enregistre && n < TailleVecteur - 1) {
        synchro.vecteurCourant[size_t(n)] = rythme;
        double t = 0;
        // The first stored beat sets t = 0 and the window's start; later beats get the seconds
        // since then.
        if (n == 0)
            m.InstantDebut = QDateTime::currentDateTimeUtc();
        else
            t = SecondesDepuis(m.InstantDebut);
        Tvoie &temps = graphe.voie(voieTemps);
        temps.valeurAff = t;
        temps.ValeurCourante = t;
        temps.vecteurCourant[size_t(n)] = t;
        if (double *battements = graphe.vecteurCardiaque())
            battements[n] = t;
    }
    vue.afficheMesures();
    // n stops at TailleVecteur - 1; a full vector, or DureeAcq passed, ends the window.
    if (enregistre) {
        if (n < TailleVecteur - 1)
            ++n;
        if (SecondesDepuis(m.InstantDebut) > reglages.DureeAcq || n >= TailleVecteur - 1)
            m.etatAcq = eaMajResul;
    }
}

void TmodeCardiaque::TickCardiaque()
{
    switch (m.etatAcq) {
    case eaAttenteSynchro:
        if (!m.controleur.CardiaqueEnCours)
            ArmeCardiaque();
        break;
    case eaAttenteResul:
    case eaMajResul: {
        // The window closes when its time is over, beats or not.
        if (m.etatAcq == eaAttenteResul && SecondesDepuis(m.InstantDebut) > reglages.DureeAcq)
            m.etatAcq = eaMajResul;
        // A tick adds the new beats to the page shown, which late in a long recording is some
        // 60,000 points a curve: beats are only ever appended, those shown stay as they are.
        if (graphe.NbreAff() == 0 || graphe.NbreCourant() < graphe.NbreAff()) {
            graphe.CourantVersAff();
            vue.redessine();
        } else if (graphe.NbreAff() < graphe.NbreCourant()) {
            graphe.AjoutsVersAff();
            vue.traceCourbes();
        }
        vue.setProgression(graphe.NbreAff());
        vue.setTextePanneau(VueMoteur::pnDureeCardiaque, FormatDuree(SecondesDepuis(m.InstantDebut)));
        m.commandes.MajCommandes();
        // The window ends here, at most one tick after its time: the panel hides and the status
        // says so.
        if (m.etatAcq == eaMajResul) {
            m.Timer.setInterval(1000);
            m.etatAcq = eaTerminee;
            vue.montrePanneau(VueMoteur::pnDureeCardiaque, false);
            m.commandes.MajCommandes();
            vue.setStatut(2, QStringLiteral("Acquisition terminée"));
        }
        break;
    }
    case eaTerminee:
        // Stopped by "Arrêt": the beats that came since the last tick are shown too.
        if (graphe.NbreAff() < graphe.NbreCourant()) {
            graphe.CourantVersAff();
            vue.redessine();
        }
        break;
    default:
        break;
    }
    // Checked on every tick while armed: a gap over SilenceMaxMs shows the warning until the next
    // beat.
    if (m.controleur.CardiaqueEnCours && dernierBattement.isValid() && dernierBattement.elapsed() > SilenceMaxMs) {
        sansPulsation = true;
        vue.setStatut(2, texteSansPulsation);
    }
}
