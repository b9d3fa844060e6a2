// The acquisition controller's operations as the window uses them: commands, waiting state,
// pause and resume, points recorded by hand, the space bar.
#include "shell/VarnelMainForm.h"

#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "model/Duree.h"
#include "model/Numerique.h"
#include "shell/Grille.h"
#include "shell/Oscillo.h"
#include "shell/Spin.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString invitationDepart =
    QStringLiteral(" Cliquer \"Acquisition\" ou frapper la barre pour démarrer l'enregistrement");
const QString invitationClavier =
    QStringLiteral("Taper la valeur en haut à droite puis valider pour enregistrer le point courant");
const QString invitationPoint =
    QStringLiteral("Cliquer \"Acquisition\" ou frapper la barre pour enregistrer le point courant|Enregistre le point courant");

QString TexteEtat(TetatAcq etat)
{
    switch (etat) {
    case eaAttenteSynchro: return QStringLiteral("Attente de synchronisation");
    case eaAttenteResul: return QStringLiteral("Enregistrement en cours");
    case eaMajResul: return QStringLiteral("Attente lecture");
    case eaTerminee: return QStringLiteral("Acquisition terminée");
    case eaCodinc: return QStringLiteral("Lecture des données de la fourchette optique");
    case eaStop: return {};
    }
    return {};
}
} // namespace

void TVarnelMainForm::ProgrammeAcquisition()
{
    TMoteurAcquisition &m = *m_moteur;
    const int n = m.CompteVoiesActives();
    m.NbreVoie = n;
    if (n == 0)
        return;
    m_graphe->NbreInter = std::min(m_graphe->NbreInter, 60000 / n);
    DureeAcq = m_graphe->NbreInter * PeriodeEch;
    DureeEdit->setText(FormatTemps(DureeAcq));
    NbreEdit->setText(QString::number(m_graphe->NbreInter));
}

void TVarnelMainForm::PrepareAcquisition()
{
    TMoteurAcquisition &m = *m_moteur;
    Tgraphe &g = *m_graphe;
    const int mode = ModeAcquisition;
    if ((mode == 1 || mode == 4 || mode == 5 || mode == 6) && ModeSynchro == 3)
        m.etatAcq = eaAttenteSynchro;
    MajCommandes();
    g.ListeRepere.clear();
    DureeLabel->hide();
    const bool repere = mode == 1 || mode == 5 || mode == 6;
    RepereBtn->setVisible(repere);
    RepereBtn->setEnabled(repere && PeriodeEch > 0.011);
    switch (mode) {
    case 0:
        setStatut(2, invitationClavier);
        ClavierEdit->clear();
        ClavierEdit->setFocus();
        break;
    case 1:
        if (ModeSynchro == 3) {
            if (!m.MemoEnCours)
                setStatut(2, invitationDepart);
        } else {
            m.PosteLanceAcq();
        }
        break;
    case 2:
        if (!m.MemoEnCours) {
            if (!g.PointAuto)
                setStatut(2, invitationPoint);
            else if (AutoEnCours)
                setStatut(2, QStringLiteral("Décocher \"Automatique\" pour arrêter l'acquisition"));
            else
                setStatut(2, QStringLiteral(
                                 "Cliquer \"Acquisition\" ou frapper la barre d'espace pour enregistrer le point courant"));
        }
        break;
    case 3:
        m.etatAcq = eaAttenteSynchro;
        setStatut(2, invitationDepart);
        break;
    default:
        if (!m.MemoEnCours)
            setStatut(2, invitationDepart);
    }
    if (m.NbreVoie == 0)
        m.Timer.setInterval(1000);
    if (m.lien.ZelmoPresent)
        m.Timer.start();
    else
        m.Timer.stop();
    redessine();
}

void TVarnelMainForm::MajCommandes()
{
    TMoteurAcquisition &m = *m_moteur;
    Tgraphe &g = *m_graphe;
    if (m.CompteVoiesActives() == 0) {
        m.DesactiveCommandes();
        activeCommande(cmdReco, true);
        return;
    }
    const int mode = ModeAcquisition;
    const bool memoire = m.MemoEnCours;
    const bool points = g.nombreAff() > 0;
    const TetatAcq etat = m.etatAcq;
    RaZBtn->setEnabled(points && !memoire);
    AcquisitionBtn->setEnabled(!memoire);
    setIndication(cmdAcquisition, QStringLiteral("|Enregistre le point courant"));
    ModeBtn->setEnabled(etat != eaAttenteResul && etat != eaCodinc && !AutoEnCours);
    ArretBtn->setEnabled(false);
    RepereBtn->setVisible(mode == 1 || mode == 5 || mode == 6);
    for (auto c : {cmdDuree, cmdPeriode, cmdNombre})
        activeCommande(c, !memoire);
    setStatut(2, QString());
    const auto invitationSiAttente = [&] {
        if ((etat == eaAttenteSynchro && (mode == 6 || ModeSynchro == 3)) || RaZBtn->isEnabled())
            setStatut(2, invitationDepart);
    };
    switch (mode) {
    case 0:
        AcquisitionBtn->setEnabled(false);
        PanelClavier->show();
        m.LancerFinReco = false;
        ClavierEdit->setFocus();
        setStatut(2, invitationClavier);
        break;
    case 2:
        if (!memoire) {
            AcquisitionBtn->setEnabled(!(g.PointAuto && AutoEnCours));
            ArretBtn->setEnabled(!AcquisitionBtn->isEnabled());
            setStatut(2, invitationPoint);
        }
        break;
    case 3:
        if (!memoire) {
            RaZBtn->setEnabled(etat == eaTerminee);
            const bool enCours = etat == eaAttenteResul || etat == eaCodinc;
            ArretBtn->setEnabled(enCours);
            ArretFotrakBtn->setVisible(enCours);
            AcquisitionBtn->setEnabled(!RaZBtn->isEnabled());
            setStatut(2, invitationDepart);
        }
        break;
    case 5:
        AcquisitionBtn->setEnabled(etat == eaAttenteSynchro || etat > eaMajResul);
        ArretBtn->setEnabled(etat == eaAttenteResul);
        RepereBtn->setEnabled(etat == eaAttenteResul);
        break;
    case 6:
        RaZBtn->setEnabled(g.monocoup && etat == eaTerminee);
        AcquisitionBtn->setEnabled(etat == eaAttenteSynchro);
        setIndication(cmdAcquisition, QStringLiteral("|Lance l'acquisition"));
        RepereBtn->setEnabled(etat == eaAttenteResul);
        ArretBtn->setEnabled(etat == eaAttenteResul);
        setStatut(2, TexteEtat(g.NbreCourant == 0 && etat == eaAttenteResul ? eaAttenteSynchro : etat));
        invitationSiAttente();
        break;
    case 1:
    case 4:
        if (!memoire) {
            RaZBtn->setEnabled(g.monocoup && etat == eaTerminee);
            AcquisitionBtn->setEnabled(ModeSynchro == 3 && etat == eaAttenteSynchro);
            setIndication(cmdAcquisition, QStringLiteral("|Lance l'acquisition"));
            ArretBtn->setEnabled(etat == eaAttenteResul);
            RepereBtn->setEnabled(etat == eaAttenteResul && PeriodeEch > 0.011);
            setStatut(2, TexteEtat(g.NbreCourant == 0 && etat == eaAttenteResul ? eaAttenteSynchro : etat));
            invitationSiAttente();
        }
        break;
    default:
        break;
    }
    const bool defaire = (mode == 0 || mode == 2) && !memoire;
    DefaireBtn->setVisible(defaire);
    DefaireBtn->setEnabled(defaire && points);
    const bool donnees = g.nombreAff() > 3;
    for (QAction *a : {EnregistrerDonneesItem, CopierBtn, TabulorBtn, ImprimerBtn, CopierGrBtn})
        a->setEnabled(donnees);
    if (m.lien.ZelmoPresent)
        m.Timer.start();
    else
        m.Timer.stop();
}

void TVarnelMainForm::SuspendAcquisition()
{
    TMoteurAcquisition &m = *m_moteur;
    SauveTimerEnab = m.Timer.isActive();
    m.Timer.stop();
    for (auto c : {cmdDuree, cmdPeriode, cmdNombre})
        activeCommande(c, false);
    if (ModeAcquisition == 1 && (m.etatAcq == eaAttenteResul || m.etatAcq == eaMajResul)) {
        m.etatAcq = eaTerminee;
        if (!m.MemoEnCours)
            m.lien.ecritZelmo("ZAPR1", false);
    }
}

void TVarnelMainForm::ReprendAcquisition()
{
    TMoteurAcquisition &m = *m_moteur;
    if (SauveTimerEnab)
        m.Timer.start();
    else
        m.Timer.stop();
    const int mode = ModeAcquisition;
    const bool balayage = mode == 1 || mode == 4 || mode == 5 || mode == 6;
    for (auto c : {cmdDuree, cmdPeriode, cmdNombre})
        activeCommande(c, balayage);
}

void TVarnelMainForm::EffaceDonnees()
{
    m_graphe->NbreAff = 0;
    for (QAction *a : {EnregistrerDonneesItem, CopierBtn, ImprimerBtn, CopierGrBtn, DefaireBtn, TabulorBtn})
        a->setEnabled(false);
    PremiereAcquisition = true;
    modeleGrille->rafraichit();
}

void TVarnelMainForm::EnregistrePoint()
{
    Tgraphe &g = *m_graphe;
    if (g.NbreAff >= TailleVecteur - 1)
        return; // the series are full
    for (int v = 0; v < 4; ++v)
        if (g.voie(v).active && g.voie(v).ValeurCourante == valeurAbsente) {
            setTexteVoltmetre(v, QStringLiteral("Erreur d'acquisition sur une voie"));
            return;
        }
    TraceReticules();
    const int k = g.nombreAff();
    Oscillo->traceSurImage([&] {
        for (int v : {0, 1, 2, 3, int(voieCalculee)}) {
            Tcourbe &c = g.voie(v);
            if (!c.active)
                continue;
            c.vecteurAff[k] = c.vecteurCourant[k] = c.ValeurCourante;
            c.valeurAff = c.ValeurCourante;
            if (v != g.voieAbscisse)
                g.TracePoint(v);
        }
    });
    Tcourbe &x = g.voie(voieX);
    x.vecteurAff[k] = x.vecteurCourant[k] = x.ValeurCourante;
    g.NbreAff = k + 1;
    g.NbreCourant = g.NbreAff;
    AfficheMesures();
    if (g.NbreAff > 2)
        TabulorBtn->setEnabled(true);
}

void TVarnelMainForm::EnregistreBtnClick()
{
    TMoteurAcquisition &m = *m_moteur;
    switch (ModeAcquisition) {
    case 0:
        EnregistrePoint();
        MajCommandes();
        ClavierEdit->setFocus();
        break;
    case 2:
        if (m_graphe->PointAuto)
            AutoEnCours = true;
        else
            EnregistrePoint();
        MajCommandes();
        break;
    case 1:
    case 4:
    case 6:
        m.PosteLanceAcq();
        break;
    default:
        break;
    }
}

void TVarnelMainForm::StopBtnClick()
{
    TMoteurAcquisition &m = *m_moteur;
    Tgraphe &g = *m_graphe;
    if (ModeAcquisition == 2 && g.PointAuto) {
        AutoEnCours = false;
        MajCommandes();
        return;
    }
    monocoupTemporaire = !g.monocoup;
    g.monocoup = true;
    m.LancerFinReco = false;
    if (!(ModeAcquisition == 1 && DureeAcq <= 0.1 && ModeSynchro == 3 && PremiereAcquisition)) {
        SuspendAcquisition();
        m.etatAcq = eaTerminee;
        MajCommandes();
    }
    RaZBtn->setEnabled(true);
}

void TVarnelMainForm::ResetBtnClick(bool parUtilisateur)
{
    if (parUtilisateur && ModeAcquisition != 1 && !confirme(QStringLiteral("Suppression de l'acquisition courante")))
        return;
    if (monocoupTemporaire) {
        monocoupTemporaire = false;
        m_graphe->monocoup = false;
    }
    if (parUtilisateur)
        EffaceDonnees();
    redessine();
    PrepareAcquisition();
}

void TVarnelMainForm::UndoBtnClick()
{
    Tgraphe &g = *m_graphe;
    if (g.nombreAff() == 0)
        return;
    g.NbreAff = g.nombreAff() - 1;
    g.NbreCourant = g.NbreAff;
    redessine();
    modeleGrille->rafraichit();
    MajCommandes();
}

void TVarnelMainForm::FormKeyPress(QChar touche)
{
    if (touche != u' ')
        return;
    const auto clique = [](QAction *a) {
        if (!a->isEnabled())
            return false;
        a->trigger();
        return true;
    };
    switch (ModeAcquisition) {
    case 1:
        if (RaZBtn->isEnabled())
            clique(RaZBtn);
        else if (ModeSynchro == 3)
            clique(AcquisitionBtn);
        break;
    case 2:
        clique(AcquisitionBtn);
        break;
    case 3:
        clique(AcquisitionBtn) || clique(ArretBtn) || clique(RaZBtn);
        break;
    default:
        break;
    }
}

void TVarnelMainForm::MesuresFraiches()
{
    TMoteurAcquisition &m = *m_moteur;
    Tgraphe &g = *m_graphe;
    if (m.CompteVoiesActives() == 0)
        return;
    TraceReticules();
    for (int v = 0; v < 4; ++v)
        g.voie(v).valeurAff = g.voie(v).ValeurCourante;
    if (VoieSynchro < 4) {
        Tcourbe &s = g.voie(VoieSynchro);
        const bool synchro = s.indexCapsule == 2 || s.indexCapsule == 3;
        if (ModeAcquisition == 5 || (synchro && (ModeAcquisition == 0 || ModeAcquisition == 2 || ModeAcquisition == 6)))
            s.valeurAff = s.ValeurCourante = m.ValeurFrequence;
    }
    g.voie(voieCalculee).valeurAff = g.voie(voieCalculee).ValeurCourante;
    AfficheMesures();
    if (m.lien.ZelmoPresent)
        m.Timer.start();
}

void TVarnelMainForm::TickInterim()
{
    // Live readings by recognition, until the controller's own tick drives the modes.
    TMoteurAcquisition &m = *m_moteur;
    if (!m.lien.ZelmoPresent)
        return;
    if (m.lien.etatAvail == eaReco && m.InstantDebut.msecsTo(QDateTime::currentDateTime()) < 3000)
        return;
    m.erreurSiFront = false;
    m.LanceReconnaissance();
}
