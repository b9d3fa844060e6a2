/*
 * Lets the user choose what the radar channel measures, stored as the RadarDistance flag of the
 * shared sensor settings. Each showing checks the button that matches the flag. OK writes back the
 * state of the second button, and Abandon leaves the flag untouched.
 */
#include "channels/RadarDlg.h"

#include "link/ReglagesCapteurs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TRadarCfg::TRadarCfg(TreglagesCapteurs &reglages, QWidget *parent) : QDialog(parent), m_reglages(reglages)
{
    setObjectName(QStringLiteral("RadarCfg"));
    setWindowTitle(QStringLiteral("Capsule radar"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *tout = new QVBoxLayout(this);
    auto *groupe = new QGroupBox(QStringLiteral("Type de mesure"), this);
    auto *items = new QVBoxLayout(groupe);
    PositionRG[0] = new QRadioButton(QStringLiteral("Mesure du temps écoulé entre émission et réception"), groupe);
    PositionRG[1] = new QRadioButton(QStringLiteral("Mesure de la distance de la cible"), groupe);
    // The two buttons share a parent box, which makes them mutually exclusive without a button
    // group.
    for (QRadioButton *item : PositionRG)
        items->addWidget(item);
    tout->addWidget(groupe);
    auto *boutons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setDefault(true);
    AbandonBtn = new QPushButton(QStringLiteral("&Abandon"), this);
    boutons->addStretch();
    boutons->addWidget(OKBtn);
    boutons->addWidget(AbandonBtn);
    tout->addLayout(boutons);
    setFixedSize(sizeHint());
    connect(OKBtn, &QPushButton::clicked, this, &TRadarCfg::OKBtnClick);
    connect(AbandonBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TRadarCfg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Reselected at every showing, so a choice left by an abandoned session does not remain.
    PositionRG[m_reglages.RadarDistance ? 1 : 0]->setChecked(true);
}

void TRadarCfg::OKBtnClick()
{
    m_reglages.RadarDistance = PositionRG[1]->isChecked();
    accept();
}
