// The window's controls on the acquisition engine's controller, and the engine's live
// drawing requests on the graph surface.
#include "shell/VarnelMainForm.h"

#include "graph/Graphe.h"
#include "model/Duree.h"
#include "shell/Grille.h"
#include "shell/Oscillo.h"

#include <QCheckBox>
#include <QLineEdit>

void TVarnelMainForm::ProgrammeAcquisition() { m_moteur->programmation.ProgrammeAcquisition(); }
void TVarnelMainForm::PrepareAcquisition() { m_moteur->commandes.PrepareAcquisition(); }
void TVarnelMainForm::SuspendAcquisition() { m_moteur->commandes.SuspendAcquisition(); }
void TVarnelMainForm::ReprendAcquisition() { m_moteur->commandes.ReprendAcquisition(); }
void TVarnelMainForm::EffaceDonnees() { m_moteur->commandes.EffaceDonnees(); }
void TVarnelMainForm::MajCommandes() { m_moteur->commandes.MajCommandes(); }
void TVarnelMainForm::ResetBtnClick(bool parUtilisateur) { m_moteur->commandes.ResetBtnClick(parUtilisateur); }
void TVarnelMainForm::EnregistreBtnClick() { m_moteur->commandes.EnregistreBtnClick(); }
void TVarnelMainForm::StopBtnClick() { m_moteur->commandes.StopBtnClick(); }
void TVarnelMainForm::UndoBtnClick() { m_moteur->commandes.UndoBtnClick(); }

void TVarnelMainForm::FormKeyPress(QChar touche)
{
    if (touche == u' ')
        m_moteur->commandes.ToucheEspace();
}

// ---- Live drawing asked by the engine

void TVarnelMainForm::traceReticules()
{
    TraceReticules();
}

void TVarnelMainForm::tracePoint(int voie)
{
    Oscillo->traceSurImage([&] { m_graphe->TracePoint(voie); });
}

void TVarnelMainForm::traceCourbes()
{
    Oscillo->traceSurImage([&] { m_graphe->TraceCourbes(); });
}

void TVarnelMainForm::afficheMesures()
{
    AfficheMesures();
}

void TVarnelMainForm::afficheVoltmetres()
{
    AfficheVoltmetres();
}

void TVarnelMainForm::afficheDureeNombre(double duree, int nombre)
{
    DureeEdit->setText(FormatTemps(duree));
    DureeCardiaqueEdit->setText(FormatTemps(duree));
    NbreEdit->setText(QString::number(nombre));
    // The period the interface will really use (the radar and long-duration fields have
    // their own forms).
    if (m_reglages.ModeAcquisition != maRadar && m_reglages.ModeAcquisition != maLongueDuree)
        DeltatEdit->setText(FormatTemps(m_reglages.PeriodeEch));
}

void TVarnelMainForm::affichePeriode(const QString &texte)
{
    DeltatEdit->setText(texte);
}

void TVarnelMainForm::cocheMonocoup(bool coche)
{
    MonocoupCB->setChecked(coche);
}

void TVarnelMainForm::videGrille(int, int)
{
    // The table reads the curves: rows past the displayed points are empty already.
    modeleGrille->rafraichit();
}
