// Start, first activation and close of the main window; preferences; the hint line.
#include "shell/VarnelMainForm.h"

#include "channels/PanneauVoies.h"
#include "graph/Graphe.h"
#include "model/Dialogues.h"
#include "model/Unite.h"
#include "platform/Dossiers.h"
#include "platform/NomFichierP2.h"
#include "platform/Preferences.h"
#include "link/Balayage.h"
#include "shell/ClavierGrec.h"
#include "shell/DateInterface.h"
#include "shell/Grille.h"
#include "shell/Oscillo.h"
#include "shell/PlacementFenetre.h"
#include "shell/Spin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>

namespace {

// Keys the whole window answers, whatever control has the focus: the space bar, Delete in
// point-by-point mode, and the Greek letters in text fields.
class ClavierFenetre : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees key presses for every widget. It acts only for
    // widgets whose top-level window is a TVarnelMainForm, and returning true consumes the key.
    bool eventFilter(QObject *cible, QEvent *evenement) override
    {
        if (evenement->type() != QEvent::KeyPress)
            return false;
        auto *w = qobject_cast<QWidget *>(cible);
        auto *fenetre = w ? qobject_cast<TVarnelMainForm *>(w->window()) : nullptr;
        if (!fenetre)
            return false;
        auto *touche = static_cast<QKeyEvent *>(evenement);
        // Line edits are left out so that space and Delete keep their text meaning there.
        const bool champTexte = qobject_cast<QLineEdit *>(cible) != nullptr;
        // Only an unmodified space is taken; Shift+space goes through untouched.
        if (touche->key() == Qt::Key_Space && touche->modifiers() == Qt::NoModifier && !champTexte) {
            fenetre->FormKeyPress(u' ');
            return true;
        }
        // Delete or Cancel works only in point-by-point mode, and does what the undo button does.
        if ((touche->key() == Qt::Key_Delete || touche->key() == Qt::Key_Cancel) && !champTexte
            && fenetre->reglages().ModeAcquisition == maPoint) {
            fenetre->UndoBtnClick();
            return true;
        }
        return false;
    }
};

} // namespace

// The static flag installs both filters once, however many windows call this. Without an
// application object it returns before setting the flag, so a later call can still install them.
// Qt runs the filter installed last first, so ClavierFenetre sees each key before TClavierGrec.
void InstalleClavierApplication()
{
    static bool installe = false;
    if (installe || !qApp)
        return;
    installe = true;
    qApp->installEventFilter(new TClavierGrec(qApp));
    qApp->installEventFilter(new ClavierFenetre(qApp));
}

void TVarnelMainForm::ConnecteValidation(QLineEdit *champ, const std::function<void()> &valide)
{
    // Enter always applies the field. Leaving it applies it only when it was typed into: the
    // focus moving on by itself (to "Vérifier puis cliquer ici" when the line goes) must not
    // re-apply the sweep, which would clear the page.
    connect(champ, &QLineEdit::returnPressed, this, [champ] { champ->setModified(true); });
    connect(champ, &QLineEdit::editingFinished, this, [champ, valide] {
        if (!champ->isModified())
            return;
        // Cleared before valide runs, so a second editingFinished for the same entry, such as a
        // focus loss right after Return, does nothing.
        champ->setModified(false);
        valide();
    });
}

// Gives the engine its display hook, then wires the controls. Several controls share one slot:
// ModeBtn and ParametresBtn both open the mode settings, and QuitterBtn and AbandonBtn both close
// the window through closeEvent.
void TVarnelMainForm::connecteMoteur()
{
    TMoteurAcquisition &m = *m_moteur;
    m.crochets.AfficheReglage = [this] { AfficheReglage(); };

    connect(AcquisitionBtn, &QAction::triggered, this, &TVarnelMainForm::EnregistreBtnClick);
    connect(ArretBtn, &QAction::triggered, this, &TVarnelMainForm::StopBtnClick);
    connect(RaZBtn, &QAction::triggered, this, [this] { ResetBtnClick(true); });
    connect(DefaireBtn, &QAction::triggered, this, &TVarnelMainForm::UndoBtnClick);
    connect(RecoBtn, &QAction::triggered, this, [this] { m_moteur->reconnaissance.RecoBtnClick(); });
    connect(ModeBtn, &QAction::triggered, this, &TVarnelMainForm::ModeItemClick);
    connect(RepereBtn, &QAction::triggered, this, &TVarnelMainForm::RepereBtnClick);
    connect(QuitterBtn, &QAction::triggered, this, &QWidget::close);
    connect(AbandonBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(ComBtn, &QPushButton::clicked, this, &TVarnelMainForm::ComBtnClick);
    connect(ParametresBtn, &QPushButton::clicked, this, &TVarnelMainForm::ModeItemClick);
    connect(PleinEcranItem, &QAction::triggered, this, &TVarnelMainForm::pleinEcranGraphe);
    connect(VoltmetreItem, &QAction::triggered, this, &TVarnelMainForm::pleinEcranVoltmetre);
    connect(OscilloItem, &QAction::triggered, this, &TVarnelMainForm::basculeOscilloscope);

    connect(DureeSpin, &TSpin::haut, this, &TVarnelMainForm::DureeHaut);
    connect(DureeSpin, &TSpin::bas, this, &TVarnelMainForm::DureeBas);
    connect(NombreSpin, &TSpin::haut, this, &TVarnelMainForm::NombreHaut);
    connect(NombreSpin, &TSpin::bas, this, &TVarnelMainForm::NombreBas);
    connect(DeltatSpin, &TSpin::haut, this, &TVarnelMainForm::PeriodeHaut);
    connect(DeltatSpin, &TSpin::bas, this, &TVarnelMainForm::PeriodeBas);
    connect(DureeCardiaqueSpin, &TSpin::haut, this, &TVarnelMainForm::DureeCardiaqueHaut);
    connect(DureeCardiaqueSpin, &TSpin::bas, this, &TVarnelMainForm::DureeCardiaqueBas);
    ConnecteValidation(DureeEdit, [this] { DureeEditValide(DureeEdit); });
    ConnecteValidation(DureeCardiaqueEdit, [this] { DureeEditValide(DureeCardiaqueEdit); });
    ConnecteValidation(NbreEdit, [this] { NbreEditValide(); });
    connect(ClavierEdit, &QLineEdit::returnPressed, this, &TVarnelMainForm::ClavierValide);
    connect(NomClavierEdit, &QLineEdit::returnPressed, this, &TVarnelMainForm::NomUniteClavierValide);
    connect(UniteClavierEdit, &QLineEdit::returnPressed, this, &TVarnelMainForm::NomUniteClavierValide);
    // These three fields are filtered by this window's eventFilter, which refuses characters key
    // by key.
    for (QLineEdit *champ : {DureeEdit, DureeCardiaqueEdit, NbreEdit})
        champ->installEventFilter(this);
    // Unchecking single-shot also sets LancerFinReco on the recognition side.
    connect(MonocoupCB, &QCheckBox::clicked, this, [this](bool coche) {
        m_graphe->monocoup = coche;
        if (!coche)
            m_moteur->reconnaissance.LancerFinReco = true;
    });
}

// Built-in defaults first, then the preferences over some of them, then the default configuration
// file. Reading it with avecVoies false means no verification dialog at start.
void TVarnelMainForm::FormCreate()
{
    InstalleClavierApplication();
    InstallePlacementFenetres();
    m_uniteHertz = std::make_unique<Tunite>();
    m_uniteHertz->setNomUnite(QStringLiteral("Hz"));
    m_uniteDegre = std::make_unique<Tunite>();
    m_uniteDegre->setNomUnite(QStringLiteral("°"));

    // Built-in defaults, then the preferences over some of them.
    m_reglages.FreqMax = 100;
    m_reglages.FreqMin = 1;
    m_moteur->reconnaissance.ValeurFrequence = 60;
    m_reglages.DureeAcq = 1;
    m_graphe->NbreInter = 64;
    // Kept equal to DureeAcq / NbreInter, as litReglages derives it: 1 / 64.
    m_reglages.PeriodeEch = 1.0 / 64;
    premiereFois = true;
    m_moteur->lien.ZelmoPresent = false;
    m_moteur->reconnaissance.ConfigChargeGlb = false;
    m_moteur->etatAcq = eaTerminee;
    m_moteur->commandes.monocoupTemporaire = false;
    PleinEcran = false;
    m_moteur->controleur.VersTabulor = false;
    m_moteur->controleur.Reactiver = false;
    m_moteur->reconnaissance.LectureReco = true;
    LitPreferences();

    // The configuration hooks must be installed before LitConfig, which is called only when set.
    installeConfig();
    choisitFichierConfig();
    if (LitConfig)
        LitConfig(FichierConfig, false);

    for (int v = 0; v < 4; ++v)
        PanelVoies->boite(v)->setTitle(QString());
}

// Arguments are joined with blanks to rebuild a path that held spaces. A bare name is placed in
// the documents folder; for example, the arguments "mes" and "essais" give DossierDocuments() +
// "mes essais". If no file matches whatever the extension's case, the default file is used.
void TVarnelMainForm::choisitFichierConfig()
{
    const QStringList &arguments = m_options.arguments;
    if (!arguments.isEmpty()) {
        // A path with blanks arrives cut into several arguments.
        QString nom = arguments.join(u' ');
        if (!nom.contains(u'/') && !nom.contains(u'\\'))
            nom.prepend(DossierDocuments());
        const QString trouve = TrouveFichierP2(nom);
        if (!trouve.isEmpty()) {
            FichierConfig = trouve;
            return;
        }
    }
    // No extension here; LitConfig adds it.
    FichierConfig = DossierAppli() + QStringLiteral("varnel");
}

// An ErreurPreference stops the reading at that key, and the remaining fields keep the defaults
// set in FormCreate. Clamped ranges: Moyenne 20..200 (10 becomes 20), vitesse 0..3, Fotrak Nombre
// 1..60.
void TVarnelMainForm::LitPreferences()
{
    TreglagesCapteurs &capteurs = m_reglagesCapteurs;
    TPreferences p;
    try {
        p.ouvre();
        m_moteur->session.LitPreferencesPort(p);
        capteurs.RadarDistance = p.litBooleen(QStringLiteral("Radar"), QStringLiteral("Position"), true);
        MoyenneCardiaque = std::clamp(p.litEntier(QStringLiteral("Cardiaque"), QStringLiteral("Moyenne"), 30), 20, 200);
        m_reglages.IndexVitesse = std::clamp(p.litEntier(QStringLiteral("COM"), QStringLiteral("vitesse"), 0), 0, 3);
        m_reglages.MilliPermis = p.litBooleen(QStringLiteral("Options"), QStringLiteral("MilliPermis"), true);
        capteurs.FotrakArretAuto = p.litBooleen(QStringLiteral("Fotrak"), QStringLiteral("ArretAuto"), true);
        m_graphe->loupeAuto = p.litBooleen(QStringLiteral("Options"), QStringLiteral("LoupeAuto"), true);
        prefs.ZeroCapsule = p.litBooleen(QStringLiteral("Options"), QStringLiteral("ZeroCapsule"), false);
        prefs.CapteurVolt = p.litBooleen(QStringLiteral("Options"), QStringLiteral("CapteurVolt"), true);
        capteurs.FotrakPas = p.litReel(QStringLiteral("Fotrak"), QStringLiteral("Pas"), 0.0018);
        capteurs.FotrakNombre = std::clamp(p.litEntier(QStringLiteral("Fotrak"), QStringLiteral("Nombre"), 10), 1, 60);
        m_reglages.FreqMin = p.litReel(QStringLiteral("FrequenceZper"), QStringLiteral("Mini"), 1);
        // The negated test also catches NaN. A minimum below 0.1 falls back to 1 here, whereas
        // litReglages raises it to 0.1.
        if (!(m_reglages.FreqMin >= 0.1))
            m_reglages.FreqMin = 1;
        m_reglages.FreqMax = p.litReel(QStringLiteral("FrequenceZper"), QStringLiteral("Maxi"), 100);
        if (!(m_reglages.FreqMax > 0))
            m_reglages.FreqMax = 100;
        // Only true changes the mode; false leaves the mode set in FormCreate.
        if (p.litBooleen(QStringLiteral("Periode"), QStringLiteral("Active"), false))
            m_reglages.ModeAcquisition = maLongueDuree;
        capteurs.FotrakUnite = p.litChaine(QStringLiteral("Fotrak"), QStringLiteral("unite"), QStringLiteral("m"));
        capteurs.FotrakNom = p.litChaine(QStringLiteral("Fotrak"), QStringLiteral("nom"), QStringLiteral("z"));
        configPath = p.litChaine(QStringLiteral("Config"), QStringLiteral("path"), DossierDocuments());
    } catch (const ErreurPreference &) {
        // The rest keeps its defaults.
    }
    // Also applies when the reading stopped before the path key.
    if (configPath.isEmpty())
        configPath = DossierDocuments();
}

// Any ErreurPreference drops the whole save silently. The long-duration mode is stored as
// Periode/Active, which LitPreferences turns back into maLongueDuree.
void TVarnelMainForm::EcritPreferences()
{
    const TreglagesCapteurs &capteurs = m_reglagesCapteurs;
    try {
        TPreferences p;
        p.ouvre();
        p.ecritEntier(QStringLiteral("Cardiaque"), QStringLiteral("Moyenne"), MoyenneCardiaque);
        m_moteur->session.EcritPreferencesPort(p);
        p.ecritBooleen(QStringLiteral("Radar"), QStringLiteral("Position"), capteurs.RadarDistance);
        p.ecritEntier(QStringLiteral("COM"), QStringLiteral("vitesse"), m_reglages.IndexVitesse);
        p.ecritBooleen(QStringLiteral("Options"), QStringLiteral("LoupeAuto"), m_graphe->loupeAuto);
        p.ecritBooleen(QStringLiteral("Fotrak"), QStringLiteral("ArretAuto"), capteurs.FotrakArretAuto);
        p.ecritEntier(QStringLiteral("Fotrak"), QStringLiteral("Nombre"), capteurs.FotrakNombre);
        p.ecritBooleen(QStringLiteral("Options"), QStringLiteral("MilliPermis"), m_reglages.MilliPermis);
        p.ecritBooleen(QStringLiteral("Options"), QStringLiteral("ZeroCapsule"), prefs.ZeroCapsule);
        p.ecritBooleen(QStringLiteral("Options"), QStringLiteral("CapteurVolt"), prefs.CapteurVolt);
        p.ecritChaine(QStringLiteral("Config"), QStringLiteral("path"), configPath);
        p.ecritReel(QStringLiteral("Fotrak"), QStringLiteral("Pas"), capteurs.FotrakPas);
        p.ecritReel(QStringLiteral("FrequenceZper"), QStringLiteral("Mini"), m_reglages.FreqMin);
        p.ecritReel(QStringLiteral("FrequenceZper"), QStringLiteral("Maxi"), m_reglages.FreqMax);
        const bool longueDuree = m_reglages.ModeAcquisition == maLongueDuree;
        p.ecritBooleen(QStringLiteral("Periode"), QStringLiteral("Active"), longueDuree);
        p.ecritChaine(QStringLiteral("Fotrak"), QStringLiteral("unite"), capteurs.FotrakUnite);
        p.ecritChaine(QStringLiteral("Fotrak"), QStringLiteral("nom"), capteurs.FotrakNom);
        p.enregistre();
    } catch (const ErreurPreference &) {
    }
}

void TVarnelMainForm::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // m_activationPrevue keeps a second show, arriving before the timer fires, from queuing
    // FormActivate twice.
    if (premiereFois && !m_activationPrevue) {
        m_activationPrevue = true;
        // Once the window is on screen, so that it paints before the detection runs.
        QTimer::singleShot(0, this, &TVarnelMainForm::FormActivate);
    }
}

// Runs once: premiereFois is cleared only at the end, and a window closed before the timer fired
// does nothing.
void TVarnelMainForm::FormActivate()
{
    if (!premiereFois || m_fermee)
        return;
    Year = horloge().date().year();
    m_moteur->session.memoVerifie = false;
    m_moteur->session.DetecteInterface();
    RestaureFenetre();
    premiereFois = false;
}

void TVarnelMainForm::ComBtnClick()
{
    m_moteur->session.VerifierBtnClick();
}

void TVarnelMainForm::closeEvent(QCloseEvent *e)
{
    // m_fermee makes FormClose run once even if closing is requested twice. The event is always
    // accepted, so closing cannot be refused.
    if (!m_fermee) {
        m_fermee = true;
        FormClose();
    }
    e->accept();
}

// Stops any acquisition and both timers before talking to the link. Memory is erased only after
// confirmation and not on the micro variants. The date and alarm commands are skipped while a memo
// runs and on the numeric variant. RetourA9600 comes before the port closes, and the default file
// is saved without channel sections.
void TVarnelMainForm::FormClose()
{
    TMoteurAcquisition &m = *m_moteur;
    TlienZelmo &lien = m.lien;
    if (ArretBtn->isEnabled())
        StopBtnClick();
    lien.etatAvail = eaNone;
    m.reconnaissance.LancerFinReco = false;
    m.Timer.stop();
    m.reconnaissance.TimerReco.stop();
    if (m.DataRam && m.session.zelmoVarnel != zvMicro && m.session.zelmoVarnel != zvMicroUSB
        && confirme(QStringLiteral("Effacement des données de Varnel"))) {
        lien.ecritZelmo("ZRAZRAM", false);
        m.DataRam = false;
    }
    if (!m.MemoEnCours && m.session.zelmoVarnel != zvNumerique) {
        lien.ecritZelmo(CommandeDate(horloge()), false);
        // With the alarm active, its settings go out followed by "ZAREVEIL"; otherwise only
        // "ZSREVEIL" is sent.
        if (reveil.actif) {
            lien.ecritZelmo(reveil.commande(horloge()), false);
            lien.ecritZelmo("ZAREVEIL", false);
        } else {
            lien.ecritZelmo("ZSREVEIL", false);
        }
    }
    lien.RetourA9600();
    if (reveil.actif)
        afficheErreur(QStringLiteral("Déconnectez la voie série, laissez Varnel allumé"));
    EcritPreferences();
    m.port->ferme();
    lien.ZelmoPresent = false;
    if (EcritConfig)
        EcritConfig(DossierAppli() + QStringLiteral("varnel"), false);
    SauveFenetre();
}

bool TVarnelMainForm::event(QEvent *e)
{
    // A status tip is consumed here and never reaches QMainWindow. Window activation is handled,
    // then passed on.
    switch (e->type()) {
    case QEvent::StatusTip:
        // The title bar is the hint line.
        ShowHint(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    case QEvent::WindowActivate:
        FocusRetrouve();
        break;
    default:
        break;
    }
    return QMainWindow::event(e);
}

void TVarnelMainForm::ShowHint(const QString &indication)
{
    // An empty hint restores the title: chaineVersion, or the fixed title when it is empty.
    if (indication.isEmpty())
        setWindowTitle(chaineVersion.isEmpty() ? QStringLiteral("Varnel 2") : chaineVersion);
    else
        setWindowTitle(indication);
}

void TVarnelMainForm::FocusRetrouve()
{
    TMoteurAcquisition &m = *m_moteur;
    // Acts only once per Reactiver request, since the flag is cleared first, and never while a
    // memo runs.
    if (!m.controleur.Reactiver || m.MemoEnCours)
        return;
    m.controleur.Reactiver = false;
    // In time mode the acquisition is prepared again from a time value of 0. Otherwise the timer
    // runs only while the link reports the device present.
    if (m_reglages.ModeAcquisition == maTemps) {
        m.Timer.stop();
        m_graphe->voie(voieTemps).ValeurCourante = 0;
        PrepareAcquisition();
    } else if (m.lien.ZelmoPresent) {
        m.Timer.start();
    } else {
        m.Timer.stop();
    }
}

void TVarnelMainForm::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
}

// Checks each key press that carries text, except Return and Enter. One refused character swallows
// the whole event. NbreEdit is checked as a count, and the two duration fields as durations. Keys
// without text, such as arrows, always pass.
bool TVarnelMainForm::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::KeyPress) {
        auto *touche = static_cast<QKeyEvent *>(evenement);
        const QString texte = touche->text();
        if (texte.isEmpty() || touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter)
            return false;
        const ChampSaisi champ = objet == NbreEdit ? ChampSaisi::Nombre : ChampSaisi::Duree;
        for (const QChar c : texte)
            if (!CaractereAccepte(champ, c))
                return true; // swallowed
    }
    return QMainWindow::eventFilter(objet, evenement);
}
