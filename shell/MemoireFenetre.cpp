#include "shell/MemoireFenetre.h"

#include "graph/Graphe.h"
#include "link/MemoireInterface.h"
#include "shell/ReveilForm.h"
#include "shell/VarnelMainForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

TMemoireFenetre::TMemoireFenetre(TVarnelMainForm &fenetre)
    : QObject(&fenetre), m_fenetre(fenetre),
      m_memoire(fenetre.moteur().ajouteModule<TmemoireInterface>(fenetre.graphe(), fenetre.reveil, *this))
{
    setObjectName(QStringLiteral("MemoireFenetre"));
    m_memoire.horloge = [&fenetre] { return fenetre.horloge(); };
    m_memoire.pasFourche = [&fenetre] { return fenetre.reglagesCapteurs().FotrakPas; };

    QWidget *panneau = fenetre.PanelMemoire;
    auto *rang = static_cast<QHBoxLayout *>(panneau->layout());
    rang->setContentsMargins(0, 0, 0, 0);
    TitreLabel = new QLabel(QStringLiteral("Récupération des données acquises en mode autonome"), panneau);
    TitreLabel->setObjectName(QStringLiteral("TitreMemoireLabel"));
    QFont gras = TitreLabel->font();
    gras.setBold(true);
    TitreLabel->setFont(gras);
    PageLabel = new QLabel(QStringLiteral("Page"), panneau);
    PageSE = new QSpinBox(panneau);
    PageSE->setObjectName(QStringLiteral("PageSE"));
    PageSE->setKeyboardTracking(false); // a page is read once its number is typed, not at each digit
    PageLabel->setBuddy(PageSE);
    DateEdit = new QLineEdit(panneau);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    DateEdit->setReadOnly(true);
    DateEdit->setFocusPolicy(Qt::NoFocus);
    DateEdit->setMinimumWidth(150);
    DateEdit->setToolTip(QStringLiteral("Date de l'enregistrement"));
    RemarqueLabel = new QLabel(panneau);
    RemarqueLabel->setObjectName(QStringLiteral("RemarqueLabel"));
    StopMemoBtn = new QPushButton(QStringLiteral("Acquisition directe"), panneau);
    StopMemoBtn->setObjectName(QStringLiteral("StopMemoBtn"));
    StopMemoBtn->setToolTip(QStringLiteral("Acquisition directe"));
    StopMemoBtn->setStatusTip(QStringLiteral("Revenir aux mesures en direct : la mémoire de Varnel sera effacée"));
    rang->addWidget(TitreLabel);
    rang->addSpacing(8);
    rang->addWidget(PageLabel);
    rang->addWidget(PageSE);
    rang->addWidget(DateEdit);
    rang->addWidget(RemarqueLabel);
    rang->addSpacing(8);
    rang->addWidget(StopMemoBtn);
    fenetre.PageSE = PageSE;

    for (QAction *a : {fenetre.LireBtn, fenetre.LireItem, fenetre.EffacerBtn, fenetre.EffacerItem, fenetre.ReveilItem})
        a->setEnabled(true);
    connect(PageSE, &QSpinBox::valueChanged, this, [this](int page) { m_memoire.PageSEChange(page); });
    connect(StopMemoBtn, &QPushButton::clicked, this, [this] { m_memoire.StopMemoBtnClick(); });
    for (QAction *a : {fenetre.LireBtn, fenetre.LireItem})
        connect(a, &QAction::triggered, this, [this] { m_memoire.LireBtnClick(); });
    for (QAction *a : {fenetre.EffacerBtn, fenetre.EffacerItem})
        connect(a, &QAction::triggered, this, [this] { m_memoire.RazRamItemClick(); });
    connect(fenetre.ReveilItem, &QAction::triggered, this, &TMemoireFenetre::ReveilItemClick);
}

void TMemoireFenetre::montrePages(int nbrePages, int page)
{
    const QSignalBlocker bloque(PageSE);
    PageSE->setRange(1, std::max(nbrePages, 1));
    PageSE->setValue(page);
    PageSE->setVisible(nbrePages > 1);
    PageLabel->setVisible(nbrePages > 1);
}

void TMemoireFenetre::setDatePage(const QString &texte)
{
    DateEdit->setText(texte);
}

void TMemoireFenetre::setRemarquePage(const QString &texte)
{
    RemarqueLabel->setText(texte);
    RemarqueLabel->setVisible(!texte.isEmpty());
}

void TMemoireFenetre::ReveilItemClick()
{
    if (!m_reveilForm) {
        m_reveilForm = new TReveilForm(m_fenetre.reveil, &m_fenetre);
        m_reveilForm->horloge = [this] { return m_fenetre.horloge(); };
    }
    m_reveilForm->exec();
}
