/*
 * Edits a pulse train held in a shared TsortieBinaire: start, width, spacing and count, each in a
 * spin box. Each change handler writes its value straight into the TsortieBinaire, shows it in
 * milliseconds where it is a time, and repaints the preview. The preview widget recomputes the
 * pattern from the acquisition duration at each paint and draws it as steps. Values are live as
 * soon as a spin box changes; OK only closes the dialog.
 */
#include "channels/SortieBinDlg.h"

#include "link/Reglages.h"
#include "link/SortieBinaire.h"
#include "shell/Aide.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The pattern on a scope-like strip: time from the first to the last point across the width,
// levels Mini..Maxi from bottom to top.
class TOscilloSortie : public QWidget
{
public:
    TOscilloSortie(TsortieBinaire &sortie, const TreglagesAcquisition &reglages, QWidget *parent)
        : QWidget(parent), m_sortie(sortie), m_reglages(reglages)
    {
        setObjectName(QStringLiteral("Oscillo"));
        setMinimumSize(320, 100);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QRect limite = rect().adjusted(0, 0, -1, -1);
        // Recomputed at every paint from the current pulse settings and duration, so the picture
        // follows each spin change.
        m_sortie.calcVecteur(m_reglages.DureeAcq);
        const int n = m_sortie.NbrePoints;
        const double t0 = m_sortie.vecteurX[0];
        const double t1 = m_sortie.vecteurX[size_t(n - 1)];
        // If all times are equal, Ax is 0 and every point lands on the left edge.
        const double Ax = t1 > t0 ? limite.width() / (t1 - t0) : 0;
        // Negative because screen y grows downward: Mini maps to the bottom edge and Maxi to the
        // top.
        const double Ay = -limite.height() / (TsortieBinaire::Maxi - TsortieBinaire::Mini);
        const auto x = [&](int i) { return limite.left() + Ax * (m_sortie.vecteurX[size_t(i)] - t0); };
        const auto y = [&](int i) { return limite.bottom() + Ay * (m_sortie.vecteurAff[size_t(i)] - TsortieBinaire::Mini); };
        p.setPen(Qt::blue);
        QPointF courant(x(0), y(0));
        // Each point draws a vertical line at the previous x up or down to its own level, then a
        // horizontal one to its own x. A level therefore holds from the previous point's time to
        // its own.
        for (int i = 0; i < n; ++i) {
            const QPointF vertical(courant.x(), y(i));
            p.drawLine(courant, vertical);
            const QPointF horizontal(x(i), y(i));
            p.drawLine(vertical, horizontal);
            courant = horizontal;
        }
    }

private:
    TsortieBinaire &m_sortie;
    const TreglagesAcquisition &m_reglages;
};

QString EnMillisecondes(int ticks)
{
    // Ticks times DureeTick times 1000, with one decimal.
    return QString::number(ticks * TsortieBinaire::DureeTick * 1000, 'f', 1);
}

} // namespace

TSortieBinDlg::TSortieBinDlg(TsortieBinaire &sortie, const TreglagesAcquisition &reglages, QWidget *parent)
    : QDialog(parent), m_sortie(sortie)
{
    setObjectName(QStringLiteral("SortieBinDlg"));
    setWindowTitle(QStringLiteral("Capsule stimulation "));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *tout = new QVBoxLayout(this);
    auto *groupe = new QGroupBox(QStringLiteral("Paramètres des impulsions"), this);
    auto *grille = new QGridLayout(groupe);
    // Each spin box starts at 1. When `ms` is given, a read-only field in column 2 shows the time
    // in milliseconds; the count has no such field.
    const auto ligne = [&](int rang, const QString &texte, QSpinBox *&spin, int maximum, QLineEdit **ms) {
        spin = new QSpinBox(groupe);
        spin->setRange(1, maximum);
        auto *etiquette = new QLabel(texte, groupe);
        etiquette->setBuddy(spin);
        grille->addWidget(etiquette, rang, 0);
        grille->addWidget(spin, rang, 1);
        if (ms) {
            *ms = new QLineEdit(groupe);
            (*ms)->setReadOnly(true);
            grille->addWidget(*ms, rang, 2);
        }
    };
    ligne(0, QStringLiteral("&Début (ms)"), DebutSE, 1024, &DebutEdit);
    ligne(1, QStringLiteral("&Largeur (ms)"), LargeurSE, 1024, &LargeurEdit);
    ligne(2, QStringLiteral("&Distance (ms)"), DistanceSE, 1024, &DistanceEdit);
    ligne(3, QStringLiteral("&Nombre"), NbreSE, TsortieBinaire::PulsesMax, nullptr);
    tout->addWidget(groupe);
    Oscillo = new TOscilloSortie(sortie, reglages, this);
    tout->addWidget(Oscillo, 1);
    auto *boutons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setDefault(true);
    HelpBtn = new QPushButton(QStringLiteral("&Aide"), this);
    boutons->addStretch();
    boutons->addWidget(OKBtn);
    boutons->addWidget(HelpBtn);
    tout->addLayout(boutons);
    DonneContexteAide(this, 14);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { MontreAide(this); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Connected only once all spin boxes exist, since LargeurSEChange touches DistanceSE.
    connect(DebutSE, &QSpinBox::valueChanged, this, &TSortieBinDlg::DebutSEChange);
    connect(LargeurSE, &QSpinBox::valueChanged, this, &TSortieBinDlg::LargeurSEChange);
    connect(DistanceSE, &QSpinBox::valueChanged, this, &TSortieBinDlg::DistanceSEChange);
    connect(NbreSE, &QSpinBox::valueChanged, this, &TSortieBinDlg::NbreSEChange);
}

void TSortieBinDlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Read before any change: setting one spin edit stores its value at once.
    const int nombre = m_sortie.NbrePulse, largeur = m_sortie.LargeurPulse;
    const int distance = m_sortie.DistancePulse, debut = m_sortie.DebutPulse;
    // The width is set before the spacing, so the spacing's minimum is already raised when its
    // value is set.
    NbreSE->setValue(nombre);
    LargeurSE->setValue(largeur);
    // The handlers are called directly because setValue emits nothing when the value is unchanged,
    // which would leave the millisecond field empty.
    LargeurSEChange(largeur);
    DistanceSE->setValue(distance);
    DistanceSEChange(distance);
    DebutSE->setValue(debut);
    DebutSEChange(debut);
    OKBtn->setFocus();
}

void TSortieBinDlg::DebutSEChange(int valeur)
{
    m_sortie.DebutPulse = valeur;
    DebutEdit->setText(EnMillisecondes(valeur));
    Oscillo->update();
}

void TSortieBinDlg::LargeurSEChange(int valeur)
{
    m_sortie.LargeurPulse = valeur;
    LargeurEdit->setText(EnMillisecondes(valeur));
    // Pulses never overlap.
    DistanceSE->setMinimum(valeur + 1);
    Oscillo->update();
}

void TSortieBinDlg::DistanceSEChange(int valeur)
{
    m_sortie.DistancePulse = valeur;
    DistanceEdit->setText(EnMillisecondes(valeur));
    Oscillo->update();
}

void TSortieBinDlg::NbreSEChange(int valeur)
{
    // The count has no millisecond field; only the stored value and the preview change.
    m_sortie.NbrePulse = valeur;
    Oscillo->update();
}
