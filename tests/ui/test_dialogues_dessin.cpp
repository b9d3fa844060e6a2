// The text and line dialogs of the annotations, used as a user does: typed or pasted text,
// boxes ticked, then "&OK" or "&Abandon".
#include "graph/BoiteCouleur.h"
#include "graph/Dessin.h"
#include "graph/LectTexte.h"
#include "graph/OptionsLigne.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `saisie` once the dialog shows, then clicks `bouton`; LitOption's answer.
template <class Dialogue>
bool Repond(Dialogue &dialogue, Tdessin &dessin, const std::function<void()> &saisie, QPushButton *bouton)
{
    // The zero-delay timer is queued before LitOption is called, so it can only fire from the
    // event loop LitOption waits in. Queued after the call, the dialog would wait for a click that
    // never comes.
    QTimer::singleShot(0, &dialogue, [&] {
        saisie();
        QTest::mouseClick(bouton, Qt::LeftButton);
    });
    return dialogue.LitOption(dessin);
}

} // namespace

TEST(DialogueTexte, CeQuiEstSaisiEtCeQuiEstGarde)
{
    struct Cas {
        const char *nom;
        QString colle;
        bool ok;
        QStringList attendu;
    };
    const QStringList avant{QStringLiteral("Avant")};
    // Worked trace for "controles": \x01, \x1b and \x7f are dropped, the tab becomes a space and
    // \r\n splits the text. That leaves "a[1mb c" and "d". Ten thousand characters are cut to
    // LongueurMax.
    const Cas cas[] = {
        {"deux_lignes", QStringLiteral("Maximum\nde U"), true, {QStringLiteral("Maximum"), QStringLiteral("de U")}},
        // Pasted from another program: tabs become spaces, other control characters go.
        {"controles", QStringLiteral("a\x01\x1b[1mb\tc\r\nd\x7f"), true, {QStringLiteral("a[1mb c"), QStringLiteral("d")}},
        {"dix_mille_caracteres", QString(10000, u'W'), true, {QString(TLectTexteDlg::LongueurMax, u'W')}},
        {"abandon", QStringLiteral("Autre"), false, avant},
    };
    TLectTexteDlg dialogue;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Tdessin d;
        d.Texte = avant;
        const bool ok = Repond(
            dialogue, d,
            [&] {
                EXPECT_EQ(dialogue.Memo->toPlainText(), QStringLiteral("Avant"));
                dialogue.Memo->selectAll();
                dialogue.Memo->insertPlainText(c.colle);
                dialogue.CadreCB->setChecked(true);
                dialogue.TailleSE->setValue(7);
            },
            c.ok ? dialogue.OKBtn : dialogue.AbandonBtn);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(d.Texte, c.attendu);
        // After "&Abandon" the fresh Tdessin keeps its starting values, with no frame and height
        // 3. The ticked box and the spin box value are discarded.
        EXPECT_EQ(d.avecCadre, c.ok);
        EXPECT_EQ(d.hauteur, c.ok ? 7 : 3);
    }
}

TEST(DialogueTexte, FondOpaqueEtCouleurs)
{
    TLectTexteDlg dialogue;
    Tdessin d;
    d.Texte = QStringList{QStringLiteral("T")};
    const bool ok = Repond(
        dialogue, d,
        [&] {
            // Visibility is checked inside the input step because it only means something while
            // the dialog is on screen. Ticking "opaque" must reveal the background colour box.
            EXPECT_FALSE(dialogue.FondCB->isVisible()) << "the background colour only with an opaque background";
            dialogue.OpaqueCB->setChecked(true);
            EXPECT_TRUE(dialogue.FondCB->isVisible());
            dialogue.FondCB->setCouleur(QColor(255, 255, 0));
            dialogue.CouleurCB->setCouleur(QColor(0, 128, 0));
        },
        dialogue.OKBtn);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(d.isOpaque);
    EXPECT_EQ(d.couleurFond, QColor(255, 255, 0));
    EXPECT_EQ(d.pen.color(), QColor(0, 128, 0));
}

TEST(DialogueLigne, StyleEtCouleurGardesSurOK)
{
    TOptionsLigneDlg dialogue;
    Tdessin d;
    d.isTexte = false;
    // The same steps run for both answers on the same dessin. The second run still finds "Plein"
    // because the abandon left the pen solid and the dialog reloads its style from it.
    const auto choisit = [&] {
        EXPECT_EQ(dialogue.StyleCB->currentText(), QStringLiteral("Plein"));
        dialogue.StyleCB->setCurrentIndex(dialogue.StyleCB->findText(QStringLiteral("Tiret point")));
        dialogue.CouleurCB->setCouleur(QColor(255, 0, 0));
    };
    EXPECT_FALSE(Repond(dialogue, d, choisit, dialogue.AbandonBtn));
    // A new Tdessin's pen is solid blue.
    EXPECT_EQ(d.pen.style(), Qt::SolidLine);
    EXPECT_EQ(d.pen.color(), QColor(Qt::blue));
    EXPECT_TRUE(Repond(dialogue, d, choisit, dialogue.OKBtn));
    EXPECT_EQ(d.pen.style(), Qt::DashDotLine);
    EXPECT_EQ(d.pen.color(), QColor(255, 0, 0));
}
