/*
 * Edits the optical fork's settings, held in TreglagesCapteurs, and shows its live position while
 * the dialog is open. Every show reloads the fields from the settings, sends the two position
 * commands and starts a 250 ms poll. Each tick asks for the count and converts it with the stored
 * distance per stripe, not the one being typed. OK writes the three fields back only if that
 * distance is a finite, non-zero number. Défaut writes its values into the settings at once and
 * runs the show routine again.
 */
#include "channels/FotrakDlg.h"

#include "link/DecodeursSpeciaux.h"
#include "link/LienZelmo.h"
#include "link/ReglagesCapteurs.h"
#include "model/Dialogues.h"
#include "model/FormatNombre.h"
#include "model/Numerique.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TFotrakCfg::TFotrakCfg(TlienZelmo &lien, TreglagesCapteurs &reglages, TDialogues &dialogues, QWidget *parent)
    : QDialog(parent), m_lien(lien), m_reglages(reglages), m_dialogues(dialogues)
{
    setObjectName(QStringLiteral("FotrakCfg"));
    setWindowTitle(QStringLiteral("Fotrak"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *tout = new QVBoxLayout(this);
    auto *grille = new QGridLayout;
    tout->addLayout(grille);
    const auto ligne = [&](int rang, const QString &texte, QLineEdit *champ) {
        auto *etiquette = new QLabel(texte, this);
        // The buddy lets the label's & shortcut move focus to the field; the third row has no
        // shortcut.
        etiquette->setBuddy(champ);
        grille->addWidget(etiquette, rang, 0);
        grille->addWidget(champ, rang, 1);
    };
    NomEdit = new QLineEdit(this);
    NomEdit->setObjectName(QStringLiteral("NomEdit"));
    NomEdit->setMaxLength(8);
    UniteEdit = new QLineEdit(this);
    UniteEdit->setObjectName(QStringLiteral("UniteEdit"));
    TailleTraitEdit = new QLineEdit(this);
    TailleTraitEdit->setObjectName(QStringLiteral("TailleTraitEdit"));
    ligne(0, QStringLiteral("&Nom"), NomEdit);
    ligne(1, QStringLiteral("&Unité"), UniteEdit);
    ligne(2, QStringLiteral("Taille du trait"), TailleTraitEdit);
    PositionLabel = new QLabel(QStringLiteral("Position"), this);
    PositionLabel->setObjectName(QStringLiteral("PositionLabel"));
    QFont grand = PositionLabel->font();
    grand.setPointSize(grand.pointSize() + 4);
    grand.setBold(true);
    PositionLabel->setFont(grand);
    tout->addWidget(PositionLabel);

    auto *boutons = new QHBoxLayout;
    tout->addLayout(boutons);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Abandon"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    DefautBtn = new QPushButton(QStringLiteral("&Défaut"), this);
    DefautBtn->setObjectName(QStringLiteral("DefautBtn"));
    boutons->addWidget(OKBtn);
    boutons->addWidget(BitBtn2);
    boutons->addWidget(DefautBtn);
    setFixedSize(sizeHint());

    Timer.setInterval(250);
    connect(&Timer, &QTimer::timeout, this, &TFotrakCfg::TimerTimer);
    connect(OKBtn, &QPushButton::clicked, this, &TFotrakCfg::OKBtnClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(DefautBtn, &QPushButton::clicked, this, &TFotrakCfg::DefautBtnClick);
}

void TFotrakCfg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Unlike the calibration dialog, every show reloads the fields, including spontaneous ones, so
    // text typed before a window restore is replaced by the stored settings.
    FormActivate();
}

void TFotrakCfg::hideEvent(QHideEvent *e)
{
    Timer.stop();
    QDialog::hideEvent(e);
}

void TFotrakCfg::FormActivate()
{
    TailleTraitEdit->setText(FormatReel4(m_reglages.FotrakPas));
    UniteEdit->setText(m_reglages.FotrakUnite);
    NomEdit->setText(m_reglages.FotrakNom);
    PositionLabel->setText(QStringLiteral("Position"));
    m_lien.ForceAscii();
    // Sent once on each activation, before the poll starts.
    m_lien.ecritZelmo("ZRPOSITION", false);
    m_lien.ecritZelmo("ZPOSITION 2", false);
    Timer.start();
    OKBtn->setFocus();
}

void TFotrakCfg::TimerTimer()
{
    QByteArray reponse;
    bool nombre = false;
    // A count is accepted only when a reply arrives and its trimmed text is a whole integer.
    // Example: "1532" with surrounding whitespace passes, while an empty or garbled reply leaves
    // nombre false.
    const int compte = m_lien.WaitCRLF("ZLPOSITION", reponse, 3) ? reponse.trimmed().toInt(&nombre) : 0;
    if (!nombre) {
        // A count of 0 would read as a position tens of metres away.
        PositionLabel->setText(QStringLiteral("Position : pas de réponse"));
        return;
    }
    // Example: with the default distance of 0.0018 and a count 1000 above PositionReposFotrak, the
    // position is 1.8. The name and unit come from the fields as typed, but the distance is the
    // stored one.
    const double position = (compte - PositionReposFotrak) * m_reglages.FotrakPas;
    PositionLabel->setText(NomEdit->text() + u'=' + FormatReel4(position) + u' ' + UniteEdit->text());
}

bool TFotrakCfg::TailleTraitEditExit()
{
    const double pas = LitReel(TailleTraitEdit->text());
    // Refuses text that is not a number, infinities, NaN and zero; negative distances pass. The
    // field is restored to the stored value, so the position shown still matches the text.
    if (pas == valeurAbsente || !std::isfinite(pas) || pas == 0) {
        m_dialogues.AfficheErreur(QStringLiteral("Taille du trait incorrecte : ") + TailleTraitEdit->text());
        TailleTraitEdit->setText(FormatReel4(m_reglages.FotrakPas));
        return false;
    }
    // The three settings are written together, and only after the distance has passed the check.
    m_reglages.FotrakPas = pas;
    m_reglages.FotrakUnite = UniteEdit->text();
    m_reglages.FotrakNom = NomEdit->text();
    return true;
}

void TFotrakCfg::OKBtnClick()
{
    if (TailleTraitEditExit())
        accept();
}

void TFotrakCfg::DefautBtnClick()
{
    // Written into the settings right away, so a later Abandon does not bring back the previous
    // values. FormActivate then re-sends the position commands and restarts the timer.
    m_reglages.FotrakPas = 0.0018;
    m_reglages.FotrakUnite = QStringLiteral("m");
    m_reglages.FotrakNom = QStringLiteral("z");
    FormActivate();
}
