// The window's side of the special sensors: their modules added to the engine, the optical
// fork's panel, and the settings dialogs a click on a channel's panel opens (VoieAnaClick).
#include "shell/VarnelMainForm.h"

#include "channels/FotrakDlg.h"
#include "channels/FrequenceDlg.h"
#include "channels/RadarDlg.h"
#include "channels/SortieBinDlg.h"
#include "graph/Graphe.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSpinBox>

void TVarnelMainForm::installeCapteursSpeciaux()
{
    m_capteurs = std::make_unique<TcapteursSpeciaux>(InstalleCapteursSpeciaux(*m_moteur, m_reglagesCapteurs));

    // The fork's panel: its automatic stop after a number of seconds.
    auto *rang = static_cast<QHBoxLayout *>(FotrakGB->layout());
    ArretAutoCB = new QCheckBox(QStringLiteral("Arrêt auto.  après"), FotrakGB);
    ArretAutoCB->setObjectName(QStringLiteral("ArretAutoCB"));
    ArretAutoCB->setChecked(m_reglagesCapteurs.FotrakArretAuto);
    SecondesFotrakSE = new QSpinBox(FotrakGB);
    SecondesFotrakSE->setObjectName(QStringLiteral("SecondesFotrakSE"));
    SecondesFotrakSE->setRange(1, 60);
    SecondesFotrakSE->setSuffix(QStringLiteral(" s"));
    SecondesFotrakSE->setValue(m_reglagesCapteurs.FotrakNombre);
    SecondesFotrakSE->setFocusPolicy(Qt::ClickFocus); // the space bar stays the fork's
    rang->insertWidget(0, ArretAutoCB);
    rang->insertWidget(1, SecondesFotrakSE);
    ArretFotrakBtn->setFocusPolicy(Qt::NoFocus);
    ArretFotrakBtn->hide();
    DecompteFotrakLabel->hide();
    connect(ArretAutoCB, &QCheckBox::toggled, this, [this](bool coche) { m_reglagesCapteurs.FotrakArretAuto = coche; });
    connect(SecondesFotrakSE, &QSpinBox::valueChanged, this, [this](int n) { m_reglagesCapteurs.FotrakNombre = n; });
    connect(ArretFotrakBtn, &QPushButton::clicked, this, &TVarnelMainForm::StopBtnClick);

    installePanneauOxymetre();
    m_graphe->EtatSortieBinaire = [this](double t) { return m_capteurs->stimulation.sortie.EtatSortie(t); };

    dialoguesCapteurs.Fotrak = [this] {
        if (!m_fotrakCfg)
            m_fotrakCfg = new TFotrakCfg(m_moteur->lien, m_reglagesCapteurs, m_dialogues, this);
        m_fotrakCfg->exec();
    };
    dialoguesCapteurs.Radar = [this] {
        if (!m_radarCfg)
            m_radarCfg = new TRadarCfg(m_reglagesCapteurs, this);
        return m_radarCfg->exec() == QDialog::Accepted;
    };
    dialoguesCapteurs.Frequence = [this](int voie) {
        if (!m_frequenceDlg)
            m_frequenceDlg = new TZelmoFrequenceDlg(m_moteur->lien, *m_graphe, m_reglages, m_reglagesCapteurs,
                                                    m_dialogues, this);
        TZelmoFrequenceDlg &dlg = *m_frequenceDlg;
        dlg.voieCourante = voie;
        dlg.FreqMin = m_reglages.FreqMin;
        dlg.FreqMax = m_reglages.FreqMax;
        if (dlg.exec() == QDialog::Accepted) {
            m_reglages.FreqMin = dlg.FreqMin;
            m_reglages.FreqMax = dlg.FreqMax;
        }
        return dlg.modif;
    };
    dialoguesCapteurs.Stimulation = [this](int) {
        if (!m_sortieBinDlg)
            m_sortieBinDlg = new TSortieBinDlg(m_capteurs->stimulation.sortie, m_reglages, this);
        m_sortieBinDlg->exec();
    };
}

// Channel 0 measures what the radar dialog chose: a distance or a time of flight.
void TVarnelMainForm::RegleVoieRadar()
{
    Tcourbe &radar = m_graphe->voie(0);
    if (m_reglagesCapteurs.RadarDistance) {
        radar.setNomUnite(QStringLiteral("m"));
        radar.nom = QStringLiteral("x");
        radar.setMinMax(0, 3);
    } else {
        radar.setNomUnite(QStringLiteral("s"));
        radar.nom = QStringLiteral("Δt");
        radar.setMinMax(0, 0.00875);
    }
    radar.CalculMinMax(m_reglages.MilliPermis);
}

// "Etalonnage de l'oxymètre en cours": shown from the plugging in of the oxygen meter until its
// four readings in air are taken.
void TVarnelMainForm::installePanneauOxymetre()
{
    auto *colonne = new QVBoxLayout;
    auto *titre = new QLabel(QStringLiteral("Etalonnage de l'oxymètre en cours : patientez"), PanelOxymetre);
    titre->setStyleSheet(QStringLiteral("font-weight: bold; color: red"));
    colonne->addWidget(titre);
    for (const char *ligne : {"La sonde doit se trouver dans l'air à", "un centimètre au dessus de l'eau ",
                              "avec une température uniforme"})
        colonne->addWidget(new QLabel(QString::fromUtf8(ligne), PanelOxymetre));
    CompteO2Label = new QLabel(PanelOxymetre);
    CompteO2Label->setObjectName(QStringLiteral("CompteO2Label"));
    ProgressO2 = new QProgressBar(PanelOxymetre);
    ProgressO2->setObjectName(QStringLiteral("ProgressO2"));
    ProgressO2->setRange(0, TetalonnageO2::ProgressionMax);
    ProgressO2->setTextVisible(false);
    auto *bas = new QHBoxLayout;
    bas->addWidget(ProgressO2);
    bas->addWidget(CompteO2Label);
    colonne->addLayout(bas);
    static_cast<QHBoxLayout *>(PanelOxymetre->layout())->addLayout(colonne);
    PanelOxymetre->hide();
    TetalonnageO2 &o2 = m_capteurs->oxymetre;
    o2.affiche = [this, &o2](bool debut) {
        if (debut)
            m_graphe->voie(o2.voie).AffPositif = true;
        CompteO2Label->setText(o2.texteCompte);
        ProgressO2->setValue(o2.progression);
    };
}
