// The window's side of the channel settings: a click on an analogue channel's panel opens the
// settings of its mode or capsule.
#include "shell/VarnelMainForm.h"

#include "channels/PanneauVoies.h"
#include "channels/ZelmoVarnelDlg.h"
#include "graph/Graphe.h"
#include "model/Capsule.h"

#include <QGroupBox>

void TVarnelMainForm::installeReglageVoies()
{
    connect(PanelVoies, &TPanneauVoies::boiteCliquee, this, [this](int voie) {
        if (voie >= 0 && voie < 4)
            VoieAnaClick(voie);
    });
}

TZelmoVarnelDlg &TVarnelMainForm::zelmoVarnelDlg()
{
    if (!m_zelmoVarnelDlg)
        m_zelmoVarnelDlg = new TZelmoVarnelDlg(m_moteur->lien, m_dialogues, this);
    return *m_zelmoVarnelDlg;
}

// The channel dialogs read the line themselves: a recognition still under way is given up, or
// its watchdog would start the live readings again behind them.
void TVarnelMainForm::libereLigne()
{
    TMoteurAcquisition &m = *m_moteur;
    if (m.lien.etatAvail != eaReco)
        return;
    m.reconnaissance.TimerReco.stop();
    m.lien.etatAvail = eaNone;
    m.lien.VideEntree();
}

void TVarnelMainForm::VoieAnaClick(int voie)
{
    TMoteurAcquisition &m = *m_moteur;
    switch (m_reglages.ModeAcquisition) {
    case maFourchette:
        // Not while the fork counts or its records come: its dialog reads the line.
        if (m.etatAcq != eaAttenteSynchro && m.etatAcq != eaTerminee)
            return;
        if (dialoguesCapteurs.Fotrak)
            dialoguesCapteurs.Fotrak();
        AfficheReglage();
        return;
    case maRadar: {
        m.Timer.stop();
        if (dialoguesCapteurs.Radar && dialoguesCapteurs.Radar()) {
            RegleVoieRadar();
            PanelVoies->boite(0)->setTitle(m_graphe->voie(0).GBcaption());
            redessine();
        }
        m.Timer.start();
        return;
    }
    default:
        break;
    }
    if (voie < 0 || voie > 3)
        return;
    Tcourbe &c = m_graphe->voie(voie);
    switch (c.indexCapsule) {
    case RoleCapsule::SynchroAnalogique:
    case RoleCapsule::Synchro: {
        SuspendAcquisition();
        libereLigne();
        if (dialoguesCapteurs.Frequence && dialoguesCapteurs.Frequence(voie))
            EffaceDonnees();
        Treconnaissance &reco = m.reconnaissance;
        // Wanted for as long as a synchro capsule measures one: kept after the last one went
        // back to the trigger, the next recognition would make it a frequency meter again.
        reco.mesureFreqGlb = false;
        for (int i = 0; i < 4; ++i)
            reco.mesureFreqGlb = reco.mesureFreqGlb || (m_graphe->voie(i).active && m_graphe->voie(i).mesureFreq);
        if (c.mesureFreq)
            reco.uniteFreq = c.nomUnite();
        AfficheReglage();
        return;
    }
    case RoleCapsule::Stimulation:
        if (dialoguesCapteurs.Stimulation)
            dialoguesCapteurs.Stimulation(voie);
        if (!m.crochets.SortieBinaireActive || !m.crochets.SortieBinaireActive())
            m.lien.ecritZelmo("ZGENE", true);
        AfficheReglage(); // the start command carries the new pulses
        return;
    default:
        break;
    }
    if (!c.active)
        return;
    SuspendAcquisition();
    libereLigne();
    TZelmoVarnelDlg &dlg = zelmoVarnelDlg();
    dlg.voieCourante = &c;
    dlg.ZeroCapsule = prefs.ZeroCapsule;
    dlg.CapteurVolt = prefs.CapteurVolt;
    dlg.PleineEchelleO2 = m_capteurs->oxymetre.PleineEchelleO2;
    dlg.exec();
    if (dlg.modif)
        EffaceDonnees();
    AfficheReglage();
}
