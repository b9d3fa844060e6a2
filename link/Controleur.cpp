// The acquisition controller: the timer tick of every mode, the live readings, the end and
// the abandon of a sweep.
#include "link/Controleur.h"

#include "link/LectureEntree.h"
#include "link/MoteurAcquisition.h"
#include "link/Textes.h"
#include "model/Capsule.h"
#include "model/Duree.h"
#include "model/Numerique.h"
#include "model/Voie.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int voieTemps = 4;
constexpr int voieCalculee = 6;

const QString enregistrement = QStringLiteral("Enregistrement en cours");
const QString terminee = QStringLiteral("Acquisition terminée");
} // namespace

Tcontroleur::Tcontroleur(TMoteurAcquisition &moteur) : TpartieMoteur(moteur) {}

void Tcontroleur::TimerTimer()
{
    // A tick that processes messages (synchronous readers) must not be entered again.
    if (m_dansTick)
        return;
    if (m.CompteVoiesActives() == 0) {
        if (lien.ZelmoPresent) {
            m.reconnaissance.erreurSiFront = false;
            m.reconnaissance.LanceReconnaissance();
        }
        return;
    }
    m_dansTick = true;
    m.Timer.stop();
    if (lien.etatAvail == eaReco || lien.etatAvail == eaReveil) {
        m_dansTick = false;
        if (SecondesDepuis(m.InstantDebut) <= 3) {
            m.Timer.start();
            return;
        }
        if (lien.etatAvail == eaReveil) {
            if (m.crochets.FinReveil)
                m.crochets.FinReveil(); // restarts the timer itself
            return;
        }
        lien.etatAvail = eaNone;
        if (m.reconnaissance.LancerFinReco) {
            m.reconnaissance.LectureReco = reglages.ModeAcquisition != maTemps || reglages.ModeSynchro == msUtilisateur;
            m.commandes.active(VueMoteur::cmdReco, !m.reconnaissance.LectureReco);
            m.PosteLanceAcq();
        } else {
            m.PosteAfficheMesures(); // its handler restarts the timer
        }
        return;
    }
    switch (reglages.ModeAcquisition) {
    case maClavier: MesureCourante(); break;
    case maTemps: TickTemporel(); break;
    case maPoint: m.MemoEnCours ? TickMemoire() : TickPoint(); break;
    case maFourchette: if (m.crochets.TickFotrak) m.crochets.TickFotrak(); break;
    case maRadar: if (m.crochets.TickRadar) m.crochets.TickRadar(); break;
    case maCardiaque: if (m.crochets.TickCardiaque) m.crochets.TickCardiaque(); break;
    case maLongueDuree: TickLongueDuree(); break;
    }
    m_dansTick = false;
    if (lien.ZelmoPresent)
        m.Timer.start();
}

void Tcontroleur::RegleTabulor(int premier)
{
    const int nbreAff = graphe.NbreAff();
    if (VersTabulor && nbreAff > 0 && m.crochets.AjouteDonnees)
        m.crochets.AjouteDonnees(premier, nbreAff - 1);
    if (reglages.DureeAcq > 600 && nbreAff - oldNbreAff > 9)
        m.commandes.active(VueMoteur::cmdTabulor, true);
}

void Tcontroleur::TickTemporel()
{
    switch (m.etatAcq) {
    case eaAttenteSynchro:
        if (lien.etatAvail == eaAttenteSeuil) {
            if (m.decodeurs.DebutBloc.isValid() && SecondesDepuis(m.decodeurs.DebutBloc) > m.decodeurs.DureeBlocMax())
                m.decodeurs.RelanceBloc(); // a block that lost bytes never reaches its count
            vue.traceReticules();
            for (int v = 0; v < 7; ++v) {
                Tvoie &voie = graphe.voie(v);
                if (!voie.active)
                    continue;
                voie.valeurAff = voie.ValeurCourante;
                if (v != graphe.voieAbscisse())
                    vue.tracePoint(v);
            }
            vue.afficheMesures();
        } else {
            MesureCourante();
        }
        break;
    case eaAttenteResul: {
        const int premier = graphe.NbreAff();
        const double ecoule = SecondesDepuis(m.InstantDebut);
        vue.setTextePanneau(VueMoteur::pnDureeEcoulee, FormatDuree(ecoule));
        // The edge triggers may wait for their edge as long as it takes; the threshold's clock
        // starts at its trigger, so a stream that stops short after it is abandoned too.
        if (!EstSynchroFront(reglages.ModeSynchro) && ecoule > m.programmation.DureeResulMax) {
            AbandonneAcquisition();
            return;
        }
        if (PremiereAcquisition || m.MemoEnCours) {
            const bool complet = graphe.NbreAff() == 0 || graphe.NbreCourant() < graphe.NbreAff();
            graphe.CourantVersAff();
            if (!VersTabulor) {
                if (complet)
                    vue.redessine();
                else
                    vue.traceCourbes();
            }
        }
        vue.setProgression(graphe.NbreCourant());
        vue.setStatut(2, enregistrement);
        const int nbreAff = graphe.NbreAff();
        if (reglages.PeriodeEch > 0.011 && !m.MemoEnCours && nbreAff > 0) {
            vue.traceReticules();
            for (int v : {0, 1, 2, 3, voieCalculee}) {
                Tvoie &voie = graphe.voie(v);
                voie.valeurAff = voie.vecteurAff[size_t(std::min(nbreAff, TailleVecteur) - 1)];
            }
            vue.afficheMesures();
        }
        RegleTabulor(premier);
        break;
    }
    case eaMajResul:
        FinAcquisitionTemporelle();
        break;
    case eaTerminee:
        if (!m.MemoEnCours)
            MesureCourante();
        break;
    default:
        break;
    }
}

void Tcontroleur::AbandonneAcquisition()
{
    lien.etatAvail = eaNone;
    m.etatAcq = eaTerminee;
    lien.ecritZelmo("ZAPR1", false);
    lien.ecritZelmo("ZRESET", false);
    m.port->setVitesse(TableBauds[0]);
    lien.attend(500);
    lien.BinaireActif = false;
    lien.SetBinaire();
    // What arrived stays on the graph.
    if (PremiereAcquisition && graphe.NbreCourant() > 0) {
        graphe.CourantVersAff();
        vue.redessine();
    }
    vue.setCurseur(VueMoteur::crNormal);
    vue.montrePanneau(VueMoteur::pnDureeEcoulee, false);
    m.commandes.MajCommandes();
    // A short page is not reported as a finished one.
    vue.setStatut(2, TexteAcquisitionInterrompue(graphe.NbreCourant(), graphe.NbreInter()));
    if (m.MemoEnCours && m.crochets.PageInterrompue)
        m.crochets.PageInterrompue();
    m.PosteAfficheMesures();
}

void Tcontroleur::ArreteSurPerte()
{
    const bool enCours = m.etatAcq == eaAttenteResul || m.etatAcq == eaMajResul;
    // The first sweep is shown as it comes; later sweeps replace the page only once complete,
    // so an unfinished one leaves the previous page on screen. Only complete points are shown.
    const int premier = graphe.NbreAff();
    if (m.etatAcq == eaMajResul || (m.etatAcq == eaAttenteResul && (PremiereAcquisition || m.MemoEnCours)))
        graphe.CourantVersAff();
    if (VersTabulor && enCours && m.crochets.AjouteDonnees && graphe.NbreAff() > premier)
        m.crochets.AjouteDonnees(premier, graphe.NbreAff() - 1);
    VersTabulor = false;
    m.etatAcq = eaTerminee;
    m.commandes.AutoEnCours = false;
    m.reconnaissance.LancerFinReco = false;
    m.decodeurs.OublieBlocSeuil();
    m.decodeurs.DebutBloc = {};
    vue.setCurseur(VueMoteur::crNormal);
    vue.montrePanneau(VueMoteur::pnDureeEcoulee, false);
    if (enCours && m.MemoEnCours && m.crochets.PageInterrompue)
        m.crochets.PageInterrompue();
    const int n = graphe.NbreAff();
    if (n <= 0)
        return;
    m.PageConservee = true;
    // The read-outs show the page's last point, as while it was coming.
    const size_t dernier = size_t(std::min(n, TailleVecteur) - 1);
    for (int v : {0, 1, 2, 3, voieCalculee}) {
        Tvoie &voie = graphe.voie(v);
        voie.valeurAff = voie.vecteurAff[dernier];
    }
    vue.setProgression(n);
    if (enCours) {
        vue.majInfoCourbe();
        vue.redessine();
    }
}

void Tcontroleur::FinAcquisitionTemporelle()
{
    vue.setCurseur(VueMoteur::crNormal);
    vue.montrePanneau(VueMoteur::pnDureeEcoulee, false);
    const int premier = graphe.NbreAff();
    graphe.CourantVersAff();
    vue.majInfoCourbe();
    if (reglages.ModeSynchro == msAnalogique)
        graphe.setOrigineTemps();
    if (!VersTabulor)
        vue.redessine();
    vue.setProgression(graphe.NbreInter() - 1);
    vue.setStatut(2, terminee);
    if (reglages.ModeSynchro == msAnalogique)
        vue.setTexteVoltmetre(0, graphe.voie(0).AffVoltmetre());
    m.etatAcq = eaTerminee;
    m.commandes.MajCommandes();
    if (m.MemoEnCours)
        return;
    if (reglages.ModeSynchro == msRelaxe) {
        vue.traceReticules();
        for (int v = 0; v < 4; ++v)
            graphe.voie(v).valeurAff = graphe.voie(v).vecteurAff[0];
        graphe.voie(voieTemps).valeurAff = 0;
        graphe.voie(voieCalculee).valeurAff = graphe.voie(voieCalculee).ValeurCourante;
        vue.afficheMesures();
    } else if (reglages.ModeSynchro == msUtilisateur) {
        m.etatAcq = eaAttenteSynchro;
        m.commandes.MajCommandes(); // "Acquisition" is offered again for the next sweep
    }
    if (reglages.ModeSynchro != msUtilisateur) {
        if (graphe.monocoup()) {
            m.reconnaissance.LectureReco = true;
            m.reconnaissance.LancerFinReco = false;
        } else {
            PremiereAcquisition = false;
            m.reconnaissance.LancerFinReco = true; // the next sweep starts by itself
        }
        MesureCourante();
    }
    if (VersTabulor) {
        if (m.crochets.AjouteDonnees && graphe.NbreAff() > 0)
            m.crochets.AjouteDonnees(premier, graphe.NbreAff() - 1);
    } else {
        m.commandes.active(VueMoteur::cmdTabulor, true);
    }
    VersTabulor = false;
}

void Tcontroleur::TickPoint()
{
    MesureCourante();
    if (!graphe.PointAuto() || !m.commandes.AutoEnCours)
        return;
    const int n = graphe.NbreAff();
    if (n <= 0) {
        m.commandes.EnregistrePoint();
        return;
    }
    double ecart = 0;
    for (int v = 0; v < 4; ++v) {
        const Tvoie &voie = graphe.voie(v);
        const double etendue = voie.Maxi - voie.Mini;
        if (voie.active && etendue != 0)
            ecart += std::abs(voie.valeurAff - voie.vecteurAff[size_t(std::min(n, TailleVecteur) - 1)]) / etendue * 100;
    }
    if (ecart > reglages.EcartAuto) {
        m.commandes.EnregistrePoint();
        m.commandes.MajCommandes();
    }
}

void Tcontroleur::TickMemoire()
{
    if (m.etatAcq != eaAttenteResul && m.etatAcq != eaMajResul)
        return;
    // A page whose stream stopped short is given up like a time acquisition.
    if (m.etatAcq == eaAttenteResul && SecondesDepuis(m.InstantDebut) > m.programmation.DureeResulMax) {
        AbandonneAcquisition();
        return;
    }
    if (m.etatAcq == eaMajResul) {
        m.etatAcq = eaTerminee;
        m.commandes.active(VueMoteur::cmdSelecteurPage, true);
    }
    graphe.CourantVersAff();
    vue.redessine();
    vue.setProgression(graphe.NbreCourant());
    vue.setStatut(2, TexteEtat(m.etatAcq));
    m.reconnaissance.LancerFinReco = false;
    m.commandes.MajCommandes();
}

void Tcontroleur::RafraichitVoltmetres()
{
    vue.afficheVoltmetres();
    for (int v = 0; v < 7; ++v)
        graphe.voie(v).valeurAff = graphe.voie(v).ValeurCourante;
    vue.afficheVoltmetres();
}

void Tcontroleur::TickLongueDuree()
{
    MesureCourante();
    // The line went during these readings: the point they were for is not complete.
    if (!lien.ZelmoPresent)
        return;
    switch (m.etatAcq) {
    case eaAttenteSynchro:
        RafraichitVoltmetres();
        break;
    case eaAttenteResul: {
        int &n = graphe.NbreCourant();
        n = std::clamp(n, 0, TailleVecteur - 1);
        const double a = SecondesDepuis(m.InstantDebut);
        vue.setTextePanneau(VueMoteur::pnDureeEcoulee, FormatDuree(a));
        Tvoie &temps = graphe.voie(voieTemps);
        temps.ValeurCourante = a;
        temps.vecteurCourant[size_t(n)] = a;
        for (int v = 0; v < 4; ++v)
            graphe.voie(v).vecteurCourant[size_t(n)] = graphe.voie(v).ValeurCourante;
        RafraichitVoltmetres();
        // Readings between two periods overwrite the point until its period has passed.
        if (n == 0 || a >= temps.vecteurCourant[size_t(n - 1)] + reglages.PeriodeEch) {
            const int premier = graphe.NbreAff();
            ++n;
            const bool complet = graphe.NbreAff() == 0 || n < graphe.NbreAff() || FaireMajEchelle;
            graphe.CourantVersAff();
            if (complet)
                vue.redessine();
            else
                vue.traceCourbes();
            FaireMajEchelle = false;
            vue.setProgression(n);
            RegleTabulor(premier);
        }
        vue.setStatut(2, enregistrement);
        if (n >= graphe.NbreInter() || n >= TailleVecteur) {
            vue.setCurseur(VueMoteur::crNormal);
            vue.montrePanneau(VueMoteur::pnDureeEcoulee, false);
            graphe.CourantVersAff();
            vue.redessine();
            vue.setProgression(graphe.NbreInter() - 1);
            vue.setStatut(2, terminee);
            m.etatAcq = eaTerminee;
            m.commandes.MajCommandes();
            m.reconnaissance.LectureReco = false;
            m.reconnaissance.LancerFinReco = false;
            m.commandes.active(VueMoteur::cmdReco, true);
            m.commandes.active(VueMoteur::cmdTabulor, true);
        }
        break;
    }
    case eaTerminee:
        if (FaireMajEchelle) {
            FaireMajEchelle = false;
            vue.redessine();
        } else {
            RafraichitVoltmetres();
        }
        break;
    default:
        break;
    }
}

void Tcontroleur::MesureCourante()
{
    lien.premierOctet = true;
    if (reglages.ModeAcquisition != maLongueDuree)
        m.InstantDebut = QDateTime::currentDateTimeUtc();
    if (m.reconnaissance.RadarDetecte && m.crochets.LitRadar)
        m.crochets.LitRadar();
    switch (reglages.ModeAcquisition) {
    case maClavier:
    case maPoint:
        if (m.programmation.avecFrequence && m.crochets.MesureFrequence)
            m.crochets.MesureFrequence();
        if (lien.ZelmoPresent)
            m.reconnaissance.LanceReconnaissance();
        break;
    case maTemps:
    case maRadar:
        if (m.reconnaissance.LectureReco)
            m.reconnaissance.LanceReconnaissance();
        else
            m.PosteLanceAcq();
        break;
    case maLongueDuree:
        for (int v = 0; v < 4; ++v) {
            Tvoie &voie = graphe.voie(v);
            if (!voie.active || (v == 1 && m.reconnaissance.avecSynchroAna))
                continue;
            if (voie.indexCapsule != 2 && voie.indexCapsule > 0 && TableCapsules()[voie.indexCapsule].UseEF0)
                continue;
            // A reading cut short is missing, not a value made of what came.
            const std::optional<quint16> lecture = LitEntree(lien, voie);
            voie.ValeurCourante = lecture ? voie.ValeurReal(*lecture) : valeurAbsente;
        }
        if (!m.programmation.CommandeZper.isEmpty()) {
            lien.etatAvail = eaPeriode;
            m.programmation.indexPeriode = 0;
            lien.ecritZelmo(m.programmation.CommandeZper, true);
            lien.etatAvail = eaPeriode;
        }
        break;
    default:
        break;
    }
    CalculeValeurCourante();
}

void Tcontroleur::AfficheMesures()
{
    if (m.CompteVoiesActives() == 0)
        return;
    vue.traceReticules();
    for (int v = 0; v < 4; ++v)
        graphe.voie(v).valeurAff = graphe.voie(v).ValeurCourante;
    if (reglages.VoieSynchro < AucuneVoieSynchro) {
        Tvoie &synchro = graphe.voie(reglages.VoieSynchro);
        const bool capsuleSynchro = synchro.indexCapsule == 2 || synchro.indexCapsule == 3;
        const TmodeAcquisition mode = reglages.ModeAcquisition;
        if (mode == maCardiaque || ((EstModeSaisie(mode) || mode == maLongueDuree) && capsuleSynchro)) {
            synchro.ValeurCourante = m.reconnaissance.ValeurFrequence;
            synchro.valeurAff = m.reconnaissance.ValeurFrequence;
        }
    }
    CalculeValeurCourante();
    Tvoie &calculee = graphe.voie(voieCalculee);
    calculee.valeurAff = calculee.ValeurCourante;
    vue.afficheMesures();
    if (lien.ZelmoPresent)
        m.Timer.start();
}

void Tcontroleur::CalculeValeurCourante()
{
    Tvoie &calculee = graphe.voie(voieCalculee);
    if (calculee.active && m.crochets.CalcValeur)
        calculee.ValeurCourante = m.crochets.CalcValeur();
}
