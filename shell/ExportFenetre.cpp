#include "shell/ExportFenetre.h"

#include "export/TexteExport.h"
#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "model/Capsule.h"
#include "model/Dialogues.h"
#include "platform/Dossiers.h"
#include "shell/VarnelMainForm.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

QString DialogueEnregistrement(QWidget *parent, const QString &dossier)
{
    QFileDialog dialogue(parent);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setDirectory(dossier);
    dialogue.setNameFilter(QStringLiteral("Format tableur (*.txt)"));
    dialogue.setDefaultSuffix(QStringLiteral("txt"));
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    return dialogue.selectedFiles().constFirst();
}

// Live activity paused for the time of an export, whatever way the export ends.
class Suspension
{
public:
    explicit Suspension(TVarnelMainForm &f) : m_f(f) { m_f.SuspendAcquisition(); }
    ~Suspension() { m_f.ReprendAcquisition(); }
    Suspension(const Suspension &) = delete;
    Suspension &operator=(const Suspension &) = delete;

private:
    TVarnelMainForm &m_f;
};

class CurseurOccupe
{
public:
    CurseurOccupe() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurOccupe() { QGuiApplication::restoreOverrideCursor(); }
    CurseurOccupe(const CurseurOccupe &) = delete;
    CurseurOccupe &operator=(const CurseurOccupe &) = delete;
};

} // namespace

QString AvecExtensionTxt(const QString &nomFichier)
{
    if (nomFichier.isEmpty() || !QFileInfo(nomFichier).suffix().isEmpty())
        return nomFichier;
    return nomFichier + QStringLiteral(".txt");
}

TExportFenetre::TExportFenetre(TVarnelMainForm &fenetre) : QObject(&fenetre), m_fenetre(fenetre)
{
    setObjectName(QStringLiteral("ExportFenetre"));
    choisitFichier = [this](const QString &dossier) { return DialogueEnregistrement(&m_fenetre, dossier); };
    connect(fenetre.CopierBtn, &QAction::triggered, this, &TExportFenetre::ClipSaveBtnClick);
    connect(fenetre.EnregistrerDonneesItem, &QAction::triggered, this, &TExportFenetre::FileSaveBtnClick);
}

void TExportFenetre::ClipSaveBtnClick()
{
    Suspension suspension(m_fenetre);
    EnvoieDonnees({});
}

void TExportFenetre::FileSaveBtnClick()
{
    Suspension suspension(m_fenetre);
    const QString nom = AvecExtensionTxt(choisitFichier(DossierDocuments()));
    if (!nom.isEmpty())
        EnvoieDonnees(nom);
}

void TExportFenetre::EnvoieDonnees(const QString &nomFichier)
{
    if (!Graphe || Graphe->NbreCourbe == 0)
        return;
    CurseurOccupe occupe;
    if (ModeAcquisition == 1)
        m_fenetre.setStatut(2, QStringLiteral("Mise en forme des données"));
    NormaliseNoms(*Graphe, TableCapsules());
    const QString texte = TexteExport(*Graphe, ModeAcquisition, m_fenetre.moteur().CoeffInterp);
    if (nomFichier.isEmpty()) {
        QGuiApplication::clipboard()->setText(texte);
        return;
    }
    QString erreur;
    if (!EcritTexteExport(nomFichier, texte, erreur))
        AfficheErreur(QStringLiteral("Impossible d'enregistrer %1 : %2").arg(QDir::toNativeSeparators(nomFichier), erreur));
}
