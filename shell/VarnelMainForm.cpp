// The main window's controls and the engine's view of them.
#include "shell/VarnelMainForm.h"

#include "channels/PanneauVoies.h"
#include "graph/Graphe.h"
#include "link/BalayageAcquisition.h"
#include "link/ReglageAffichage.h"
#include "model/Unite.h"
#include "shell/AnnotationsFenetre.h"
#include "shell/EchangeFenetre.h"
#include "shell/ExportFenetre.h"
#include "shell/Grille.h"
#include "shell/ImpressionFenetre.h"
#include "shell/MemoireFenetre.h"
#include "shell/ModeAcqDlg.h"
#include "shell/OptionsFenetre.h"
#include "shell/Oscillo.h"
#include "shell/Spin.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "short|long": the short part is the tool tip, the long one goes to the title bar.
void Indique(QObject *objet, const QString &texte)
{
    const qsizetype barre = texte.indexOf(u'|');
    const QString court = barre < 0 ? texte : texte.left(barre);
    const QString long_ = barre < 0 ? texte : texte.mid(barre + 1);
    if (auto *action = qobject_cast<QAction *>(objet)) {
        action->setToolTip(court.isEmpty() ? action->text() : court);
        action->setStatusTip(long_);
    } else if (auto *widget = qobject_cast<QWidget *>(objet)) {
        widget->setToolTip(court);
        widget->setStatusTip(long_);
    }
}

// A mode strip button that can also be dragged onto the graph.
class BoutonGlissable : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        m_depart = e->position().toPoint();
        QPushButton::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if ((e->buttons() & Qt::LeftButton)
            && (e->position().toPoint() - m_depart).manhattanLength() >= QApplication::startDragDistance()) {
            setDown(false);
            auto *donnees = new QMimeData;
            donnees->setData(QLatin1String(MimeBouton), objectName().toUtf8());
            auto *glisse = new QDrag(this);
            glisse->setMimeData(donnees);
            glisse->exec(Qt::CopyAction);
            return;
        }
        QPushButton::mouseMoveEvent(e);
    }

private:
    QPoint m_depart;
};

QLineEdit *Champ(const QString &nom, int largeur, QWidget *parent)
{
    auto *champ = new QLineEdit(parent);
    champ->setObjectName(nom);
    champ->setFixedWidth(largeur);
    return champ;
}

} // namespace

TVarnelMainForm::TVarnelMainForm(Options options)
    : m_options(std::move(options)), m_dialogues(m_options.dialogues ? *m_options.dialogues : m_dialoguesSansEcran)
{
    setObjectName(QStringLiteral("VarnelMainForm"));
    setWindowTitle(QStringLiteral("Varnel 2"));
    QFont fonte = font();
    fonte.setFamilies({QStringLiteral("Calibri"), QStringLiteral("Carlito")});
    setFont(fonte);
    setMinimumSize(550, 380);
    resize(1048, 747);

    m_graphe = std::make_unique<Tgraphe>(m_reglages);
    m_accesGraphe = std::make_unique<GrapheDonnees>(*m_graphe);
    m_moteur = std::make_unique<TMoteurAcquisition>(*this, *m_accesGraphe, m_reglages, std::move(m_options.port));
    if (!m_options.cheminPort.isEmpty())
        m_moteur->session.cheminForce = m_options.cheminPort;
    if (m_options.seulementCheminPort)
        m_moteur->session.enumerePorts = [] { return QStringList(); };
    // An adapter plugged in while a dialog is open is tried once it is closed.
    m_moteur->session.aideAbsent.peutEssayer = [] { return QApplication::activeModalWidget() == nullptr; };
    m_balayage = &m_moteur->ajouteModule<TbalayageAcquisition>(*m_graphe);
    m_reglageAffichage = &m_moteur->ajouteModule<TreglageAffichage>(*m_graphe);

    construitBarreOutils();
    auto *centre = new QWidget(this);
    auto *pile = new QVBoxLayout(centre);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(2);
    setCentralWidget(centre);
    construitPanneaux();
    construitZoneTravail();
    construitBarreEtat();
    m_modeDlg = new TmodeAcqDlg(*this);
    connecteMoteur();
    installeVoieCalculee();
    installeReglageVoies();
    new TOptionsFenetre(*this);
    new TAnnotationsFenetre(*this);
    new TImpressionFenetre(*this);
    FormCreate();
    installeCapteursSpeciaux();
    auto *echange = new TEchangeFenetre(*this);
    new TExportFenetre(*this, echange->echange());
    new TMemoireFenetre(*this);
    LitPlaceFenetre();
}

TVarnelMainForm::~TVarnelMainForm()
{
    // The child widgets outlive this part of the object: cut their ways back into it and to
    // the graph before the members go. Closing moves the focus, and a parameter field that
    // loses it would apply itself on an engine already gone.
    for (QWidget *enfant : findChildren<QWidget *>())
        enfant->disconnect(this);
    Grid->setModel(nullptr);
    modeleGrille->courbe = nullptr;
    Oscillo->dessin = nullptr;
    Oscillo->graphe = nullptr;
    m_moteur->Timer.stop();
    m_moteur->reconnaissance.TimerReco.stop();
    m_moteur.reset();
}

void TVarnelMainForm::construitBarreOutils()
{
    const auto icone = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
    const auto bouton = [&](QToolBar *barre, const QString &nom, const QString &texte, QStyle::StandardPixmap p,
                            const QString &indication) {
        QAction *action = barre->addAction(icone(p), texte);
        action->setObjectName(nom);
        Indique(action, indication);
        if (QWidget *w = barre->widgetForAction(action)) {
            w->setObjectName(nom + QStringLiteral("Bouton"));
            w->setMinimumSize(76, 52);
        }
        return action;
    };
    ToolBar1 = addToolBar(QStringLiteral("Commandes"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    insertToolBarBreak(ToolBar1);
    ToolBar2 = new QToolBar(QStringLiteral("Outils"), this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    addToolBarBreak();
    addToolBar(ToolBar2);
    for (QToolBar *barre : {ToolBar1, ToolBar2}) {
        barre->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        barre->setMovable(false);
        barre->setIconSize(QSize(24, 24));
    }

    AcquisitionBtn = bouton(ToolBar1, QStringLiteral("AcquisitionBtn"), QStringLiteral("Acquisition"),
                            QStyle::SP_MediaPlay, QStringLiteral("Acquisition|Lance l'acquisition"));
    ArretBtn = bouton(ToolBar1, QStringLiteral("ArretBtn"), QStringLiteral("Arrêt"), QStyle::SP_MediaStop,
                      QStringLiteral("Arrêt|Arrête l'acquisition"));
    RaZBtn = bouton(ToolBar1, QStringLiteral("RaZBtn"), QStringLiteral("RàZ"), QStyle::SP_BrowserReload,
                    QStringLiteral("RàZ|Remise à zéro"));
    DefaireBtn = bouton(ToolBar1, QStringLiteral("DefaireBtn"), QStringLiteral("Défaire"), QStyle::SP_ArrowBack,
                        QStringLiteral("Défaire|Supprime le dernier point"));
    RecoBtn = bouton(ToolBar1, QStringLiteral("RecoBtn"), QStringLiteral("Reco."), QStyle::SP_FileDialogContentsView,
                     QStringLiteral("Reco.|Reconnaissance des capsules"));
    ModeBtn = bouton(ToolBar1, QStringLiteral("ModeBtn"), QStringLiteral("Mode"), QStyle::SP_FileDialogDetailedView,
                     QStringLiteral("Mode ; options gr.|Choix du mode d'acquisition et options graphiques"));
    TabulorBtn = bouton(ToolBar1, QStringLiteral("TabulorBtn"), QStringLiteral("Tabulor"), QStyle::SP_ArrowForward,
                        QStringLiteral("Vers Tabulor|Envoi des données courantes vers Tabulor"));
    CopierBtn = bouton(ToolBar1, QStringLiteral("CopierBtn"), QStringLiteral("Copier"), QStyle::SP_FileDialogListView,
                       QStringLiteral("Copier|Copie les données dans le presse-papiers"));
    RepereBtn = bouton(ToolBar1, QStringLiteral("RepereBtn"), QStringLiteral("Repère"), QStyle::SP_DialogYesButton,
                       QStringLiteral("Repère|Crée un repère à l'instant courant"));

    MenuBtn = bouton(ToolBar2, QStringLiteral("MenuBtn"), QStringLiteral("Menu"), QStyle::SP_FileDialogInfoView,
                     QStringLiteral("Menu"));
    AideBtn = bouton(ToolBar2, QStringLiteral("AideBtn"), QStringLiteral("Aide"), QStyle::SP_DialogHelpButton,
                     QStringLiteral("Aide"));
    EffacerBtn = bouton(ToolBar2, QStringLiteral("EffacerBtn"), QStringLiteral("Effacer"), QStyle::SP_TrashIcon,
                        QStringLiteral("Effacer|Efface les données de Varnel"));
    EffacerBtn->setVisible(false);
    LireBtn = bouton(ToolBar2, QStringLiteral("LireBtn"), QStringLiteral("Lire"), QStyle::SP_DriveHDIcon,
                     QStringLiteral("Lire|Lit les données de Varnel"));
    ImprimerBtn = bouton(ToolBar2, QStringLiteral("ImprimerBtn"), QStringLiteral("Imprimer"), QStyle::SP_FileIcon,
                         QStringLiteral("Imprimer|Imprime le graphe"));
    CopierGrBtn = bouton(ToolBar2, QStringLiteral("CopierGrBtn"), QStringLiteral("Copier gr."),
                         QStyle::SP_DesktopIcon, QStringLiteral("Copier gr.|Copie le graphe dans le presse-papiers"));
    FichierBtn = bouton(ToolBar2, QStringLiteral("FichierBtn"), QStringLiteral("Fichier"), QStyle::SP_DirOpenIcon,
                        QStringLiteral("Fichier"));
    QuitterBtn = bouton(ToolBar2, QStringLiteral("QuitterBtn"), QStringLiteral("Quitter"),
                        QStyle::SP_DialogCloseButton, QStringLiteral("Quitter|Quitte Varnel"));

    MenuPrincipal = new QMenu(this);
    MenuPrincipal->setObjectName(QStringLiteral("MenuPrincipal"));
    LireItem = MenuPrincipal->addAction(QStringLiteral("Lire les données de Varnel"));
    EffacerItem = MenuPrincipal->addAction(QStringLiteral("Effacer les données de Varnel"));
    ReveilItem = MenuPrincipal->addAction(QStringLiteral("&Réveil"));
    TPpredefItem = MenuPrincipal->addAction(QStringLiteral("TPpredef"));
    MenuPrincipal->addSeparator();
    PleinEcranItem = MenuPrincipal->addAction(QStringLiteral("&Graphe plein écran "));
    PleinEcranItem->setShortcut(Qt::Key_F5);
    VoltmetreItem = MenuPrincipal->addAction(QStringLiteral("&Voltmètre plein écran"));
    VoltmetreItem->setShortcut(Qt::Key_F6);
    OscilloItem = MenuPrincipal->addAction(QStringLiteral("Oscilloscope"));
    MenuPrincipal->addSeparator();
    OptionsItem = MenuPrincipal->addAction(QStringLiteral("&Options"));
    AboutItem = MenuPrincipal->addAction(QStringLiteral("&About"));
    for (QAction *a : {PleinEcranItem, VoltmetreItem, OscilloItem})
        a->setCheckable(true);
    // F5 and F6 work anywhere in the window, menu shown or not.
    addAction(PleinEcranItem);
    addAction(VoltmetreItem);
    PleinEcranItem->setObjectName(QStringLiteral("PleinEcranItem"));
    VoltmetreItem->setObjectName(QStringLiteral("VoltmetreItem"));
    OscilloItem->setObjectName(QStringLiteral("OscilloItem"));

    MenuFichier = new QMenu(this);
    MenuFichier->setObjectName(QStringLiteral("MenuFichier"));
    EnregistrerConfigItem = MenuFichier->addAction(QStringLiteral("Enregistrer config."));
    OuvrirConfigItem = MenuFichier->addAction(QStringLiteral("Ouvrir config."));
    EnregistrerDonneesItem = MenuFichier->addAction(QStringLiteral("Enregistrer données"));

    MenuBtn->setMenu(MenuPrincipal);
    FichierBtn->setMenu(MenuFichier);
    for (QAction *a : {MenuBtn, FichierBtn})
        if (auto *b = qobject_cast<QToolButton *>(ToolBar2->widgetForAction(a)))
            b->setPopupMode(QToolButton::InstantPopup);

    // Pieces that come with other modules stay off until they are there.
    for (QAction *a : {TabulorBtn, CopierBtn, ImprimerBtn, CopierGrBtn, LireBtn, EffacerBtn, AideBtn, LireItem,
                       EffacerItem, ReveilItem, TPpredefItem, OptionsItem, AboutItem, EnregistrerConfigItem,
                       OuvrirConfigItem, EnregistrerDonneesItem})
        a->setEnabled(false);
}

void TVarnelMainForm::construitPanneaux()
{
    auto *haut = new QWidget(centralWidget());
    haut->setObjectName(QStringLiteral("PanelHaut"));
    auto *rang = new QHBoxLayout(haut);
    rang->setContentsMargins(4, 2, 4, 2);
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(haut);

    const auto libelle = [](const QString &texte, QWidget *parent, QWidget *copain = nullptr) {
        auto *l = new QLabel(texte, parent);
        if (copain)
            l->setBuddy(copain);
        return l;
    };
    const auto spin = [](const QString &nom, QWidget *parent) {
        auto *s = new TSpin(parent);
        s->setObjectName(nom);
        return s;
    };

    // Sweep: duration, number of points, sampling period, single shot, elapsed time.
    PanelBalayage = new QWidget(haut);
    PanelBalayage->setObjectName(QStringLiteral("PanelBalayage"));
    auto *b = new QHBoxLayout(PanelBalayage);
    b->setContentsMargins(0, 0, 0, 0);
    DureeEdit = Champ(QStringLiteral("DureeEdit"), 80, PanelBalayage);
    DureeSpin = spin(QStringLiteral("DureeSpin"), PanelBalayage);
    NbreEdit = Champ(QStringLiteral("NbreEdit"), 60, PanelBalayage);
    NombreSpin = spin(QStringLiteral("NombreSpin"), PanelBalayage);
    DeltatEdit = Champ(QStringLiteral("DeltatEdit"), 80, PanelBalayage);
    DeltatSpin = spin(QStringLiteral("DeltatSpin"), PanelBalayage);
    Indique(DureeEdit, QStringLiteral("Durée de l'acquisition"));
    Indique(DureeSpin, QStringLiteral("Durée de l'acquisition"));
    Indique(NbreEdit, QStringLiteral("Nombre de points"));
    Indique(NombreSpin, QStringLiteral("Nombre de points"));
    Indique(DeltatEdit, QStringLiteral("Période d'échantillonnage"));
    Indique(DeltatSpin, QStringLiteral("Période d'échantillonnage"));
    MonocoupCB = new QCheckBox(QStringLiteral("Monocoup"), PanelBalayage);
    MonocoupCB->setObjectName(QStringLiteral("MonocoupCB"));
    DureeLabel = new QLabel(QStringLiteral("00:00:00"), PanelBalayage);
    DureeLabel->setObjectName(QStringLiteral("DureeLabel"));
    DureeLabel->setStyleSheet(QStringLiteral("color: red; font-size: 20px; font-weight: bold"));
    DureeLabel->hide();
    b->addWidget(libelle(QStringLiteral("Durée"), PanelBalayage, DureeEdit));
    b->addWidget(DureeEdit);
    b->addWidget(DureeSpin);
    b->addSpacing(8);
    b->addWidget(libelle(QStringLiteral("Nombre"), PanelBalayage, NbreEdit));
    b->addWidget(NbreEdit);
    b->addWidget(NombreSpin);
    b->addSpacing(8);
    b->addWidget(libelle(QStringLiteral("Tech/s"), PanelBalayage, DeltatEdit));
    b->addWidget(DeltatEdit);
    b->addWidget(DeltatSpin);
    b->addSpacing(8);
    b->addWidget(MonocoupCB);
    b->addSpacing(8);
    b->addWidget(DureeLabel);
    for (QWidget *w : {static_cast<QWidget *>(DureeSpin), static_cast<QWidget *>(NombreSpin),
                       static_cast<QWidget *>(DeltatSpin), static_cast<QWidget *>(MonocoupCB)})
        w->setEnabled(false);
    // Kept at its own height when a taller panel (the oxygen meter's) shares the row.
    rang->addWidget(PanelBalayage, 0, Qt::AlignVCenter);

    // Heart rate: its duration and its clock.
    PanelCardiaque = new QWidget(haut);
    PanelCardiaque->setObjectName(QStringLiteral("PanelCardiaque"));
    auto *c = new QHBoxLayout(PanelCardiaque);
    c->setContentsMargins(0, 0, 0, 0);
    DureeCardiaqueEdit = Champ(QStringLiteral("DureeCardiaqueEdit"), 80, PanelCardiaque);
    DureeCardiaqueSpin = spin(QStringLiteral("DureeCardiaqueSpin"), PanelCardiaque);
    DureeCardiaqueLabel = new QLabel(QStringLiteral("00:00:00"), PanelCardiaque);
    DureeCardiaqueLabel->setObjectName(QStringLiteral("DureeCardiaqueLabel"));
    DureeCardiaqueLabel->setStyleSheet(QStringLiteral("color: red; font-size: 20px; font-weight: bold"));
    c->addWidget(libelle(QStringLiteral("Durée"), PanelCardiaque, DureeCardiaqueEdit));
    c->addWidget(DureeCardiaqueEdit);
    c->addWidget(DureeCardiaqueSpin);
    c->addWidget(DureeCardiaqueLabel);
    rang->addWidget(PanelCardiaque);

    // Memory read: filled by the memory module.
    PanelMemoire = new QWidget(haut);
    PanelMemoire->setObjectName(QStringLiteral("PanelMemoire"));
    new QHBoxLayout(PanelMemoire);
    rang->addWidget(PanelMemoire);

    // Keyboard entry.
    PanelClavier = new QWidget(haut);
    PanelClavier->setObjectName(QStringLiteral("PanelClavier"));
    auto *k = new QHBoxLayout(PanelClavier);
    k->setContentsMargins(0, 0, 0, 0);
    NomClavierEdit = Champ(QStringLiteral("NomClavierEdit"), 80, PanelClavier);
    NomClavierEdit->setMaxLength(8);
    ClavierEdit = Champ(QStringLiteral("ClavierEdit"), 100, PanelClavier);
    UniteClavierEdit = Champ(QStringLiteral("UniteClavierEdit"), 80, PanelClavier);
    UniteClavierEdit->setMaxLength(20);
    ParametresBtn = new QPushButton(QStringLiteral("Paramètres"), PanelClavier);
    ParametresBtn->setObjectName(QStringLiteral("ParametresBtn"));
    k->addWidget(libelle(QStringLiteral("&Nom"), PanelClavier, NomClavierEdit));
    k->addWidget(NomClavierEdit);
    k->addWidget(libelle(QStringLiteral("Valeur"), PanelClavier, ClavierEdit));
    k->addWidget(ClavierEdit);
    k->addWidget(libelle(QStringLiteral("&Unité"), PanelClavier, UniteClavierEdit));
    k->addWidget(UniteClavierEdit);
    k->addWidget(ParametresBtn);
    rang->addWidget(PanelClavier);

    // Optical fork: its stop button and countdown.
    FotrakGB = new QGroupBox(QStringLiteral("Fourchette optique"), haut);
    FotrakGB->setObjectName(QStringLiteral("FotrakGB"));
    auto *f = new QHBoxLayout(FotrakGB);
    ArretFotrakBtn = new QPushButton(QStringLiteral("Arrêt de l'acquisition"), FotrakGB);
    ArretFotrakBtn->setObjectName(QStringLiteral("ArretFotrakBtn"));
    DecompteFotrakLabel = new QLabel(FotrakGB);
    DecompteFotrakLabel->setObjectName(QStringLiteral("DecompteFotrakLabel"));
    f->addWidget(ArretFotrakBtn);
    f->addWidget(DecompteFotrakLabel);
    rang->addWidget(FotrakGB);

    // Oxygen meter calibration: filled by its module.
    PanelOxymetre = new QWidget(haut);
    PanelOxymetre->setObjectName(QStringLiteral("PanelOxymetre"));
    new QHBoxLayout(PanelOxymetre);
    rang->addWidget(PanelOxymetre);
    rang->addStretch(1);

    for (QWidget *w : {PanelBalayage, PanelCardiaque, PanelMemoire, PanelClavier,
                       static_cast<QWidget *>(FotrakGB), PanelOxymetre})
        w->hide();
}

void TVarnelMainForm::construitZoneTravail()
{
    PanelSplitGr = new QSplitter(Qt::Horizontal, centralWidget());
    PanelSplitGr->setObjectName(QStringLiteral("PanelSplitGr"));
    PanelSplitGr->setChildrenCollapsible(false);
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(PanelSplitGr, 1);

    PanelCourbe = new QWidget(PanelSplitGr);
    PanelCourbe->setObjectName(QStringLiteral("PanelCourbe"));
    PanelCourbe->setMinimumSize(20, 20); // the read-outs may take nearly the whole width
    auto *courbe = new QVBoxLayout(PanelCourbe);
    courbe->setContentsMargins(0, 0, 0, 0);
    courbe->setSpacing(0);
    auto *milieu = new QHBoxLayout;
    milieu->setSpacing(0);
    courbe->addLayout(milieu, 1);

    modeleGrille = new TModeleGrille(*m_graphe, this);
    modeleGrille->courbe = [this](int colonne) { return courbeDeColonne(colonne); };
    Grid = new QTableView(PanelCourbe);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(modeleGrille);
    Grid->horizontalHeader()->setDefaultSectionSize(70);
    Grid->verticalHeader()->setDefaultSectionSize(24);
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->hide();
    milieu->addWidget(Grid);

    Oscillo = new TOscillo(PanelCourbe);
    Oscillo->setObjectName(QStringLiteral("Oscillo"));
    Oscillo->graphe = m_graphe.get();
    Oscillo->dessin = [this] { dessineGraphe(); };
    milieu->addWidget(Oscillo, 1);

    // Oscilloscope settings: position and gain of two curves, time base.
    PanelReglage = new QWidget(PanelCourbe);
    PanelReglage->setObjectName(QStringLiteral("PanelReglage"));
    auto *reglage = new QVBoxLayout(PanelReglage);
    const QColor couleursCH[2] = {Qt::yellow, QColor(0, 255, 0)};
    for (int canal = 0; canal < 2; ++canal) {
        auto *gb = new QGroupBox(canal == 0 ? QStringLiteral("CH1") : QStringLiteral("CH2"), PanelReglage);
        gb->setObjectName(canal == 0 ? QStringLiteral("voie1GB") : QStringLiteral("voie2GB"));
        gb->setAutoFillBackground(true);
        QPalette p = gb->palette();
        p.setColor(QPalette::Window, couleursCH[canal]);
        gb->setPalette(p);
        gb->setProperty("tag", canal);
        auto *grille = new QGridLayout(gb);
        const auto petit = [&](const QString &nom, QStyle::StandardPixmap icone, const QString &indication) {
            auto *btn = new QToolButton(gb);
            btn->setObjectName(nom + QString::number(canal + 1));
            btn->setIcon(style()->standardIcon(icone));
            Indique(btn, indication);
            return btn;
        };
        QToolButton *posUp = petit(QStringLiteral("posupBtn"), QStyle::SP_ArrowUp, QStringLiteral("Déplacer"));
        QToolButton *posDn = petit(QStringLiteral("posDnBtn"), QStyle::SP_ArrowDown, QStringLiteral("Déplacer"));
        QToolButton *scaleUp =
            petit(QStringLiteral("scaleUpBtn"), QStyle::SP_TitleBarMaxButton, QStringLiteral("Dilater l'échelle"));
        QToolButton *scaleDn =
            petit(QStringLiteral("scaleDnBtn"), QStyle::SP_TitleBarMinButton, QStringLiteral("Réduire l'échelle"));
        grille->addWidget(new QLabel(QStringLiteral("Position"), gb), 0, 0);
        grille->addWidget(posUp, 0, 1);
        grille->addWidget(posDn, 0, 2);
        grille->addWidget(new QLabel(QStringLiteral("Calibre"), gb), 1, 0);
        grille->addWidget(scaleUp, 1, 1);
        grille->addWidget(scaleDn, 1, 2);
        connect(posUp, &QToolButton::clicked, this, [this, canal] { deplaceCourbe(canal, -1); });
        connect(posDn, &QToolButton::clicked, this, [this, canal] { deplaceCourbe(canal, +1); });
        connect(scaleUp, &QToolButton::clicked, this, [this, canal] { echelleCourbe(canal, true); });
        connect(scaleDn, &QToolButton::clicked, this, [this, canal] { echelleCourbe(canal, false); });
        voieGB[canal] = gb;
        reglage->addWidget(gb);
    }
    auto *base = new QGroupBox(QStringLiteral("Base de temps"), PanelReglage);
    auto *baseRang = new QHBoxLayout(base);
    auto *reduire = new QToolButton(base);
    reduire->setObjectName(QStringLiteral("ReduireBaseBtn"));
    reduire->setArrowType(Qt::LeftArrow);
    Indique(reduire, QStringLiteral("Réduire la base de temps"));
    auto *dilater = new QToolButton(base);
    dilater->setObjectName(QStringLiteral("DilaterBaseBtn"));
    dilater->setArrowType(Qt::RightArrow);
    Indique(dilater, QStringLiteral("Dilater la base de temps"));
    baseRang->addWidget(reduire);
    baseRang->addWidget(dilater);
    connect(reduire, &QToolButton::clicked, this, &TVarnelMainForm::DureeBas);
    connect(dilater, &QToolButton::clicked, this, &TVarnelMainForm::DureeHaut);
    reglage->addWidget(base);
    reglage->addStretch(1);
    PanelReglage->hide();
    milieu->addWidget(PanelReglage);

    // "Not found": over the graph's top-left corner.
    PanelAbsent = new QFrame(Oscillo);
    PanelAbsent->setObjectName(QStringLiteral("PanelAbsent"));
    PanelAbsent->setFrameShape(QFrame::StyledPanel);
    PanelAbsent->setAutoFillBackground(true);
    auto *absent = new QVBoxLayout(PanelAbsent);
    auto *titre = new QLabel(QStringLiteral("Zelmo varnel II non trouvé"), PanelAbsent);
    QFont gras = titre->font();
    gras.setBold(true);
    gras.setPointSize(gras.pointSize() + 2);
    titre->setFont(gras);
    ComBtn = new QPushButton(QStringLiteral("Vérifier puis cliquer ici"), PanelAbsent);
    ComBtn->setObjectName(QStringLiteral("ComBtn"));
    AbandonBtn = new QPushButton(QStringLiteral("&Abandon"), PanelAbsent);
    AbandonBtn->setObjectName(QStringLiteral("AbandonBtn"));
    // Plain text: it quotes device and program names; selectable, so the command can be copied.
    AideAbsentLabel = new QLabel(PanelAbsent);
    AideAbsentLabel->setObjectName(QStringLiteral("AideAbsentLabel"));
    AideAbsentLabel->setTextFormat(Qt::PlainText);
    AideAbsentLabel->setWordWrap(true);
    AideAbsentLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AideAbsentLabel->setMinimumWidth(440);
    AideAbsentLabel->hide();
    absent->addWidget(titre);
    absent->addWidget(AideAbsentLabel);
    absent->addWidget(ComBtn);
    absent->addWidget(AbandonBtn);
    PanelAbsent->adjustSize();
    PanelAbsent->move(0, 0);
    PanelAbsent->hide();

    // Bottom strip: mode and abscissa buttons.
    PanelMode = new QGroupBox(QStringLiteral("Abscisse et mode d'acquisition"), PanelCourbe);
    PanelMode->setObjectName(QStringLiteral("PanelMode"));
    auto *mode = new QHBoxLayout(PanelMode);
    mode->setContentsMargins(4, 2, 4, 2);
    const auto boutonMode = [&](const QString &nom, const QString &texte, const QString &indication) {
        auto *btn = new BoutonGlissable(texte, PanelMode);
        btn->setObjectName(nom);
        Indique(btn, indication);
        btn->setFocusPolicy(Qt::NoFocus);
        mode->addWidget(btn);
        return btn;
    };
    TempsBtn = boutonMode(QStringLiteral("TempsBtn"), QStringLiteral("Temps"),
                          QStringLiteral("Mode d'acquisition temporelle"));
    ClavierBtn = boutonMode(QStringLiteral("ClavierBtn"), QStringLiteral("Clavier"),
                            QStringLiteral("Acquisition par entrée au clavier"));
    PointBtn = boutonMode(QStringLiteral("PointBtn"), QStringLiteral("Point"),
                          QStringLiteral("Mode d'acquisition : point par point"));
    for (int v = 0; v < 4; ++v) {
        VoieBtn[v] = boutonMode(QStringLiteral("VoieBtn%1").arg(v), QStringLiteral("Voie %1").arg(v),
                                QStringLiteral("Voie %1 en abscisse").arg(v));
        VoieBtn[v]->setProperty("tag", v);
        VoieBtn[v]->hide();
        connect(VoieBtn[v], &QPushButton::clicked, this, [this, v] { VoieAnaBtnClick(v); });
    }
    mode->addStretch(1);
    connect(TempsBtn, &QPushButton::clicked, this, &TVarnelMainForm::AcqTempsBtnClick);
    connect(ClavierBtn, &QPushButton::clicked, this, &TVarnelMainForm::AcqClavierBtnClick);
    connect(PointBtn, &QPushButton::clicked, this, &TVarnelMainForm::AcqPointBtnClick);
    PanelMode->hide();
    courbe->addWidget(PanelMode);

    PanelVoies = new TPanneauVoies(PanelSplitGr);
    PanelSplitGr->addWidget(PanelCourbe);
    PanelSplitGr->addWidget(PanelVoies);
    PanelSplitGr->setStretchFactor(0, 1);
    PanelSplitGr->setStretchFactor(1, 0);
    PanelSplitGr->setSizes({width() - 180, 180});
    connect(PanelVoies, &TPanneauVoies::redimensionne, this, [this] {
        if (m_moteur && m_moteur->NbreVoie > 0)
            DispositionVoies();
    });
    connect(Oscillo, &TOscillo::doubleClic, this, &TVarnelMainForm::basculePleinEcran);
    connect(Oscillo, &TOscillo::boutonDepose, this, [this](const QString &nom) {
        if (auto *btn = findChild<QPushButton *>(nom); btn && btn->parent() == PanelMode && btn->isEnabled())
            btn->click();
    });
}

void TVarnelMainForm::construitBarreEtat()
{
    ProgressBar = new QProgressBar(centralWidget());
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 256);
    ProgressBar->setValue(0);
    ProgressBar->setMaximumHeight(14);
    ProgressBar->setTextVisible(false);
    Indique(ProgressBar, QStringLiteral("|Etat de l'acquisition"));
    ProgressBar->hide();
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(ProgressBar);
    const int largeurs[3] = {150, 200, 50};
    for (int i = 0; i < 3; ++i) {
        auto *panneau = new QLabel(statusBar());
        panneau->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panneau->setMinimumWidth(largeurs[i]);
        if (i < 2)
            panneau->setMaximumWidth(largeurs[i]);
        statusBar()->addWidget(panneau, i == 2 ? 1 : 0);
        StatusPanels[i] = panneau;
    }
    statusBar()->setSizeGripEnabled(true);
}

// ---- VueMoteur

QList<QObject *> TVarnelMainForm::controles(Commande commande) const
{
    switch (commande) {
    case cmdRaZ: return {RaZBtn};
    case cmdAcquisition: return {AcquisitionBtn};
    case cmdArret: return {ArretBtn};
    case cmdArretFotrak: return {ArretFotrakBtn};
    case cmdDefaire: return {DefaireBtn};
    case cmdEnregistrerDonnees: return {EnregistrerDonneesItem};
    case cmdCopier: return {CopierBtn};
    case cmdImprimer: return {ImprimerBtn};
    case cmdCopierGr: return {CopierGrBtn};
    case cmdTabulor: return {TabulorBtn};
    case cmdReco: return {RecoBtn};
    case cmdMode: return {ModeBtn};
    case cmdRepere: return {RepereBtn};
    case cmdLire: return {LireBtn, LireItem};
    case cmdEffacer: return {EffacerBtn, EffacerItem};
    case cmdSelecteurPage: return PageSE ? QList<QObject *>{PageSE} : QList<QObject *>{};
    case cmdDuree: return {DureeSpin, DureeEdit};
    case cmdPeriode: return {DeltatSpin, DeltatEdit};
    case cmdNombre: return {NombreSpin};
    case cmdReveil: return {ReveilItem};
    case cmdTPpredef: return {TPpredefItem};
    case cmdMonocoup: return {MonocoupCB};
    case NbreCommandes: break;
    }
    return {};
}

void TVarnelMainForm::setStatut(int panneau, const QString &texte)
{
    if (panneau < 0 || panneau >= 3)
        return;
    StatusPanels[panneau]->setText(texte);
    emit statutChange(panneau, texte);
}

void TVarnelMainForm::setTitre(const QString &texte)
{
    chaineVersion = texte;
    setWindowTitle(texte);
}

void TVarnelMainForm::activeCommande(Commande commande, bool actif)
{
    for (QObject *o : controles(commande)) {
        if (auto *a = qobject_cast<QAction *>(o))
            a->setEnabled(actif);
        else if (auto *w = qobject_cast<QWidget *>(o))
            w->setEnabled(actif);
    }
}

void TVarnelMainForm::montreCommande(Commande commande, bool visible)
{
    for (QObject *o : controles(commande)) {
        if (auto *a = qobject_cast<QAction *>(o))
            a->setVisible(visible);
        else if (auto *w = qobject_cast<QWidget *>(o))
            w->setVisible(visible);
    }
}

void TVarnelMainForm::setIndication(Commande commande, const QString &texte)
{
    for (QObject *o : controles(commande)) {
        QString t = texte;
        if (t.startsWith(u'|'))
            if (auto *a = qobject_cast<QAction *>(o))
                t.prepend(a->text());
        Indique(o, t);
    }
}

namespace {
QWidget *PanneauDe(TVarnelMainForm &f, VueMoteur::Panneau panneau)
{
    switch (panneau) {
    case VueMoteur::pnMode: return f.PanelMode;
    case VueMoteur::pnZelmoAbsent: return f.PanelAbsent;
    case VueMoteur::pnVoies: return f.PanelVoies;
    case VueMoteur::pnClavier: return f.PanelClavier;
    case VueMoteur::pnMemoire: return f.PanelMemoire;
    case VueMoteur::pnOxymetre: return f.PanelOxymetre;
    case VueMoteur::pnDureeEcoulee: return f.DureeLabel;
    case VueMoteur::pnDecompteFotrak: return f.DecompteFotrakLabel;
    case VueMoteur::pnDureeCardiaque: return f.DureeCardiaqueLabel;
    case VueMoteur::NbrePanneaux: break;
    }
    return nullptr;
}
} // namespace

void TVarnelMainForm::montrePanneau(Panneau panneau, bool visible)
{
    if (QWidget *w = PanneauDe(*this, panneau)) {
        w->setVisible(visible);
        if (panneau == pnZelmoAbsent && visible)
            placePanneauAbsent();
    }
}

void TVarnelMainForm::activePanneau(Panneau panneau, bool actif)
{
    if (QWidget *w = PanneauDe(*this, panneau))
        w->setEnabled(actif);
}

void TVarnelMainForm::donneFocus(Panneau panneau)
{
    switch (panneau) {
    case pnZelmoAbsent: ComBtn->setFocus(); break;
    case pnClavier: ClavierEdit->setFocus(); break;
    default:
        if (QWidget *w = PanneauDe(*this, panneau))
            w->setFocus();
    }
}

void TVarnelMainForm::setTextePanneau(Panneau panneau, const QString &texte)
{
    if (panneau == pnZelmoAbsent) {
        AideAbsentLabel->setText(texte);
        AideAbsentLabel->setVisible(!texte.isEmpty());
        if (PanelAbsent->isVisible())
            placePanneauAbsent();
        return;
    }
    if (auto *l = qobject_cast<QLabel *>(PanneauDe(*this, panneau)))
        l->setText(texte);
}

void TVarnelMainForm::setTexteVoltmetre(int voie, const QString &texte)
{
    if (QLabel *l = PanelVoies->lecture(voie))
        l->setText(texte);
}

void TVarnelMainForm::setProgression(int valeur)
{
    ProgressBar->setValue(std::clamp(valeur, ProgressBar->minimum(), ProgressBar->maximum()));
}

void TVarnelMainForm::setProgressionMax(int maximum)
{
    ProgressBar->setMaximum(std::max(maximum, 1));
}

void TVarnelMainForm::setCurseur(Curseur curseur)
{
    if (curseur == crSablier)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void TVarnelMainForm::redessine()
{
    Oscillo->redessine();
}

void TVarnelMainForm::afficheErreur(const QString &texte)
{
    m_dialogues.AfficheErreur(texte);
}

bool TVarnelMainForm::confirme(const QString &texte)
{
    return m_dialogues.Confirme(texte);
}

void TVarnelMainForm::placePanneauAbsent()
{
    PanelAbsent->adjustSize();
    PanelAbsent->move(0, 0);
    PanelAbsent->raise();
}
