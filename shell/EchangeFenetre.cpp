#include "shell/EchangeFenetre.h"

#include "export/ConstanteDlg.h"
#include "graph/Graphe.h"
#include "platform/FichierIni.h"
#include "platform/NomFichierP2.h"
#include "shell/Aide.h"
#include "shell/VarnelMainForm.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

TEchangeFenetre::TEchangeFenetre(TVarnelMainForm &fenetre) : QObject(&fenetre), m_fenetre(fenetre)
{
    setObjectName(QStringLiteral("EchangeFenetre"));
    TMoteurAcquisition &m = fenetre.moteur();
    m_echange = std::make_unique<TEchangeTabulor>(
        TcontexteEchange{fenetre.graphe(), fenetre.reglages().ModeAcquisition, m.programmation.CoeffInterp,
                         infoPage, fenetre.dialogues()},
        *this);
    m_echange->ServeurDDE.ecoute(); // another copy may serve it: this one then only sends

    // The page information of the configuration read at start.
    const QString config = TrouveFichierP2(fenetre.FichierConfig);
    if (!config.isEmpty())
        infoPage.LitSection(TFichierIni(config));
    fenetre.ecritConstante = [this](TFichierIni &f) { infoPage.EcritSection(f); };
    m_constanteDlg = new TConstanteDlg(infoPage, &fenetre);
    DonneMotCleAide(m_constanteDlg, QStringLiteral("Renseignements"));
    m_constanteDlg->setAide([dialogue = m_constanteDlg] { MontreAide(dialogue); });

    ouvreFichier = [](const QString &fichier) { return QDesktopServices::openUrl(QUrl::fromLocalFile(fichier)); };
    m.crochets.AjouteDonnees = [this](int debut, int fin) { m_echange->AjouteDonnees(debut, fin); };
    m_echange->apresExport = [&m] {
        if (m.crochets.PageExportee)
            m.crochets.PageExportee();
    };
    connect(fenetre.TabulorBtn, &QAction::triggered, this, &TEchangeFenetre::RegSaveBtnClick);
}

// The window's members are gone when its children are deleted: nothing to undo there.
TEchangeFenetre::~TEchangeFenetre() = default;

void TEchangeFenetre::RegSaveBtnClick()
{
    TMoteurAcquisition &m = m_fenetre.moteur();
    const int &nbreAff = m_fenetre.graphe().NbreAff;
    const TreglagesAcquisition &r = m_fenetre.reglages();
    const bool temporelle = r.ModeAcquisition == maTemps || r.ModeAcquisition == maLongueDuree;
    const bool longue = temporelle && r.DureeAcq > 600 && m.etatAcq == eaAttenteResul;
    if (!longue) {
        m_fenetre.SuspendAcquisition();
        if (m_constanteDlg->exec() == QDialog::Accepted) {
            m_echange->EnvoieDonnees(true, {});
            m.controleur.Reactiver = true; // live readings resume when the window is active again
        } else {
            m_fenetre.ReprendAcquisition();
        }
        return;
    }
    // Points keep arriving while the dialog or the transfer waits: what goes is what is
    // displayed when the text is built, and the next press starts after it.
    if (m.controleur.ajoutePermis) {
        const int envoyes = nbreAff;
        m_echange->AjouteDonnees(m.controleur.oldNbreAff, envoyes - 1);
        m.controleur.oldNbreAff = envoyes;
        return;
    }
    m.controleur.ajoutePermis = m_constanteDlg->exec() == QDialog::Accepted;
    const int envoyes = nbreAff;
    if (m.controleur.ajoutePermis)
        m_echange->EnvoieDonnees(true, {});
    m.controleur.oldNbreAff = envoyes;
}

void TEchangeFenetre::setStatut(const QString &texte)
{
    m_fenetre.setStatut(2, texte);
}

void TEchangeFenetre::setCurseurOccupe(bool occupe)
{
    if (occupe)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TEchangeFenetre::metPressePapiers(const QString &texte)
{
    QGuiApplication::clipboard()->setText(texte);
}

bool TEchangeFenetre::ouvreDansTableur(const QString &fichier)
{
    return ouvreFichier && ouvreFichier(fichier);
}

void TEchangeFenetre::donneFocus()
{
    if (m_fenetre.isMinimized())
        m_fenetre.showNormal();
    m_fenetre.raise();
    m_fenetre.activateWindow();
}

QString TEchangeFenetre::fichierConfig() const
{
    return m_fenetre.FichierConfig;
}

void TEchangeFenetre::litConfig(const QString &fichier)
{
    if (m_fenetre.LitConfig)
        m_fenetre.LitConfig(fichier, true);
}

bool TEchangeFenetre::ecritConfig(const QString &fichier)
{
    return m_fenetre.EcritConfig && m_fenetre.EcritConfig(fichier, true);
}
