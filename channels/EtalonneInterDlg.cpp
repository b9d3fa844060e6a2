/*
 * Runs the two-point calibration. Each non-spontaneous show reloads the fields from the capsule
 * table and starts a 500 ms poll. Each tick puts the live reading into the gauge of the active
 * point and records in m_lu whether that reading came from the interface. Validating point 1 moves
 * the poll to point 2. Validating point 2, or "Linéaire en tension", which takes the capsule's
 * zero instead, checks the typed values and the flags. calibre then fits the line and writes the
 * range, the flag and the significance to the channel before accepting.
 */
#include "channels/EtalonneInterDlg.h"

#include "channels/ReglagesVoie.h"
#include "graph/Courbe.h"
#include "link/LectureEntree.h"
#include "link/LienZelmo.h"
#include "model/Capsule.h"
#include "model/Dialogues.h"
#include "model/FormatNombre.h"
#include "model/Numerique.h"
#include "shell/Aide.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QPushButton *Bouton(const QString &texte, QWidget *parent)
{
    auto *b = new QPushButton(texte, parent);
    // Enter in a value field validates its point, never a button.
    b->setAutoDefault(false);
    // The dialog has a fixed size, so hiding Point1 or Point2 must not make the grid reflow; the
    // hidden button keeps its space.
    QSizePolicy p = b->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    b->setSizePolicy(p);
    return b;
}

QProgressBar *Jauge(QWidget *parent)
{
    auto *j = new QProgressBar(parent);
    // The same 0–1024 range as the raw readings, so a gauge's value is the reading itself and
    // Point2Click takes it back with value().
    j->setRange(0, 1024);
    j->setTextVisible(false);
    j->setMinimumWidth(160);
    return j;
}

} // namespace

TEtalonneInterDlg::TEtalonneInterDlg(TlienZelmo &lien, TDialogues &dialogues, QWidget *parent)
    : QDialog(parent), m_lien(lien), m_dialogues(dialogues)
{
    setObjectName(QStringLiteral("EtalonneInterDlg"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *tout = new QVBoxLayout(this);

    auto *signif = new QHBoxLayout;
    Label2 = new QLabel(QStringLiteral("&Signif."), this);
    EditSignif = new QLineEdit(this);
    EditSignif->setMaxLength(20);
    QFont fonte = EditSignif->font();
    fonte.setPixelSize(13);
    EditSignif->setFont(fonte);
    Label2->setBuddy(EditSignif);
    signif->addWidget(Label2);
    signif->addWidget(EditSignif, 1);
    tout->addLayout(signif);

    auto *points = new QGridLayout;
    Point1 = Bouton(QStringLiteral("Valider le premier point"), this);
    Point2 = Bouton(QStringLiteral("Valider le deuxième point"), this);
    EditInteractif1 = new QLineEdit(this);
    EditInteractif2 = new QLineEdit(this);
    GaugeInter1 = Jauge(this);
    QPalette bleu = GaugeInter1->palette();
    bleu.setColor(QPalette::Highlight, Qt::blue);
    GaugeInter1->setPalette(bleu);
    GaugeInter2 = Jauge(this);
    points->addWidget(Point1, 0, 0);
    points->addWidget(EditInteractif1, 0, 1);
    points->addWidget(GaugeInter1, 0, 2);
    points->addWidget(Point2, 1, 0);
    points->addWidget(EditInteractif2, 1, 1);
    points->addWidget(GaugeInter2, 1, 2);
    tout->addLayout(points);

    auto *bas = new QHBoxLayout;
    Point2Manuel = Bouton(QStringLiteral("Linéaire en tension"), this);
    CancelBtn = Bouton(QStringLiteral("&Abandon"), this);
    HelpBtn = Bouton(QStringLiteral("&Aide"), this);
    bas->addWidget(Point2Manuel);
    bas->addStretch();
    bas->addWidget(CancelBtn);
    bas->addWidget(HelpBtn);
    tout->addLayout(bas);
    // Fixed only after every widget is in place; hidden buttons still count towards the size
    // because they keep their space.
    setFixedSize(sizeHint());

    Timer.setInterval(500);
    connect(&Timer, &QTimer::timeout, this, &TEtalonneInterDlg::TimerTimer);
    connect(Point1, &QPushButton::clicked, this, &TEtalonneInterDlg::Point1Click);
    connect(Point2, &QPushButton::clicked, this, &TEtalonneInterDlg::Point2Click);
    connect(Point2Manuel, &QPushButton::clicked, this, &TEtalonneInterDlg::Point2ManuelClick);
    // Enter validates the point of its field, as its button would (when that button is offered).
    connect(EditInteractif1, &QLineEdit::returnPressed, this, [this] {
        if (Point1->isVisible())
            Point1Click();
    });
    connect(EditInteractif2, &QLineEdit::returnPressed, this, [this] {
        if (Point2->isVisible())
            Point2Click();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    DonneContexteAide(this, 11);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { MontreAide(this); });
}

void TEtalonneInterDlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show, such as the window being restored by the window system, keeps the typed
    // values and readings. Only a show requested by the program resets them.
    if (!e->spontaneous())
        FormActivate();
}

void TEtalonneInterDlg::hideEvent(QHideEvent *e)
{
    // Stops polling while the dialog is hidden, whatever way it was closed.
    Timer.stop();
    QDialog::hideEvent(e);
}

void TEtalonneInterDlg::FormActivate()
{
    if (!voieCourante)
        return;
    const Tcapsule &c = TableCapsules()[voieCourante->indexCapsule];
    EditInteractif1->setText(FormatReel4(c.Valeur0));
    EditInteractif2->setText(FormatReel4(c.valeur1024));
    GaugeInter1->setValue(0);
    // These gauge values are only a starting display. Because m_lu is cleared, pointsLus refuses
    // them until the interface has really answered.
    GaugeInter2->setValue(1024);
    m_lu = {false, false};
    m_silenceSignale = false;
    setWindowTitle(TitreEtalonnage(*voieCourante));
    point1Actif = true;
    Point1->show();
    Point2->hide();
    EditInteractif1->setFocus();
    // Done before the timer starts, so the first tick already finds the link in this mode.
    m_lien.ForceAscii();
    Timer.start();
}

void TEtalonneInterDlg::TimerTimer()
{
    // Skips a tick that arrives while an earlier read is still waiting, so two reads never overlap
    // on the link.
    if (!voieCourante || m_lectureEnCours)
        return;
    m_lectureEnCours = true;
    const std::optional<quint16> lecture = LitEntreeTexte(m_lien, *voieCourante);
    m_lectureEnCours = false;
    const int point = point1Actif ? 0 : 1;
    QProgressBar *jauge = point1Actif ? GaugeInter1 : GaugeInter2;
    if (lecture) {
        jauge->setValue(*lecture);
        // Only the point being read is marked as read; after Point1Click, point 1 keeps the flag
        // from its last tick.
        m_lu[size_t(point)] = true;
        m_silenceSignale = false;
        return;
    }
    // The point being read has no reading any more; the other keeps its own.
    jauge->setValue(0);
    m_lu[size_t(point)] = false;
    if (m_silenceSignale)
        return;
    // Said once per silence, with the polling paused while the box is up: a box every
    // half-second would leave no way to close the dialog.
    m_silenceSignale = true;
    // The timer is restarted only if the dialog is still shown after the message. If it was closed
    // meanwhile, hideEvent has already stopped the timer, and restarting it would poll a hidden
    // dialog.
    Timer.stop();
    pointsNonDefinis();
    if (isVisible())
        Timer.start();
}

void TEtalonneInterDlg::pointsNonDefinis()
{
    m_dialogues.AfficheErreur(QStringLiteral("Points d'étalonnage non définis"));
}

bool TEtalonneInterDlg::pointsLus(int nombre) const
{
    // pointsLus(1) needs only point 1; pointsLus(2) needs both.
    return m_lu[0] && (nombre < 2 || m_lu[1]);
}

void TEtalonneInterDlg::Point1Click()
{
    // Nothing is checked here. Gauge 1 freezes at its last reading because ticks now feed gauge 2,
    // and both points are checked together in Point2Click.
    point1Actif = false;
    EditInteractif2->setFocus();
    Point1->hide();
    Point2->show();
}

void TEtalonneInterDlg::Point2Click()
{
    valeurReel[0] = LitReel(EditInteractif1->text());
    valeurCan[0] = GaugeInter1->value();
    valeurReel[1] = LitReel(EditInteractif2->text());
    valeurCan[1] = GaugeInter2->value();
    // LitReel gives valueAbsente for text that is not a number. Either bad field, or a point never
    // read from the interface, shows the message and leaves the dialog open.
    if (valeurReel[0] == valeurAbsente || valeurReel[1] == valeurAbsente || !pointsLus(2)) {
        pointsNonDefinis();
        return;
    }
    const int offset = voieCourante->offset;
    // Example: with offset 12, a gauge at 300 becomes the raw reading 312 for the line.
    calibre({valeurCan[0] + offset, valeurReel[0]}, {valeurCan[1] + offset, valeurReel[1]});
}

void TEtalonneInterDlg::Point2ManuelClick()
{
    valeurReel[1] = 0;
    valeurCan[0] = GaugeInter1->value();
    valeurReel[0] = LitReel(EditInteractif1->text());
    if (valeurReel[0] == valeurAbsente || !pointsLus(1)) {
        pointsNonDefinis();
        return;
    }
    valeurCan[1] = ZeroLineaireEnTension(voieCourante->indexCapsule);
    // The capsule's zero is where its corrected reading is mid-scale (or 0).
    calibre({valeurCan[0] + voieCourante->offset, valeurReel[0]}, {valeurCan[1], 0});
}

void TEtalonneInterDlg::calibre(TpointEtalonnage p1, TpointEtalonnage p2)
{
    double y0 = 0;
    double y1024 = 0;
    // y0 and y1024 are used only when the result is reCalibre; any other result shows its message,
    // and the channel and dialog stay as they were.
    const TresultatEtalonnage resultat = DroiteEtalonnage(p1, p2, y0, y1024);
    if (resultat != reCalibre) {
        m_dialogues.AfficheErreur(MessageEtalonnage(resultat));
        return;
    }
    Tcourbe &v = *voieCourante;
    v.setMinMax(y0, y1024);
    v.EtalonnageFait = true;
    v.signif = EditSignif->text();
    accept();
}
