// The window's side of the configuration files: its state handed to the reader and writer,
// the file dialogs and the load asked by another program.
#include "shell/VarnelMainForm.h"

#include "channels/VoieCalculee.h"
#include "graph/Graphe.h"
#include "platform/Dossiers.h"
#include "shell/ConfigDialogue.h"
#include "shell/ConfigP2.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>

void TVarnelMainForm::installeConfig()
{
    auto cible = [this] {
        TMoteurAcquisition &m = *m_moteur;
        TcibleConfig c{m_reglages, *m_graphe, m.commandes.monocoupTemporaire, m.reconnaissance.ConfigChargeGlb,
                       m_reglages.FreqMin,    m_reglages.FreqMax,   prefs.CapteurVolt,    FichierConfig};
        c.montreVerification = [this] {
            if (montreVerificationConfig) {
                montreVerificationConfig();
                return;
            }
            TConfigDialog dialogue(this);
            dialogue.remplit(*m_graphe);
            dialogue.exec();
        };
        c.ecritVoieCalc = [this](TFichierIni &f) { m_voieCalculee->store(QStringLiteral("VoieCalc"), f); };
        c.litVoieCalc = [this](const TFichierIni &f) { m_voieCalculee->load(QStringLiteral("VoieCalc"), f); };
        c.ecritConstante = [this](TFichierIni &f) {
            if (ecritConstante)
                ecritConstante(f);
        };
        c.apresLecture = [this] {
            EffaceDonnees();
            AjusteDeltat();
            MajBaseTemps();
        };
        return c;
    };
    if (!LitConfig)
        LitConfig = [cible](const QString &fichier, bool avecVoies) {
            TcibleConfig c = cible();
            ::LitConfig(fichier, avecVoies, c);
        };
    if (!EcritConfig)
        EcritConfig = [cible](const QString &fichier, bool avecVoies) {
            TcibleConfig c = cible();
            return ::EcritConfig(fichier, avecVoies, c);
        };
    if (!choisitFichierP2)
        choisitFichierP2 = [this](bool enregistrer) {
            QFileDialog dialogue(this);
            dialogue.setDirectory(configPath);
            dialogue.setNameFilter(QStringLiteral("Configuration (*.P2 *.p2)"));
            dialogue.setDefaultSuffix(QStringLiteral("P2"));
            dialogue.setAcceptMode(enregistrer ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dialogue.setFileMode(enregistrer ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
            if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
                return QString();
            return dialogue.selectedFiles().constFirst();
        };
    connect(OuvrirConfigItem, &QAction::triggered, this, &TVarnelMainForm::OpenConfigItemClick);
    connect(EnregistrerConfigItem, &QAction::triggered, this, &TVarnelMainForm::SaveConfigClick);
    OuvrirConfigItem->setToolTip(QStringLiteral("Ouvrir"));
    OuvrirConfigItem->setStatusTip(QStringLiteral("Ouvrir une configuration"));
    EnregistrerConfigItem->setToolTip(QStringLiteral("Sauver"));
    EnregistrerConfigItem->setStatusTip(QStringLiteral("Sauver une configuration"));
    OuvrirConfigItem->setEnabled(true);
    EnregistrerConfigItem->setEnabled(true);
}

void TVarnelMainForm::OpenConfigItemClick()
{
    TMoteurAcquisition &m = *m_moteur;
    SuspendAcquisition();
    const QString nom = choisitFichierP2(false);
    if (!nom.isEmpty())
        LitConfig(nom, true);
    ReprendAcquisition();
    if (m.reconnaissance.ConfigChargeGlb) {
        m.reconnaissance.LancerFinReco = false;
        m.reconnaissance.erreurSiFront = false;
        m.reconnaissance.LanceReconnaissance();
    } else {
        AfficheReglage();
    }
}

void TVarnelMainForm::SaveConfigClick()
{
    SuspendAcquisition();
    const QString nom = choisitFichierP2(true);
    if (!nom.isEmpty())
        EcritConfig(nom, true);
    ReprendAcquisition();
}

void TVarnelMainForm::ChargeConfigPressePapiers()
{
    QString nom = QGuiApplication::clipboard()->text().trimmed();
    if (nom.isEmpty())
        return;
    if (!nom.contains(u'/') && !nom.contains(u'\\'))
        nom.prepend(DossierDocuments());
    LitConfig(nom, true);
}
