/*
 * Runs the modal editor for a text annotation. LitOption copies a Tdessin's text, frame,
 * background, size and colour into the widgets, runs the dialog and writes them back only when OK
 * is pressed. The text is held to LongueurMax while typing and again when written, where
 * LignesSaisies also cleans it into lines.
 */
#include "graph/LectTexte.h"

#include "graph/BoiteCouleur.h"
#include "graph/Dessin.h"
#include "shell/Aide.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Cuts to longueur, turns tabs into spaces, drops control characters other than newline (carriage
// returns among them, so CRLF text splits cleanly) and splits at newlines: a, tab, b, CR, LF, c
// gives the lines "a b" and "c"; empty text gives one empty line.
QStringList LignesSaisies(const QString &texte, int longueur)
{
    QString propre = texte.left(longueur);
    propre.replace(u'\t', u' ');
    propre.removeIf([](QChar c) { return c != u'\n' && c.category() == QChar::Other_Control; });
    return propre.split(u'\n');
}

TLectTexteDlg::TLectTexteDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LectTexteDlg"));
    setWindowTitle(QStringLiteral("Texte"));
    DonneContexteAide(this, 810);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    // Tab moves focus instead of entering a tab character.
    Memo->setTabChangesFocus(true);
    Memo->setMinimumSize(320, 110);
    CadreCB = new QCheckBox(QStringLiteral("&Cadre"), this);
    CadreCB->setObjectName(QStringLiteral("CadreCB"));
    OpaqueCB = new QCheckBox(QStringLiteral("Fond opaque"), this);
    OpaqueCB->setObjectName(QStringLiteral("OpaqueCB"));
    FondCB = new TBoiteCouleur(this);
    FondCB->setObjectName(QStringLiteral("FondCB"));
    TailleSE = new QSpinBox(this);
    TailleSE->setObjectName(QStringLiteral("TailleSE"));
    // The text height as a percentage of the graph, 1 to 20.
    TailleSE->setRange(1, 20);
    CouleurCB = new TBoiteCouleur(this);
    CouleurCB->setObjectName(QStringLiteral("CouleurCB"));

    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    AbandonBtn = new QPushButton(QStringLiteral("&Abandon"), this);
    AbandonBtn->setObjectName(QStringLiteral("AbandonBtn"));
    AideBtn = new QPushButton(QStringLiteral("Aide"), this);
    AideBtn->setObjectName(QStringLiteral("AideBtn"));

    auto *fond = new QHBoxLayout;
    fond->addWidget(OpaqueCB);
    fond->addWidget(FondCB, 1);
    auto *formulaire = new QFormLayout;
    formulaire->addRow(CadreCB);
    formulaire->addRow(fond);
    formulaire->addRow(QStringLiteral("Taille (en % du graphe) :"), TailleSE);
    formulaire->addRow(QStringLiteral("Couleur du texte et des lignes"), CouleurCB);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(OKBtn);
    boutons->addWidget(AbandonBtn);
    boutons->addWidget(AideBtn);
    auto *colonne = new QVBoxLayout(this);
    colonne->addWidget(Memo, 1);
    colonne->addLayout(formulaire);
    colonne->addLayout(boutons);

    // The background colour box shows only while the opaque box is checked.
    connect(OpaqueCB, &QCheckBox::toggled, FondCB, &QWidget::setVisible);
    connect(Memo, &QPlainTextEdit::textChanged, this, &TLectTexteDlg::limiteTexte);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(AbandonBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AideBtn, &QPushButton::clicked, this, [this] { MontreAide(this); });
}

void TLectTexteDlg::limiteTexte()
{
    const QString texte = Memo->toPlainText();
    // Replacing the text fires textChanged again, but the text then fits and this returns at once;
    // setPlainText resets the cursor, so it is moved back to the end.
    if (texte.size() <= LongueurMax)
        return;
    Memo->setPlainText(texte.left(LongueurMax));
    Memo->moveCursor(QTextCursor::End);
}

void TLectTexteDlg::lit(const Tdessin &dessin)
{
    Memo->setPlainText(dessin.Texte.join(u'\n'));
    CadreCB->setChecked(dessin.avecCadre);
    OpaqueCB->setChecked(dessin.isOpaque);
    // Set directly because setChecked emits toggled only when the state changes, which would leave
    // the box's visibility stale.
    FondCB->setVisible(dessin.isOpaque);
    FondCB->setCouleur(dessin.couleurFond);
    TailleSE->setValue(dessin.hauteur);
    CouleurCB->setCouleur(dessin.pen.color());
}

void TLectTexteDlg::ecrit(Tdessin &dessin) const
{
    dessin.Texte = LignesSaisies(Memo->toPlainText(), LongueurMax);
    dessin.avecCadre = CadreCB->isChecked();
    dessin.isOpaque = OpaqueCB->isChecked();
    // The background colour is rebuilt from its RGB, so any alpha becomes fully opaque.
    dessin.couleurFond = QColor::fromRgb(FondCB->couleur().rgb());
    dessin.hauteur = TailleSE->value();
    dessin.pen.setColor(CouleurCB->couleur());
}

bool TLectTexteDlg::LitOption(Tdessin &dessin)
{
    lit(dessin);
    Memo->setFocus();
    // On cancel, the annotation is left as it was.
    if (exec() != QDialog::Accepted)
        return false;
    ecrit(dessin);
    return true;
}
