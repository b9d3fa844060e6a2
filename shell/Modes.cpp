// The mode strip under the graph and the "Mode" command.
#include "shell/VarnelMainForm.h"

#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "shell/ModeAcqDlg.h"

void TVarnelMainForm::AcqTempsBtnClick()
{
    if (ModeAcquisition != 1) {
        ModeAcquisition = 1;
        EffaceDonnees();
    } else if (m_graphe->voieAbscisse == voieTemps) {
        return;
    }
    m_graphe->voieAbscisse = voieTemps;
    AfficheReglage();
}

void TVarnelMainForm::AcqClavierBtnClick()
{
    if (ModeAcquisition != 0) {
        ModeAcquisition = 0;
        EffaceDonnees();
    } else if (m_graphe->voieAbscisse == voieX) {
        return;
    }
    m_graphe->voieAbscisse = voieX;
    AfficheReglage();
}

void TVarnelMainForm::AcqPointBtnClick()
{
    if (ModeAcquisition == 2)
        return;
    ModeAcquisition = 2;
    EffaceDonnees();
    AfficheReglage();
}

void TVarnelMainForm::VoieAnaBtnClick(int voie)
{
    if (ModeAcquisition == 2 && m_graphe->voieAbscisse == voie)
        return;
    ModeAcquisition = 2;
    m_graphe->voieAbscisse = voie;
    AfficheReglage();
}

void TVarnelMainForm::ModeItemClick()
{
    SuspendAcquisition();
    if (m_modeDlg->exec() == QDialog::Accepted && m_modeDlg->modif)
        EffaceDonnees();
    AfficheReglage();
}
