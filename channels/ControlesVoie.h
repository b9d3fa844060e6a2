#pragma once
// Controls the channel dialogs share: the curve colour list, the point symbol list drawn as the
// graph draws its points, the filter of the symbol fields, and the live reading.

#include "model/Voie.h"

#include <QComboBox>
#include <QObject>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class TlienZelmo;
class Tcourbe;

// Standard and extended colours with their French names; a colour outside the list gets an
// entry "Personnalisée" of its own, so that it comes back unchanged.
class TcouleurCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TcouleurCombo(QWidget *parent = nullptr);
    void choisit(Tcouleur couleur);
    Tcouleur couleur() const;
};

// The five point symbols, in Tmotif order, drawn by the graph's own symbol drawing; with their
// names ("Croix"...) or as pictures alone.
class TmotifCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TmotifCombo(bool avecNoms, QWidget *parent = nullptr);
    Tmotif motif() const;
};

// The characters a quantity's symbol may hold: ASCII letters and digits, # $ % ' and the
// backspace and form feed codes.
bool CaractereDeSymbole(QChar c);

// Discards the typed characters a symbol may not hold, in the line edit it filters.
class TfiltreSymbole : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
};

// One live reading of the channel ("ZEA" and its input), kept as its current value and shown
// as its name, "=", value and unit on `valeur` and raw on `barre`. Without a reply the bar is
// empty and the label says the interface does not answer. The dialogs poll it every 330 ms.
void MontreLecture(TlienZelmo &lien, Tcourbe &v, QLabel &valeur, QProgressBar &barre);

// The channel dialogs' buttons "&OK" (the default), "&Fermer" and "&Aide", one under the other.
QBoxLayout *ColonneBoutons(QWidget *dialogue, QPushButton *&ok, QPushButton *&fermer, QPushButton *&aide);
// The row of the curve's colour and point symbol, with their tips.
QBoxLayout *LigneCouleurMotif(QWidget *dialogue, TcouleurCombo *&couleur, TmotifCombo *&motif);
