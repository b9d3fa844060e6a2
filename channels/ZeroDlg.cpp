#include "channels/ZeroDlg.h"

#include "channels/ReglagesVoie.h"
#include "graph/Courbe.h"
#include "link/LectureEntree.h"
#include "model/Dialogues.h"
#include "shell/Aide.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString clicFinal = QStringLiteral("puis cliquer sur le bouton \"Faire le zéro\"");

QPlainTextEdit *Memo(const QStringList &lignes, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(lignes.join(u'\n'), parent);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    return memo;
}

} // namespace

TZeroDlg::TZeroDlg(TlienZelmo &lien, TDialogues &dialogues, QWidget *parent)
    : QDialog(parent), m_lien(lien), m_dialogues(dialogues)
{
    setObjectName(QStringLiteral("ZeroDlg"));
    setWindowTitle(QStringLiteral("Zéro"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *tout = new QVBoxLayout(this);
    PageControl = new QStackedWidget(this);
    MemoA = Memo({QStringLiteral("Faire I=0 A en mettant"), QStringLiteral("l'ampéremètre en circuit ouvert"),
                  QStringLiteral("c'est-à-dire en le débranchant"), QString(), clicFinal},
                 PageControl);
    MemoV = Memo({QStringLiteral("Mettre l'entrée à zéro : court-circuit"), QString(), clicFinal}, PageControl);
    MemoAutre = Memo({QStringLiteral("Mettre l'entrée à zéro :"), QStringLiteral("-cuve avec solvant si spectro"),
                      QStringLiteral("-..."), QString(), u'-' + clicFinal, QString()},
                     PageControl);
    for (QPlainTextEdit *memo : {MemoA, MemoV, MemoAutre})
        PageControl->addWidget(memo);
    tout->addWidget(PageControl);

    auto *boutons = new QHBoxLayout;
    ZeroBtn = new QPushButton(QStringLiteral("Faire le zéro"), this);
    ZeroBtn->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Zéro constructeur"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Annuler"), this);
    for (QPushButton *b : {ZeroBtn, BitBtn2, BitBtn1})
        boutons->addWidget(b);
    tout->addLayout(boutons);
    setFixedSize(QSize(380, 220));

    connect(ZeroBtn, &QPushButton::clicked, this, &TZeroDlg::ZeroBtnClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TZeroDlg::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    DonneMotCleAide(this, QStringLiteral("Zéro"));
}

void TZeroDlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous() || !voie)
        return;
    const QString unite = voie->nomUnite();
    PageControl->setCurrentIndex(unite == QStringLiteral("A") ? 0 : unite == QStringLiteral("V") ? 1 : 2);
    ZeroBtn->setFocus();
}

void TZeroDlg::ZeroBtnClick()
{
    if (!voie)
        return;
    // Read in the reply mode the link is in, as the live readings are: a text reply read as a
    // binary pair would give a meaningless zero.
    const std::optional<quint16> lecture = LitEntree(m_lien, *voie);
    if (!lecture) {
        m_dialogues.AfficheErreur(QStringLiteral("L'interface ne répond pas : le zéro n'est pas modifié"));
        return;
    }
    const std::optional<qint32> offset = OffsetZero(*voie, *lecture);
    if (!offset) {
        m_dialogues.AfficheErreur(QStringLiteral("Réglage du zéro impossible : 0 est hors de la gamme de la capsule"));
        return;
    }
    voie->offset = *offset;
    accept();
}

void TZeroDlg::BitBtn2Click()
{
    if (voie)
        voie->offset = 0;
    accept();
}
