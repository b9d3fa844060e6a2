/*
 * Builds the controls the channel dialogs share. The colour list keeps each ARGB value as its
 * item's data, so choosing and reading a colour go through findData and currentData, not the
 * visible names. The symbol list adds one item per motif in Tmotif order, so the current index is
 * cast straight back to a motif. The key filter drops typed characters that CaractereDeSymbole
 * refuses. MontreLecture turns one raw reading into the channel's current value and its display,
 * and the two layout helpers create widgets parented to the dialog and hand them back through
 * reference-to-pointer arguments.
 */
#include "channels/ControlesVoie.h"

#include "graph/Graphe.h"
#include "link/LectureEntree.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace {

struct CouleurNommee {
    Tcouleur argb;
    const char *nom;
};

// The standard colours, then the extended ones.
constexpr std::array<CouleurNommee, 20> couleurs{{
    {0xFF000000, "Noir"},        {0xFF800000, "Marron"},     {0xFF008000, "Vert"},
    {0xFF808000, "Olive"},       {0xFF000080, "Bleu marine"}, {0xFF800080, "Violet"},
    {0xFF008080, "Sarcelle"},    {0xFF808080, "Gris"},       {0xFFC0C0C0, "Argent"},
    {0xFFFF0000, "Rouge"},       {0xFF00FF00, "Citron vert"}, {0xFFFFFF00, "Jaune"},
    {0xFF0000FF, "Bleu"},        {0xFFFF00FF, "Fuchsia"},    {0xFF00FFFF, "Cyan"},
    {0xFFFFFFFF, "Blanc"},       {0xFFC0DCC0, "Vert d'eau"}, {0xFFA6CAF0, "Bleu ciel"},
    {0xFFFFFBF0, "Crème"},       {0xFFA0A0A4, "Gris moyen"},
}};

// The text that marks the one extra entry; choisit finds the earlier custom entry by this text and
// removes it, so custom colours replace each other instead of piling up.
const QString personnalisee = QStringLiteral("Personnalisée");

// A 16×12 swatch with a black outline; drawRect(0, 0, 15, 11) keeps the 1-pixel border inside the
// pixmap's last row and column.
QIcon Echantillon(Tcouleur argb)
{
    QPixmap p(16, 12);
    p.fill(QColor::fromRgba(argb));
    QPainter peintre(&p);
    peintre.setPen(Qt::black);
    peintre.drawRect(0, 0, 15, 11);
    return QIcon(p);
}

// One symbol on a white picture twice as wide as high.
QIcon ImagePoint(Tmotif motif)
{
    QPixmap p(32, 16);
    p.fill(Qt::white);
    QPainter peintre(&p);
    peintre.setPen(QPen(Qt::black, 1));
    // Drawn at the picture's centre, (16, 8), through the same routine the graph uses, so the list
    // shows exactly the symbol the curve will get.
    DessineMotif(peintre, 16, 8, motif, 5);
    return QIcon(p);
}

} // namespace

TcouleurCombo::TcouleurCombo(QWidget *parent) : QComboBox(parent)
{
    for (const CouleurNommee &c : couleurs)
        addItem(Echantillon(c.argb), QString::fromUtf8(c.nom), c.argb);
}

// Example: choosing 0xFF123456 adds a custom item at index 20 and selects it; choosing it again
// finds it by data. Choosing 0xFF654321 next removes that item and adds the new one, again at
// index 20.
void TcouleurCombo::choisit(Tcouleur couleur)
{
    int i = findData(couleur);
    if (i < 0) {
        const int ancienne = findText(personnalisee);
        if (ancienne >= 0)
            removeItem(ancienne);
        addItem(Echantillon(couleur), personnalisee, couleur);
        i = count() - 1;
    }
    setCurrentIndex(i);
}

Tcouleur TcouleurCombo::couleur() const
{
    // With no current item, currentData is an invalid QVariant and this gives 0.
    return currentData().toUInt();
}

TmotifCombo::TmotifCombo(bool avecNoms, QWidget *parent) : QComboBox(parent)
{
    const char *noms[] = {"Croix", "Croix diag.", "Cercle", "Carré", "Losange"};
    setIconSize(QSize(32, 16));
    for (int m = mCroix; m <= mLosange; ++m)
        addItem(ImagePoint(Tmotif(m)), avecNoms ? QString::fromUtf8(noms[m]) : QString());
}

Tmotif TmotifCombo::motif() const
{
    // currentIndex is -1 when nothing is selected; the clamp turns that, or any out-of-range
    // index, into the nearest valid motif.
    return Tmotif(std::clamp(currentIndex(), int(mCroix), int(mLosange)));
}

bool CaractereDeSymbole(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'\b'
        || c == QChar(12) || c == u'#' || c == u'$' || c == u'%' || c == u'\'';
}

bool TfiltreSymbole::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::KeyPress) {
        const QString texte = static_cast<QKeyEvent *>(evenement)->text();
        // Control codes (below 32) always pass, and so do keys with no text, such as the arrows.
        // Returning true consumes the whole key press, so a character like "é" never reaches the
        // line edit.
        for (const QChar c : texte)
            if (c.unicode() >= 32 && !CaractereDeSymbole(c))
                return true; // discarded
    }
    return QObject::eventFilter(objet, evenement);
}

void MontreLecture(TlienZelmo &lien, Tcourbe &v, QLabel &valeur, QProgressBar &barre)
{
    const std::optional<quint16> lecture = LitEntree(lien, v);
    if (!lecture) {
        barre.setValue(0);
        valeur.setText(v.nom + QStringLiteral(" : pas de mesure, l'interface ne répond pas"));
        return;
    }
    // The bar shows the raw reading and the label shows the converted value. The current value and
    // the displayed value are both set to the converted reading.
    v.ValeurCourante = v.ValeurReal(*lecture);
    barre.setValue(*lecture);
    v.valeurAff = v.ValeurCourante;
    valeur.setText(v.NomValeurUnite(v.ValeurCourante));
}

QBoxLayout *ColonneBoutons(QWidget *dialogue, QPushButton *&ok, QPushButton *&fermer, QPushButton *&aide)
{
    // The buttons are parented to the dialog, but the layout is returned without a parent; the
    // caller must insert it.
    auto *colonne = new QVBoxLayout;
    ok = new QPushButton(QStringLiteral("&OK"), dialogue);
    ok->setDefault(true);
    fermer = new QPushButton(QStringLiteral("&Fermer"), dialogue);
    aide = new QPushButton(QStringLiteral("&Aide"), dialogue);
    for (QPushButton *b : {ok, fermer, aide})
        colonne->addWidget(b);
    colonne->addStretch();
    return colonne;
}

QBoxLayout *LigneCouleurMotif(QWidget *dialogue, TcouleurCombo *&couleur, TmotifCombo *&motif)
{
    auto *ligne = new QHBoxLayout;
    couleur = new TcouleurCombo(dialogue);
    couleur->setToolTip(QStringLiteral("Couleur de la courbe"));
    motif = new TmotifCombo(false, dialogue);
    motif->setToolTip(QStringLiteral("Motif des points"));
    ligne->addWidget(couleur, 1);
    ligne->addWidget(motif);
    return ligne;
}
