/*
 * Edits one synchro capsule channel of the graph, chosen by voieCourante, either as the trigger of
 * a time acquisition or as a frequency measurement. Each non-spontaneous showing runs
 * FormActivate, which copies the channel, the limits and the shared settings into the widgets and
 * then picks the page through ModeRGClick. The user's mode clicks also go to ModeRGClick. While
 * the dialog is shown, an analogue synchro is read on a timer into the label and bar, and hiding
 * the dialog stops the timer. Only OK writes back: in frequency mode it checks the limits first,
 * and it switches the acquisition and synchro settings to match the chosen mode.
 */
#include "channels/FrequenceDlg.h"

#include "channels/ControlesVoie.h"
#include "graph/Graphe.h"
#include "link/ReglagesCapteurs.h"
#include "link/Reglages.h"
#include "model/Capsule.h"
#include "model/Dialogues.h"
#include "model/FormatNombre.h"
#include "model/Numerique.h"
#include "shell/Aide.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Indices into Mode, in the order Choix numbers the mode buttons: 0 for the time synchro, 1 for
// frequency.
enum TchoixSynchro { csTemporelle, csFrequence };

// A falling or rising edge, as the trigger's direction is drawn.
QIcon ImageFront(bool montant)
{
    QPixmap p(24, 16);
    p.fill(Qt::transparent);
    QPainter peintre(&p);
    peintre.setPen(QPen(Qt::black, 2));
    const int haut = 3, bas = 13;
    // Screen y grows downward, so y 3 is the high level and y 13 the low one. With montant true
    // the line starts at 13 and jumps up to 3 at x 12, drawing a rising edge.
    const int avant = montant ? bas : haut, apres = montant ? haut : bas;
    const QPoint trace[] = {{1, avant}, {12, avant}, {12, apres}, {23, apres}};
    peintre.drawPolyline(trace, 4);
    return QIcon(p);
}

// Two exclusive choices in a titled group, numbered 0 and 1 in `groupe`.
QGroupBox *Choix(const QString &titre, const std::array<QString, 2> &items, std::array<QRadioButton *, 2> &boutons,
                 QButtonGroup *groupe, QWidget *parent, Qt::Orientation sens)
{
    auto *boite = new QGroupBox(titre, parent);
    QBoxLayout *rang = sens == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(boite))
                                              : static_cast<QBoxLayout *>(new QVBoxLayout(boite));
    for (int i = 0; i < 2; ++i) {
        boutons[size_t(i)] = new QRadioButton(items[size_t(i)], boite);
        // Each button's id is its index, so idClicked reports the same number that indexes
        // `boutons`.
        groupe->addButton(boutons[size_t(i)], i);
        rang->addWidget(boutons[size_t(i)]);
    }
    return boite;
}

} // namespace

TZelmoFrequenceDlg::TZelmoFrequenceDlg(TlienZelmo &lien, Tgraphe &graphe, TreglagesAcquisition &reglages,
                                       TreglagesCapteurs &capteurs, TDialogues &dialogues, QWidget *parent)
    : QDialog(parent), m_lien(lien), m_graphe(graphe), m_reglages(reglages), m_capteurs(capteurs),
      m_dialogues(dialogues)
{
    setObjectName(QStringLiteral("ZelmoFrequenceDlg"));
    setWindowTitle(QStringLiteral("Capsule synchro"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *tout = new QVBoxLayout(this);

    auto *haut = new QHBoxLayout;
    tout->addLayout(haut);
    // The frequency page sits at index 0 and the time page at index 1. ModeRGClick switches by
    // widget, not by index.
    PageControl1 = new QStackedWidget(this);
    frequenceTS = construitPageFrequence();
    TempsTS = construitPageTemps();
    PageControl1->addWidget(frequenceTS);
    PageControl1->addWidget(TempsTS);
    haut->addWidget(PageControl1, 1);
    haut->addLayout(ColonneBoutons(this, OKBtn, CancelBtn, HelpBtn));
    tout->addLayout(LigneCouleurMotif(this, CouleurCombo, PointCombo));

    LabelValeur = new QLabel(QStringLiteral("Valeur"), this);
    LabelValeur->setObjectName(QStringLiteral("LabelValeur"));
    tout->addWidget(LabelValeur);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 1024);
    ProgressBar1->setTextVisible(false);
    tout->addWidget(ProgressBar1);

    m_modes = new QButtonGroup(this);
    ModeRG = Choix(QStringLiteral("Mode de fonctionnement"),
                   {QStringLiteral("Synchro pour acquisition temporelle"), QStringLiteral("Mesure de fréquence")}, Mode,
                   m_modes, this, Qt::Vertical);
    tout->addWidget(ModeRG);
    // The size is fixed from the hint of the complete layout, widened to at least 400 pixels.
    // Later visibility changes do not resize the dialog.
    setFixedSize(sizeHint().expandedTo(QSize(400, 0)));

    // About three readings a second, taken only while FormActivate has started the timer for an
    // analogue synchro.
    Timer.setInterval(330);
    connect(&Timer, &QTimer::timeout, this, &TZelmoFrequenceDlg::TimerTimer);
    // idClicked fires only on user clicks, never on setChecked, which is why FormActivate calls
    // ModeRGClick itself.
    connect(m_modes, &QButtonGroup::idClicked, this, &TZelmoFrequenceDlg::ModeRGClick);
    connect(OKBtn, &QPushButton::clicked, this, &TZelmoFrequenceDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    DonneContexteAide(this, 7);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { MontreAide(this); });
}

QWidget *TZelmoFrequenceDlg::construitPageFrequence()
{
    // The page is made without a parent; PageControl1->addWidget in the constructor takes it over.
    auto *page = new QWidget;
    auto *colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(0, 0, 0, 0);
    GrandeurGB = new QGroupBox(QStringLiteral("&Grandeur physique"), page);
    auto *g = new QGridLayout(GrandeurGB);
    // The lambda caps the field's length and makes the label its buddy, so the label's & shortcut
    // focuses the field. The label goes in column 0 and the field in column 1.
    const auto ligne = [g](int rang, const QString &texte, QLineEdit *champ, int longueur) {
        champ->setMaxLength(longueur);
        auto *etiquette = new QLabel(texte, champ->parentWidget());
        etiquette->setBuddy(champ);
        g->addWidget(etiquette, rang, 0);
        g->addWidget(champ, rang, 1);
    };
    EditNom = new QLineEdit(GrandeurGB);
    EditNom->installEventFilter(new TfiltreSymbole(EditNom));
    EditSignif = new QLineEdit(GrandeurGB);
    EditMax = new QLineEdit(GrandeurGB);
    EditMax->setToolTip(QStringLiteral("Affichage"));
    EditMax->setStatusTip(QStringLiteral("Maximum de l'affichage"));
    EditMin = new QLineEdit(GrandeurGB);
    EditMin->setToolTip(QStringLiteral("Acquisition"));
    EditMin->setStatusTip(QStringLiteral("Minimum de la mesure"));
    ligne(0, QStringLiteral("&Nom"), EditNom, 8);
    ligne(1, QStringLiteral("&Signif."), EditSignif, 20);
    ligne(2, QStringLiteral("Maxi"), EditMax, 20);
    ligne(3, QStringLiteral("Mini"), EditMin, 20);
    // Unite[1], turns per minute, is the button whose state OK stores in FreqTourMin.
    UniteRG = Choix(QStringLiteral("Unité"), {QStringLiteral("Hz"), QStringLiteral("tours/minute")}, Unite,
                    new QButtonGroup(this), GrandeurGB, Qt::Horizontal);
    g->addWidget(UniteRG, 4, 0, 1, 2);
    colonne->addWidget(GrandeurGB);
    return page;
}

QWidget *TZelmoFrequenceDlg::construitPageTemps()
{
    auto *page = new QWidget;
    auto *colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(0, 0, 0, 0);
    MontantRG = Choix(QStringLiteral("Sens"), {QStringLiteral("&Down"), QStringLiteral("&Up")}, Montant,
                      new QButtonGroup(this), page, Qt::Horizontal);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the falling edge and 1 the rising one, matching m_graphe.montant as read and
        // stored.
        Montant[size_t(i)]->setIcon(ImageFront(i == 1));
        Montant[size_t(i)]->setToolTip(i == 1 ? QStringLiteral("Front montant") : QStringLiteral("Front descendant"));
    }
    colonne->addWidget(MontantRG);
    colonne->addStretch();
    return page;
}

void TZelmoFrequenceDlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, as when a minimised window is restored.
    // Skipping them keeps what the user typed instead of reloading the channel.
    if (!e->spontaneous())
        FormActivate();
}

void TZelmoFrequenceDlg::hideEvent(QHideEvent *e)
{
    Timer.stop();
    QDialog::hideEvent(e);
}

void TZelmoFrequenceDlg::FormActivate()
{
    Tcourbe &v = m_graphe.voie(voieCourante);
    Unite[m_capteurs.FreqTourMin ? 1 : 0]->setChecked(true);
    // setText also clears the field's modified flag, which OKBtnClick tests before replacing the
    // channel's meaning.
    EditSignif->setText(v.signif);
    // The limits come from the caller's FreqMax and FreqMin, not from the channel.
    EditMax->setText(FormatReel4(FreqMax));
    EditMin->setText(FormatReel4(FreqMin));
    CouleurCombo->choisit(v.couleur);
    PointCombo->setCurrentIndex(int(v.Motif));
    Montant[m_graphe.montant ? 1 : 0]->setChecked(true);

    // Only the analogue synchro has a level worth showing.
    const bool analogique = v.indexCapsule == RoleCapsule::SynchroAnalogique;
    LabelValeur->setVisible(analogique);
    ProgressBar1->setVisible(analogique);
    // The label and bar are reset at each opening, so no old reading shows before the first tick.
    LabelValeur->setText(QStringLiteral("Valeur"));
    ProgressBar1->setValue(0);
    if (analogique)
        Timer.start();

    // Any acquisition mode other than maTemps counts as a frequency measurement here.
    if (m_reglages.ModeAcquisition == maTemps) {
        Mode[csTemporelle]->setChecked(true);
    } else {
        // A frequency is named f: "V1" becomes "f1".
        if (v.nom.startsWith(u'V'))
            v.nom[0] = u'f';
        Mode[csFrequence]->setChecked(true);
    }
    // Must follow the setChecked calls, since checking a button from code emits no idClicked.
    ModeRGClick();
    // Filled after the possible V-to-f rename, which is already in the channel even if the dialog
    // is then cancelled.
    EditNom->setText(v.nom);
    modif = false;
    OKBtn->setFocus();
}

void TZelmoFrequenceDlg::ModeRGClick()
{
    // Reads the button state rather than a clicked id, so the same code serves the signal and the
    // direct call.
    const bool frequence = Mode[csFrequence]->isChecked();
    PageControl1->setCurrentWidget(frequence ? frequenceTS : TempsTS);
    for (QWidget *w : {static_cast<QWidget *>(EditMax), static_cast<QWidget *>(EditMin),
                       static_cast<QWidget *>(UniteRG)})
        w->setVisible(frequence);
}

void TZelmoFrequenceDlg::TimerTimer()
{
    // A reading lets the window's events run: the next tick must not start another inside it.
    if (m_lectureEnCours)
        return;
    m_lectureEnCours = true;
    MontreLecture(m_lien, m_graphe.voie(voieCourante), *LabelValeur, *ProgressBar1);
    m_lectureEnCours = false;
}

bool TZelmoFrequenceDlg::litLimite(QLineEdit *champ, double &valeur)
{
    const double lu = LitReel(champ->text());
    if (lu == valeurAbsente || !std::isfinite(lu)) {
        m_dialogues.AfficheErreur(QStringLiteral("« %1 » n'est pas une valeur numérique correcte").arg(champ->text()));
    } else if (lu <= 0) {
        m_dialogues.AfficheErreur(QStringLiteral("La fréquence doit être positive : %1").arg(champ->text()));
    } else {
        valeur = lu;
        return true;
    }
    // On failure the field is focused with its text selected, and `valeur` is left as it was.
    champ->setFocus();
    champ->selectAll();
    return false;
}

void TZelmoFrequenceDlg::OKBtnClick()
{
    const bool frequence = Mode[csFrequence]->isChecked();
    // The limits matter only to a frequency measurement; typed wrong, the dialog stays open.
    double maxi = FreqMax, mini = FreqMin;
    // Short-circuit: a bad maximum stops the check before the minimum is read, so only the first
    // bad field is reported and focused.
    if (frequence && (!litLimite(EditMax, maxi) || !litLimite(EditMin, mini)))
        return;
    Tcourbe &v = m_graphe.voie(voieCourante);
    // The name, unit, colour and symbol are stored in both modes.
    v.nom = EditNom->text();
    m_capteurs.FreqTourMin = Unite[1]->isChecked();
    // A capsule's meaning may be longer than the field holds: kept whole unless retyped.
    if (EditSignif->isModified())
        v.signif = EditSignif->text();
    v.couleur = CouleurCombo->couleur();
    v.Motif = PointCombo->motif();
    FreqMax = maxi;
    FreqMin = mini;
    v.mesureFreq = frequence;
    m_graphe.montant = Montant[1]->isChecked();
    if (frequence) {
        // Only a time acquisition is switched to maPoint; any other non-time mode is kept.
        if (m_reglages.ModeAcquisition == maTemps)
            m_reglages.ModeAcquisition = maPoint;
        v.setNomUnite(m_capteurs.FreqTourMin ? QStringLiteral("tr/min") : QStringLiteral("Hz"));
        // The display range runs from 0 to FreqMax; FreqMin does not enter the channel's range
        // here.
        v.Mini = 0;
        v.Maxi = FreqMax;
        v.CalculMinMax(m_reglages.MilliPermis);
    } else {
        m_reglages.ModeAcquisition = maTemps;
        // Time mode makes time the graph's abscissa, and the capsule's role picks the synchro: an
        // analogue level or an edge.
        m_graphe.voieAbscisse = voieTemps;
        m_reglages.ModeSynchro = v.indexCapsule == RoleCapsule::SynchroAnalogique ? msAnalogique : msFront;
    }
    accept();
}
