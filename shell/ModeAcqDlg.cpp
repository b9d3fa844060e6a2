#include "shell/ModeAcqDlg.h"

#include "graph/Graphe.h"
#include "model/Duree.h"
#include "model/FormatNombre.h"
#include "model/Numerique.h"
#include "model/Unite.h"
#include "link/Balayage.h"
#include "shell/Spin.h"
#include "shell/VarnelMainForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QButtonGroup *Choix(QGroupBox *boite, const QStringList &textes, Qt::Orientation sens = Qt::Vertical)
{
    auto *groupe = new QButtonGroup(boite);
    QBoxLayout *rang = sens == Qt::Vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(boite))
                                            : static_cast<QBoxLayout *>(new QHBoxLayout(boite));
    for (int i = 0; i < textes.size(); ++i) {
        auto *bouton = new QRadioButton(textes[i], boite);
        groupe->addButton(bouton, i);
        rang->addWidget(bouton);
    }
    return groupe;
}

void Coche(QButtonGroup *groupe, int id)
{
    if (QAbstractButton *b = groupe->button(id))
        b->setChecked(true);
}

QLabel *Texte(const QString &texte, QWidget *parent)
{
    auto *l = new QLabel(texte, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

TmodeAcqDlg::TmodeAcqDlg(TVarnelMainForm &fenetre)
    : QDialog(&fenetre), m_fenetre(fenetre), m_reglages(fenetre.reglages()), m_graphe(fenetre.graphe())
{
    setObjectName(QStringLiteral("modeAcqDlg"));
    setWindowTitle(QStringLiteral("Mode d'acquisition"));
    // The mode pages on the left, the graph options and the buttons on the right: short
    // enough for a 600-pixel screen.
    auto *tout = new QHBoxLayout(this);
    auto *gauche = new QVBoxLayout;
    tout->addLayout(gauche, 1);

    auto *fonctionnement = new QGroupBox(QStringLiteral("Mode de fonctionnement"), this);
    auto *f = new QVBoxLayout(fonctionnement);
    PageMode = new QTabWidget(fonctionnement);
    PageMode->setObjectName(QStringLiteral("PageMode"));
    f->addWidget(PageMode);
    gauche->addWidget(fonctionnement, 1);

    NoteSeuil = new QLabel(QStringLiteral("Le déclenchement sur seuil est prévu pour des signaux lents \n"
                                          "(durée >1 s). Attention au bruit."),
                           this);
    NoteSeuil->setStyleSheet(QStringLiteral("color: red"));
    NoteSeuil->hide();
    gauche->addWidget(NoteSeuil);

    auto *droite = new QVBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    AbandonBtn = new QPushButton(QStringLiteral("&Abandon"), this);
    AbandonBtn->setObjectName(QStringLiteral("AbandonBtn"));
    droite->addWidget(OKBtn);
    droite->addWidget(AbandonBtn);

    auto *options = new QGroupBox(QStringLiteral("Options"), this);
    auto *o = new QGridLayout(options);
    GrilleCB = new QCheckBox(QStringLiteral("Grille"), options);
    AxeCB = new QCheckBox(QStringLiteral("Axe vertical"), options);
    LoupeCB = new QCheckBox(QStringLiteral("Loupe automatique"), options);
    DimPointSE = new QSpinBox(options);
    DimPointSE->setRange(0, 5);
    auto *trace = new QGroupBox(QStringLiteral("Tracé"), options);
    TraceRG = Choix(trace, {QStringLiteral("Automatique"), QStringLiteral("Ligne"), QStringLiteral("Motif"),
                            QStringLiteral("Ligne et motif")});
    o->addWidget(GrilleCB, 0, 0, 1, 2);
    o->addWidget(AxeCB, 1, 0, 1, 2);
    o->addWidget(LoupeCB, 2, 0, 1, 2);
    o->addWidget(new QLabel(QStringLiteral("Taille des motifs"), options), 3, 0);
    o->addWidget(DimPointSE, 3, 1);
    o->addWidget(trace, 4, 0, 1, 2);
    droite->addWidget(options);

    auto *position = new QGroupBox(QStringLiteral("Position des courbes"), this);
    PositionRG = Choix(position, {QStringLiteral("courbes superposées"), QStringLiteral("courbes séparées (\"empilées\")")});
    droite->addWidget(position);
    droite->addStretch(1);
    tout->addLayout(droite);
    connect(OKBtn, &QPushButton::clicked, this, &TmodeAcqDlg::OKBtnClick);
    connect(AbandonBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Pages, in their order on screen; each knows its mode.
    const auto ajoutePage = [&](int mode, const QString &titre, QWidget *page) {
        page->setProperty("tag", mode);
        m_pages[mode] = page;
        PageMode->addTab(page, titre);
    };

    auto *clavier = new QWidget;
    auto *k = new QGridLayout(clavier);
    NomEdit = new QLineEdit(clavier);
    NomEdit->setMaxLength(8);
    UniteEdit = new QLineEdit(clavier);
    UniteEdit->setMaxLength(20);
    MiniEdit = new QLineEdit(clavier);
    MaxiEdit = new QLineEdit(clavier);
    const QString nomsClavier[4] = {QStringLiteral("&Nom"), QStringLiteral("&Unité"), QStringLiteral("Mini"),
                                    QStringLiteral("Maxi")};
    QLineEdit *champsClavier[4] = {NomEdit, UniteEdit, MiniEdit, MaxiEdit};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(nomsClavier[i], clavier);
        l->setBuddy(champsClavier[i]);
        k->addWidget(l, i, 0);
        k->addWidget(champsClavier[i], i, 1);
    }
    k->setRowStretch(4, 1);
    ajoutePage(0, QStringLiteral("&Clavier"), clavier);

    ajoutePage(1, QStringLiteral("&Temporel"), construitPageTemporel());

    auto *longue = new QWidget;
    auto *lg = new QVBoxLayout(longue);
    for (const QString &ligne : {QStringLiteral("Acquisition longue durée "), QStringLiteral("Fréquence d'échantillonnage < 1 Hz"),
                                 QStringLiteral("Mesure de fréquence sur capsule synchro"),
                                 QStringLiteral("et mesure sur capsule analogique")})
        lg->addWidget(Texte(ligne, longue));
    auto *frequences = new QGroupBox(QStringLiteral("Fréquence du signal (Hz)"), longue);
    auto *fr = new QGridLayout(frequences);
    FreqMinEdit = new QLineEdit(frequences);
    FreqMinEdit->setToolTip(QStringLiteral("Les fréquences inférieures ne sont pas mesurées"));
    FreqMaxEdit = new QLineEdit(frequences);
    fr->addWidget(new QLabel(QStringLiteral("Minimum"), frequences), 0, 0);
    fr->addWidget(FreqMinEdit, 0, 1);
    fr->addWidget(new QLabel(QStringLiteral("Maximum"), frequences), 1, 0);
    fr->addWidget(FreqMaxEdit, 1, 1);
    lg->addWidget(frequences);
    lg->addStretch(1);
    ajoutePage(6, QStringLiteral("&Longue durée"), longue);

    auto *point = new QWidget;
    auto *p = new QGridLayout(point);
    AutomatiqueCB = new QCheckBox(QStringLiteral("Automatique"), point);
    EcartSE = new QSpinBox(point);
    EcartSE->setRange(1, 5);
    EcartSE->setSuffix(QStringLiteral(" %"));
    AbscisseCB = new QComboBox(point);
    AbscisseCB->setObjectName(QStringLiteral("AbscisseCB"));
    p->addWidget(AutomatiqueCB, 0, 0, 1, 2);
    p->addWidget(new QLabel(QStringLiteral("Ecart significatif"), point), 1, 0);
    p->addWidget(EcartSE, 1, 1);
    p->addWidget(new QLabel(QStringLiteral("Abscisse"), point), 2, 0);
    p->addWidget(AbscisseCB, 2, 1);
    p->setRowStretch(3, 1);
    ajoutePage(2, QStringLiteral("&Point par point"), point);

    const auto pageTexte = [&](int mode, const QString &titre, const QString &texte) {
        auto *page = new QWidget;
        auto *l = new QVBoxLayout(page);
        l->addWidget(Texte(texte, page));
        l->addStretch(1);
        ajoutePage(mode, titre, page);
        return l;
    };
    pageTexte(3, QStringLiteral("&Fotrak"), QStringLiteral("Acquisition par fourchette optique"));
    QVBoxLayout *cardiaque = pageTexte(5, QStringLiteral("Cardiaque"), QStringLiteral("Acquisition du pouls"));
    MoyenneSE = new QSpinBox(m_pages[5]);
    MoyenneSE->setRange(20, 200);
    cardiaque->insertWidget(1, new QLabel(QStringLiteral("Nombre pulsations (moyenne freq. cardiaque)"), m_pages[5]));
    cardiaque->insertWidget(2, MoyenneSE);
    pageTexte(4, QStringLiteral("Radar"), QStringLiteral("Acquisition de la distance par ultra son"));

    connect(PageMode, &QTabWidget::currentChanged, this, &TmodeAcqDlg::PageModeChange);
}

QWidget *TmodeAcqDlg::construitPageTemporel()
{
    auto *page = new QWidget;
    auto *rang = new QHBoxLayout(page);

    auto *balayage = new QGridLayout;
    const auto champ = [&](int ligne, const QString &nom, QLineEdit *&edit, TSpin *&spin) {
        edit = new QLineEdit(page);
        edit->setObjectName(nom + QStringLiteral("Edit"));
        edit->setFixedWidth(80);
        spin = new TSpin(page);
        spin->setObjectName(nom + QStringLiteral("Spin"));
        balayage->addWidget(new QLabel(nom, page), ligne, 0);
        balayage->addWidget(edit, ligne, 1);
        balayage->addWidget(spin, ligne, 2);
    };
    champ(0, QStringLiteral("Durée"), DureeEdit, DureeSpin);
    champ(1, QStringLiteral("Nombre"), NombreEdit, NombreSpin);
    champ(2, QStringLiteral("Tech"), TechEdit, TechSpin);
    champ(3, QStringLiteral("Fech"), FechEdit, FechSpin);
    DureeEdit->setReadOnly(true);
    NombreEdit->setReadOnly(true);
    balayage->setRowStretch(4, 1);
    rang->addLayout(balayage);

    TVarnelMainForm &w = m_fenetre;
    connect(DureeSpin, &TSpin::haut, this, [this, &w] {
        m_reglages.DureeAcq = Duree125(m_reglages.DureeAcq * 2.15);
        w.SetDuree();
        AfficheBalayage();
    });
    connect(DureeSpin, &TSpin::bas, this, [this, &w] {
        m_reglages.DureeAcq = Duree125(m_reglages.DureeAcq / 2.15);
        w.SetDuree();
        AfficheBalayage();
    });
    connect(NombreSpin, &TSpin::haut, this, [this, &w] {
        w.NombreHaut();
        w.AjusteDeltat();
        AfficheBalayage();
    });
    connect(NombreSpin, &TSpin::bas, this, [this, &w] {
        w.NombreBas();
        w.AjusteDeltat();
        AfficheBalayage();
    });
    connect(TechSpin, &TSpin::haut, this, [this] { periode(true); });
    connect(TechSpin, &TSpin::bas, this, [this] { periode(false); });
    // A higher frequency is a shorter period.
    connect(FechSpin, &TSpin::haut, this, [this] { periode(false); });
    connect(FechSpin, &TSpin::bas, this, [this] { periode(true); });
    connect(TechEdit, &QLineEdit::editingFinished, this, [this, &w] {
        if (const auto p = ParseDuree(TechEdit->text())) {
            m_reglages.PeriodeEch = *p;
            w.SetDeltat();
        }
        AfficheBalayage();
    });
    connect(FechEdit, &QLineEdit::editingFinished, this, [this, &w] {
        if (const auto p = ParseFrequence(FechEdit->text())) {
            m_reglages.PeriodeEch = *p;
            w.SetDeltat();
        }
        AfficheBalayage();
    });
    TechEdit->installEventFilter(this);
    FechEdit->installEventFilter(this);

    auto *declenchement = new QVBoxLayout;
    VoieSeuilGB = new QGroupBox(QStringLiteral("Voie de synchronisation"), page);
    VoieSeuilRG = Choix(VoieSeuilGB, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                        Qt::Horizontal);
    SynchroGB = new QGroupBox(QStringLiteral("Déclenchement"), page);
    SynchroRG = Choix(SynchroGB, {QStringLiteral("&Front"), QStringLiteral("&Seuil"), QStringLiteral("&Relaxé"),
                                  QStringLiteral("&Clavier")});
    SeuilGB = new QGroupBox(QStringLiteral("Valeur du seuil"), page);
    auto *s = new QGridLayout(SeuilGB);
    SeuilScroll = new QScrollBar(Qt::Horizontal, SeuilGB);
    SeuilScroll->setRange(24, 1000);
    SeuilLabel = new QLabel(SeuilGB);
    RazSeuilBtn = new QPushButton(QStringLiteral("RàZ"), SeuilGB);
    RazSeuilBtn->setToolTip(QStringLiteral("RàZ"));
    RazSeuilBtn->setStatusTip(QStringLiteral("Seuil à zéro"));
    s->addWidget(SeuilScroll, 0, 0, 1, 2);
    s->addWidget(SeuilLabel, 1, 0);
    s->addWidget(RazSeuilBtn, 1, 1);
    MonocoupCB = new QCheckBox(QStringLiteral("Monocoup"), page);
    PreAcqGB = new QGroupBox(QStringLiteral("Préacquisition"), page);
    auto *pa = new QVBoxLayout(PreAcqGB);
    PreAcqScroll = new QSlider(Qt::Horizontal, PreAcqGB);
    PreAcqScroll->setRange(0, 100);
    pa->addWidget(PreAcqScroll);
    FrontGB = new QGroupBox(QStringLiteral("&Front"), page);
    FrontRG = Choix(FrontGB, {QStringLiteral("&Descendant"), QStringLiteral("&Montant")}, Qt::Horizontal);
    // The trigger choice and its edge beside the channel, threshold and pre-trigger settings.
    for (QWidget *w : {static_cast<QWidget *>(SynchroGB), static_cast<QWidget *>(FrontGB)})
        declenchement->addWidget(w);
    declenchement->addStretch(1);
    rang->addLayout(declenchement);
    auto *seuil = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(VoieSeuilGB), static_cast<QWidget *>(SeuilGB),
                       static_cast<QWidget *>(PreAcqGB), static_cast<QWidget *>(MonocoupCB)})
        seuil->addWidget(w);
    seuil->addStretch(1);
    rang->addLayout(seuil);

    connect(SynchroRG, &QButtonGroup::idClicked, this, &TmodeAcqDlg::SynchroRGClick);
    connect(SeuilScroll, &QScrollBar::valueChanged, this, &TmodeAcqDlg::AfficheSeuil);
    connect(VoieSeuilRG, &QButtonGroup::idClicked, this, &TmodeAcqDlg::AfficheSeuil);
    connect(RazSeuilBtn, &QPushButton::clicked, this, [this] { SeuilScroll->setValue(512); });
    connect(PreAcqScroll, &QSlider::valueChanged, this,
            [this](int v) { PreAcqGB->setTitle(QStringLiteral("Préacquisition %1%").arg(v)); });
    return page;
}

int TmodeAcqDlg::modeDePage(int index) const
{
    const QWidget *p = PageMode->widget(index);
    return p ? p->property("tag").toInt() : -1;
}

void TmodeAcqDlg::periode(bool monte)
{
    m_reglages.PeriodeEch = Duree125(monte ? m_reglages.PeriodeEch * 2.15 : m_reglages.PeriodeEch / 2.15);
    m_fenetre.SetDeltat();
    AfficheBalayage();
}

void TmodeAcqDlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TmodeAcqDlg::FormActivate()
{
    const Tgraphe &g = m_graphe;
    const TVarnelMainForm &w = m_fenetre;
    const TmodeAcquisition mode = m_reglages.ModeAcquisition;
    const bool stimul = g.CapsuleStimul;
    const auto montrePage = [&](TmodeAcquisition m, bool visible) {
        PageMode->setTabVisible(PageMode->indexOf(m_pages[m]), visible);
    };
    montrePage(maClavier, !stimul && mode != maFourchette && mode != maCardiaque);
    montrePage(maTemps, mode != maFourchette);
    const TMoteurAcquisition &moteur = m_fenetre.moteur();
    montrePage(maLongueDuree, moteur.session.PeriodePermis && mode != maFourchette && moteur.reconnaissance.NbreEF > 0);
    montrePage(maPoint, !stimul && mode != maFourchette);
    montrePage(maFourchette, mode == maFourchette);
    montrePage(maCardiaque, mode == maCardiaque);
    montrePage(maRadar, mode == maRadar);
    PageMode->setCurrentWidget(m_pages[mode]);

    LoupeCB->setChecked(g.loupeAuto);
    Coche(PositionRG, g.AnalyseurLogique ? 1 : 0);
    Coche(VoieSeuilRG, std::clamp(m_reglages.VoieSeuil, 0, 3));
    PreAcqScroll->setValue(Arrondi(g.PreAcq * 100));
    PreAcqGB->setTitle(QStringLiteral("Préacquisition %1%").arg(PreAcqScroll->value()));
    AutomatiqueCB->setChecked(g.PointAuto);
    EcartSE->setValue(std::clamp(m_reglages.EcartAuto, 1, 5));
    FreqMinEdit->setText(FormatReel4(w.reglages().FreqMin));
    FreqMaxEdit->setText(FormatReel4(w.reglages().FreqMax));
    MonocoupCB->setChecked(g.monocoup);
    Coche(SynchroRG, m_reglages.ModeSynchro);
    Coche(TraceRG, int(g.modeTrace));
    GrilleCB->setChecked(g.quadrillage);
    Coche(FrontRG, g.montant ? 1 : 0);

    SynchroGB->setVisible(!stimul);
    FrontGB->setVisible(m_reglages.ModeSynchro == msFront || m_reglages.ModeSynchro == msSeuil);
    FrontGB->setTitle(m_reglages.ModeSynchro == msFront ? QStringLiteral("&Front") : QStringLiteral("&Sens"));
    const bool seuil = m_reglages.ModeSynchro == msSeuil;
    SeuilGB->setVisible(seuil);
    VoieSeuilGB->setVisible(seuil);
    NoteSeuil->setVisible(seuil && PageMode->currentWidget() == m_pages[1]);
    // As after a click on the trigger choice.
    PreAcqGB->setVisible(seuil);
    MonocoupCB->setVisible(m_reglages.ModeSynchro == msUtilisateur);
    modif = false;

    AxeCB->setChecked(g.avecUnAxe);
    DimPointSE->setValue(std::clamp(m_graphe.DimPoint, 0, 5));
    const Tcourbe &x = g.voie(voieX);
    NomEdit->setText(x.nom);
    UniteEdit->setText(x.nomUnite());
    MiniEdit->setText(FormatGeneral(x.Mini, 15, 2));
    MaxiEdit->setText(FormatGeneral(x.Maxi, 15, 2));
    SeuilScroll->setValue(g.valeurSynchro);

    AbscisseCB->clear();
    for (int v = 0; v < 4; ++v)
        AbscisseCB->addItem(g.voie(v).active ? g.voie(v).nom : QString());
    AbscisseCB->setCurrentIndex(g.voieAbscisse >= 0 && g.voieAbscisse < 4 ? g.voieAbscisse : 0);

    AfficheBalayage();
    MoyenneSE->setValue(w.MoyenneCardiaque);
    AfficheSeuil();
}

void TmodeAcqDlg::SynchroRGClick(int synchro)
{
    if (!EstModeSynchro(synchro))
        return;
    m_reglages.ModeSynchro = TmodeSynchro(synchro);
    const bool seuil = synchro == msSeuil;
    MonocoupCB->setVisible(synchro == msUtilisateur);
    FrontGB->setVisible(seuil);
    SeuilGB->setVisible(seuil);
    VoieSeuilGB->setVisible(seuil);
    NoteSeuil->setVisible(seuil);
    PreAcqGB->setVisible(seuil);
}

void TmodeAcqDlg::PageModeChange()
{
    NoteSeuil->setVisible(PageMode->currentWidget() == m_pages[1] && m_reglages.ModeSynchro == msSeuil);
}

void TmodeAcqDlg::AfficheSeuil()
{
    const int v = std::max(VoieSeuilRG->checkedId(), 0);
    const Tcourbe &c = m_graphe.voie(v);
    SeuilLabel->setText(c.formatUnite(c.ValeurReal(quint16(SeuilScroll->value()))));
}

void TmodeAcqDlg::AfficheBalayage()
{
    DureeEdit->setText(FormatTemps(m_reglages.DureeAcq));
    TechEdit->setText(FormatTemps(m_reglages.PeriodeEch));
    const double periode = m_reglages.PeriodeEch;
    FechEdit->setText(periode > 0 ? m_fenetre.UniteHertz()->formatUnite(1 / periode) : QString());
    NombreEdit->setText(QString::number(m_graphe.NbreInter));
}

bool TmodeAcqDlg::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::KeyPress) {
        auto *touche = static_cast<QKeyEvent *>(evenement);
        if (touche->key() != Qt::Key_Return && touche->key() != Qt::Key_Enter) {
            const ChampSaisi champ = objet == FechEdit ? ChampSaisi::FrequenceDialogue : ChampSaisi::PeriodeDialogue;
            for (const QChar c : touche->text())
                if (!CaractereAccepte(champ, c))
                    return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

void TmodeAcqDlg::ChoixMode(TmodeAcquisition mode)
{
    Tgraphe &g = m_graphe;
    switch (mode) {
    case maClavier:
        g.voieAbscisse = voieX;
        g.traceLigne = false;
        g.traceMotif = true;
        break;
    case maTemps:
        g.voieAbscisse = voieTemps;
        break;
    case maPoint:
        g.voieAbscisse = std::max(AbscisseCB->currentIndex(), 0);
        g.traceLigne = false;
        g.traceMotif = true;
        break;
    case maFourchette:
        g.voieAbscisse = voieTemps;
        g.traceLigne = true;
        g.traceMotif = true;
        break;
    case maRadar:
    case maCardiaque:
    case maLongueDuree:
        break;
    }
}

void TmodeAcqDlg::OKBtnClick()
{
    Tgraphe &g = m_graphe;
    TVarnelMainForm &w = m_fenetre;
    w.MoyenneCardiaque = MoyenneSE->value();
    const int mode = modeDePage(PageMode->currentIndex());
    modif = mode != m_reglages.ModeAcquisition;
    m_reglages.ModeAcquisition = TmodeAcquisition(std::clamp(mode, 0, NbreModesAcquisition - 1));
    g.PointAuto = AutomatiqueCB->isChecked();
    m_reglages.EcartAuto = EcartSE->value();
    g.AnalyseurLogique = PositionRG->checkedId() == 1;
    g.monocoup = MonocoupCB->isChecked();
    g.montant = FrontRG->checkedId() == 1;
    g.modeTrace = TmodeTrace(std::max(TraceRG->checkedId(), 0));
    g.quadrillage = GrilleCB->isChecked();
    g.avecUnAxe = AxeCB->isChecked();
    g.loupeAuto = LoupeCB->isChecked();
    m_graphe.DimPoint = DimPointSE->value();

    // A limit that is not a number is reported and ends the list here; the dialog still closes.
    for (QLineEdit *champ : {FreqMinEdit, FreqMaxEdit}) {
        bool ok = false;
        const double v = champ->text().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            w.afficheErreur(QStringLiteral("« %1 » n'est pas une valeur numérique correcte").arg(champ->text()));
            accept();
            return;
        }
        (champ == FreqMinEdit ? w.reglages().FreqMin : w.reglages().FreqMax) = v;
    }

    ChoixMode(m_reglages.ModeAcquisition);
    g.valeurSynchro = qint16(SeuilScroll->value());
    g.PreAcq = PreAcqScroll->value() / 100.0;
    int seuil = std::max(VoieSeuilRG->checkedId(), 0);
    if (!g.voie(seuil).active)
        for (int v = 0; v < 4; ++v)
            if (g.voie(v).active) {
                seuil = v;
                break;
            }
    m_reglages.VoieSeuil = seuil;
    if (m_reglages.ModeAcquisition == maClavier) {
        Tcourbe &x = g.voie(voieX);
        x.nom = NomEdit->text();
        x.setNomUnite(UniteEdit->text());
        x.active = true;
        double mini = LitReel(MiniEdit->text());
        double maxi = LitReel(MaxiEdit->text());
        if (mini == valeurAbsente)
            mini = 0;
        if (maxi == valeurAbsente)
            maxi = 5;
        OrdonneBornes(mini, maxi);
        x.Mini = mini;
        x.Maxi = maxi;
    }
    accept();
}
