/*
 * Builds a fixed-size modal dialog with a style list and a colour box, and moves a drawing's pen
 * style and colour into it and back. LitOption calls lit to show the pen's current values, runs
 * the dialog, and calls ecrit to store them only when it closes with OK. Each entry of the style
 * list is matched to a Qt pen style by its position in the table below.
 */
#include "graph/OptionsLigne.h"

#include "graph/BoiteCouleur.h"
#include "graph/Dessin.h"
#include "shell/Aide.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Indexed like StyleCB's entries: entry i of the list stands for styles[i], so both must keep the
// same order and the same count of five.
const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};

} // namespace

TOptionsLigneDlg::TOptionsLigneDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionsLigneDlg"));
    setWindowTitle(QStringLiteral("Tracé de lignes"));
    DonneMotCleAide(this, QStringLiteral("Lignes"));

    StyleCB = new QComboBox(this);
    StyleCB->setObjectName(QStringLiteral("StyleCB"));
    StyleCB->addItems({QStringLiteral("Plein"), QStringLiteral("Tirets"), QStringLiteral("Pointillés"),
                       QStringLiteral("Tiret point"), QStringLiteral("Mixte")});
    CouleurCB = new TBoiteCouleur(this);
    CouleurCB->setObjectName(QStringLiteral("CouleurCB"));
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    AbandonBtn = new QPushButton(QStringLiteral("&Abandon"), this);
    AbandonBtn->setObjectName(QStringLiteral("AbandonBtn"));

    auto *formulaire = new QFormLayout;
    formulaire->addRow(QStringLiteral("Style"), StyleCB);
    formulaire->addRow(QStringLiteral("Couleur"), CouleurCB);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(OKBtn);
    boutons->addWidget(AbandonBtn);
    auto *colonne = new QVBoxLayout(this);
    colonne->addLayout(formulaire);
    colonne->addLayout(boutons);
    // The dialog takes its layout's size hint and cannot be resized.
    colonne->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(AbandonBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOptionsLigneDlg::lit(const Tdessin &dessin)
{
    const auto trouve = std::find(std::begin(styles), std::end(styles), dessin.pen.style());
    // A pen style not in the table, such as Qt::NoPen, shows as the first entry, "Plein".
    StyleCB->setCurrentIndex(trouve == std::end(styles) ? 0 : int(trouve - std::begin(styles)));
    CouleurCB->setCouleur(dessin.pen.color());
}

void TOptionsLigneDlg::ecrit(Tdessin &dessin) const
{
    // The index is clamped into 0..4, so an index of -1 (no current item) writes a solid line
    // instead of reading outside the table.
    dessin.pen.setStyle(styles[std::clamp(StyleCB->currentIndex(), 0, int(std::size(styles)) - 1)]);
    dessin.pen.setColor(CouleurCB->couleur());
}

bool TOptionsLigneDlg::LitOption(Tdessin &dessin)
{
    lit(dessin);
    if (exec() != QDialog::Accepted)
        return false;
    ecrit(dessin);
    return true;
}
