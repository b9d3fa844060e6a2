// The acquisition commands and the space bar, single points, pause and resume, clearing,
// the waiting state and the command states.
#include "link/CommandesAcquisition.h"

#include "link/MoteurAcquisition.h"
#include "link/Textes.h"
#include "link/Ticks.h"
#include "model/Numerique.h"
#include "model/Voie.h"

#include <algorithm>

namespace {
constexpr int voieX = 5;
constexpr int voieCalculee = 6;

const QString invitationDepart =
    QStringLiteral(" Cliquer \"Acquisition\" ou frapper la barre pour démarrer l'enregistrement");
const QString invitationClavier =
    QStringLiteral("Taper la valeur en haut à droite puis valider pour enregistrer le point courant");
const QString invitationPoint =
    QStringLiteral("Cliquer \"Acquisition\" ou frapper la barre pour enregistrer le point courant|Enregistre le point courant");
} // namespace

TcommandesAcquisition::TcommandesAcquisition(TMoteurAcquisition &moteur) : TpartieMoteur(moteur) {}

void TcommandesAcquisition::active(VueMoteur::Commande c, bool actif)
{
    etatCommandes[c] = actif;
    vue.activeCommande(c, actif);
}

void TcommandesAcquisition::DesactiveCommandes()
{
    for (auto commande : {VueMoteur::cmdRaZ, VueMoteur::cmdAcquisition, VueMoteur::cmdArret})
        active(commande, false);
    vue.montreCommande(VueMoteur::cmdDefaire, false);
    // Only what needs the interface goes grey: the page shown stays the user's to copy,
    // save, print or send, line or no line.
    const bool page = graphe.NbreAff() > 3;
    for (auto commande : {VueMoteur::cmdEnregistrerDonnees, VueMoteur::cmdCopier, VueMoteur::cmdImprimer,
                          VueMoteur::cmdCopierGr, VueMoteur::cmdTabulor})
        active(commande, page);
    vue.montrePanneau(VueMoteur::pnClavier, false);
}

void TcommandesAcquisition::EnregistreBtnClick()
{
    m.PageConservee = false; // the user asks: the page may go
    switch (reglages.ModeAcquisition) {
    case maClavier:
        EnregistrePoint();
        MajCommandes();
        vue.donneFocus(VueMoteur::pnClavier);
        break;
    case maPoint:
        if (graphe.PointAuto())
            AutoEnCours = true;
        else
            EnregistrePoint();
        MajCommandes();
        break;
    case maFourchette:
        if (m.crochets.LanceFotrak)
            m.crochets.LanceFotrak();
        break;
    case maCardiaque:
        m.PosteLanceCardiaque();
        break;
    case maTemps:
    case maRadar:
    case maLongueDuree:
        m.PosteLanceAcq();
        break;
    }
}

void TcommandesAcquisition::ToucheEspace()
{
    switch (reglages.ModeAcquisition) {
    case maTemps:
        if (commandeActive(VueMoteur::cmdRaZ))
            ResetBtnClick(true);
        else if (reglages.ModeSynchro == msUtilisateur)
            EnregistreBtnClick();
        break;
    case maPoint:
        EnregistreBtnClick();
        break;
    case maFourchette:
        if (commandeActive(VueMoteur::cmdAcquisition))
            EnregistreBtnClick();
        else if (commandeActive(VueMoteur::cmdArret))
            StopBtnClick();
        else if (commandeActive(VueMoteur::cmdRaZ))
            ResetBtnClick(true);
        break;
    case maRadar:
    case maCardiaque:
        // Their prompt and the radar's trigger ("Barre d'espace") offer it to start.
        if (commandeActive(VueMoteur::cmdAcquisition))
            EnregistreBtnClick();
        break;
    default:
        break;
    }
}

void TcommandesAcquisition::StopBtnClick()
{
    if (reglages.ModeAcquisition == maPoint && graphe.PointAuto()) {
        AutoEnCours = false;
        MajCommandes();
        return;
    }
    if (reglages.ModeAcquisition == maFourchette) {
        if (m.crochets.StopFotrak)
            m.crochets.StopFotrak();
        return;
    }
    if (reglages.ModeAcquisition == maRadar && m.programmation.radarAuto) {
        m.etatAcq = eaMajResul;
        lien.ecritZelmo("ZRADARS", false);
        return;
    }
    monocoupTemporaire = !graphe.monocoup();
    graphe.monocoup() = true;
    m.reconnaissance.LancerFinReco = false;
    // A very short sweep started by the user ends by itself: it becomes the last.
    const bool courtParUtilisateur = reglages.ModeAcquisition == maTemps && reglages.DureeAcq <= 0.1
        && reglages.ModeSynchro == msUtilisateur && m.controleur.PremiereAcquisition;
    if (!courtParUtilisateur) {
        SuspendAcquisition();
        m.etatAcq = eaTerminee;
        MajCommandes();
    }
    active(VueMoteur::cmdRaZ, true);
}

void TcommandesAcquisition::ResetBtnClick(bool parUtilisateur)
{
    if (parUtilisateur && reglages.ModeAcquisition != maTemps
        && !vue.confirme(QStringLiteral("Suppression de l'acquisition courante")))
        return;
    if (monocoupTemporaire) {
        monocoupTemporaire = false;
        graphe.monocoup() = false;
    }
    if (parUtilisateur)
        EffaceDonnees();
    vue.redessine();
    PrepareAcquisition();
}

void TcommandesAcquisition::UndoBtnClick()
{
    int &n = graphe.NbreAff();
    if (n <= 0)
        return;
    --n;
    vue.redessine();
    vue.videGrille(n + 2, n + 3);
    MajCommandes();
}

void TcommandesAcquisition::EnregistrePoint()
{
    const int n = graphe.NbreAff();
    m.controleur.CalculeValeurCourante();
    for (int v : {0, 1, 2, 3, voieCalculee}) {
        const Tvoie &voie = graphe.voie(v);
        if (voie.active && voie.ValeurCourante == valeurAbsente) {
            vue.setTexteVoltmetre(v, QStringLiteral("Erreur d'acquisition sur une voie"));
            return;
        }
    }
    if (n < 0 || n >= TailleVecteur) {
        vue.setStatut(2, QStringLiteral("Nombre maximal de points atteint"));
        return;
    }
    vue.traceReticules();
    for (int v : {0, 1, 2, 3, voieCalculee}) {
        Tvoie &voie = graphe.voie(v);
        if (!voie.active)
            continue;
        voie.vecteurAff[size_t(n)] = voie.ValeurCourante;
        voie.valeurAff = voie.ValeurCourante;
        if (v != graphe.voieAbscisse())
            vue.tracePoint(v);
    }
    Tvoie &clavier = graphe.voie(voieX);
    clavier.vecteurAff[size_t(n)] = clavier.ValeurCourante;
    graphe.NbreAff() = n + 1;
    vue.afficheMesures();
    if (n + 1 > 2)
        active(VueMoteur::cmdTabulor, true);
}

void TcommandesAcquisition::SuspendAcquisition()
{
    // A sweep start or a display posted before would run inside the dialog or after "Arrêt";
    // the timer it would have started is the resumption's to start.
    const bool messageAVenir = m.AnnuleMessagesPostes();
    SauveTimerEnab = m.Timer.isActive() || messageAVenir;
    m.Timer.stop();
    for (auto c : {VueMoteur::cmdDuree, VueMoteur::cmdPeriode, VueMoteur::cmdNombre})
        active(c, false);
    const bool enCours = m.etatAcq == eaAttenteResul || m.etatAcq == eaMajResul;
    const bool attenteSeuil = lien.etatAvail == eaAttenteSeuil;
    if (reglages.ModeAcquisition != maTemps || !(enCours || attenteSeuil))
        return;
    // A page complete but not yet shown is shown rather than dropped.
    if (m.etatAcq == eaMajResul)
        graphe.CourantVersAff();
    m.etatAcq = eaTerminee;
    // Nothing still on its way from the stopped stream may be read as the next sweep's.
    if (lien.etatAvail == eaResul || attenteSeuil)
        lien.etatAvail = eaNone;
    // The threshold wait streams blocks too: both are stopped.
    if (!m.MemoEnCours)
        lien.ecritZelmo("ZAPR1", false);
    lien.LaisseFinirFlux(55);
}

void TcommandesAcquisition::ReprendAcquisition()
{
    if (SauveTimerEnab)
        m.Timer.start();
    else
        m.Timer.stop();
    const bool duree = EstModeTemporel(reglages.ModeAcquisition);
    for (auto c : {VueMoteur::cmdDuree, VueMoteur::cmdPeriode, VueMoteur::cmdNombre})
        active(c, duree);
}

void TcommandesAcquisition::EffaceDonnees()
{
    graphe.NbreAff() = 0;
    for (auto c : {VueMoteur::cmdEnregistrerDonnees, VueMoteur::cmdCopier, VueMoteur::cmdImprimer,
                   VueMoteur::cmdCopierGr, VueMoteur::cmdDefaire, VueMoteur::cmdTabulor})
        active(c, false);
    m.controleur.PremiereAcquisition = true;
    m.PageConservee = false;
    vue.videGrille(2, -1);
}

void TcommandesAcquisition::PrepareAcquisition()
{
    m.controleur.ajoutePermis = false;
    const TmodeAcquisition mode = reglages.ModeAcquisition;
    if (EstModeTemporel(mode) && reglages.ModeSynchro == msUtilisateur)
        m.etatAcq = eaAttenteSynchro;
    MajCommandes();
    graphe.effaceReperes();
    vue.montrePanneau(VueMoteur::pnDureeEcoulee, false);
    const bool repere = AvecRepere(mode);
    vue.montreCommande(VueMoteur::cmdRepere, repere);
    active(VueMoteur::cmdRepere, repere && reglages.PeriodeEch > 0.011);
    switch (mode) {
    case maClavier:
        vue.setStatut(2, invitationClavier);
        vue.setTextePanneau(VueMoteur::pnClavier, QString());
        vue.donneFocus(VueMoteur::pnClavier);
        break;
    case maTemps:
        if (reglages.ModeSynchro != msUtilisateur)
            m.PosteLanceAcq();
        else if (!m.MemoEnCours)
            vue.setStatut(2, invitationDepart);
        break;
    case maPoint:
        if (m.MemoEnCours)
            break;
        if (!graphe.PointAuto())
            vue.setStatut(2, invitationPoint);
        else if (AutoEnCours)
            vue.setStatut(2, QStringLiteral("Décocher \"Automatique\" pour arrêter l'acquisition"));
        else
            vue.setStatut(2, QStringLiteral(
                                 "Cliquer \"Acquisition\" ou frapper la barre d'espace pour enregistrer le point courant"));
        break;
    case maFourchette:
        m.etatAcq = eaAttenteSynchro;
        vue.setStatut(2, invitationDepart);
        break;
    case maRadar:
    case maCardiaque:
    case maLongueDuree:
        if (m.MemoEnCours)
            break;
        vue.setStatut(2, invitationDepart);
        if (mode == maCardiaque && m.crochets.ArmeCardiaque)
            m.crochets.ArmeCardiaque();
    }
    if (m.CompteVoiesActives() == 0)
        m.Timer.setInterval(1000);
    if (lien.ZelmoPresent)
        m.Timer.start();
    else
        m.Timer.stop();
    vue.redessine();
}

void TcommandesAcquisition::MajCommandes()
{
    using V = VueMoteur;
    if (m.CompteVoiesActives() == 0) {
        DesactiveCommandes();
        active(V::cmdReco, true);
        return;
    }
    const TmodeAcquisition mode = reglages.ModeAcquisition;
    const bool memoire = m.MemoEnCours;
    const bool points = graphe.NbreAff() > 0;
    const TetatAcq etat = m.etatAcq;
    active(V::cmdRaZ, points && !memoire);
    active(V::cmdAcquisition, !memoire);
    vue.setIndication(V::cmdAcquisition, QStringLiteral("|Enregistre le point courant"));
    active(V::cmdMode, etat != eaAttenteResul && etat != eaCodinc && !AutoEnCours);
    active(V::cmdArret, false);
    vue.montreCommande(V::cmdRepere, AvecRepere(mode));
    for (auto c : {V::cmdDuree, V::cmdPeriode, V::cmdNombre})
        active(c, !memoire);
    vue.setStatut(2, QString());
    // Status of a running acquisition: waiting until its first point arrives.
    const auto statutEtat = [&] {
        const bool aucunPoint = etat == eaAttenteResul && graphe.NbreCourant() == 0;
        vue.setStatut(2, TexteEtat(aucunPoint ? eaAttenteSynchro : etat));
    };
    switch (mode) {
    case maClavier:
        active(V::cmdAcquisition, false);
        vue.montrePanneau(V::pnClavier, true);
        m.reconnaissance.LancerFinReco = false;
        vue.donneFocus(V::pnClavier);
        vue.setStatut(2, invitationClavier);
        break;
    case maPoint:
        if (memoire)
            break;
        active(V::cmdAcquisition, !(graphe.PointAuto() && AutoEnCours));
        active(V::cmdArret, !commandeActive(V::cmdAcquisition));
        vue.setStatut(2, invitationPoint);
        break;
    case maFourchette: {
        if (memoire)
            break;
        active(V::cmdRaZ, etat == eaTerminee);
        const bool arret = etat == eaAttenteResul || etat == eaCodinc;
        active(V::cmdArret, arret);
        vue.montreCommande(V::cmdArretFotrak, arret);
        active(V::cmdAcquisition, !commandeActive(V::cmdRaZ));
        vue.setStatut(2, invitationDepart);
        break;
    }
    case maCardiaque:
        active(V::cmdAcquisition, etat == eaAttenteSynchro || etat > eaMajResul);
        active(V::cmdArret, etat == eaAttenteResul);
        active(V::cmdRepere, etat == eaAttenteResul);
        break;
    case maLongueDuree:
        active(V::cmdRaZ, (graphe.monocoup() || m.PageConservee) && etat == eaTerminee);
        active(V::cmdAcquisition, etat == eaAttenteSynchro);
        vue.setIndication(V::cmdAcquisition, QStringLiteral("|Lance l'acquisition"));
        active(V::cmdRepere, etat == eaAttenteResul);
        active(V::cmdArret, etat == eaAttenteResul);
        statutEtat();
        if (etat == eaAttenteSynchro || commandeActive(V::cmdRaZ))
            vue.setStatut(2, invitationDepart);
        break;
    case maTemps:
    case maRadar:
        if (memoire)
            break;
        // A kept page waits for "RàZ" whatever the repetition, so that nothing replaces it unasked.
        active(V::cmdRaZ, (graphe.monocoup() || m.PageConservee) && etat == eaTerminee);
        active(V::cmdAcquisition, reglages.ModeSynchro == msUtilisateur && etat == eaAttenteSynchro);
        vue.setIndication(V::cmdAcquisition, QStringLiteral("|Lance l'acquisition"));
        active(V::cmdArret, etat == eaAttenteResul);
        active(V::cmdRepere, etat == eaAttenteResul && reglages.PeriodeEch > 0.011);
        statutEtat();
        if ((etat == eaAttenteSynchro && reglages.ModeSynchro == msUtilisateur) || commandeActive(V::cmdRaZ))
            vue.setStatut(2, invitationDepart);
        break;
    }
    const bool defaire = EstModeSaisie(mode) && !memoire;
    vue.montreCommande(V::cmdDefaire, defaire);
    active(V::cmdDefaire, defaire && points);
    const bool donnees = graphe.NbreAff() > 3;
    for (auto c : {V::cmdEnregistrerDonnees, V::cmdCopier, V::cmdTabulor, V::cmdImprimer, V::cmdCopierGr})
        active(c, donnees);
    if (lien.ZelmoPresent && !m.controleur.dansTick())
        m.Timer.start();
}
