#include "shell/Spin.h"

#include <QVBoxLayout>

TSpin::TSpin(QWidget *parent) : QWidget(parent), m_haut(new QToolButton(this)), m_bas(new QToolButton(this))
{
    auto *pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    for (QToolButton *b : {m_haut, m_bas}) {
        b->setFixedSize(18, 12);
        b->setAutoRepeat(false);
        b->setFocusPolicy(Qt::NoFocus);
        pile->addWidget(b);
    }
    m_haut->setArrowType(Qt::UpArrow);
    m_bas->setArrowType(Qt::DownArrow);
    m_haut->setObjectName(QStringLiteral("haut"));
    m_bas->setObjectName(QStringLiteral("bas"));
    connect(m_haut, &QToolButton::clicked, this, &TSpin::haut);
    connect(m_bas, &QToolButton::clicked, this, &TSpin::bas);
}
