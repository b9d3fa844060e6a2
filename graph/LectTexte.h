#pragma once
// "Texte": the lines of a text annotation, its frame, its opaque background and its colour,
// its size and the colour of its text. OK stores them back into the annotation; "&Abandon"
// leaves it as it was.

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TBoiteCouleur;
class Tdessin;

class TLectTexteDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TLectTexteDlg(QWidget *parent = nullptr);

    // The dialog on this annotation, modal; true when closed with OK (the values are stored).
    bool LitOption(Tdessin &dessin);
    void lit(const Tdessin &dessin);
    void ecrit(Tdessin &dessin) const;

    // At most this many characters in all.
    static constexpr int LongueurMax = 255;

    QPlainTextEdit *Memo = nullptr;
    QCheckBox *CadreCB = nullptr;
    QCheckBox *OpaqueCB = nullptr;
    TBoiteCouleur *FondCB = nullptr;
    QSpinBox *TailleSE = nullptr;
    TBoiteCouleur *CouleurCB = nullptr;
    QPushButton *OKBtn = nullptr, *AbandonBtn = nullptr, *AideBtn = nullptr;

private:
    void limiteTexte();
};

// The lines typed: tabs become spaces, other control characters go, at most `longueur`
// characters are kept.
QStringList LignesSaisies(const QString &texte, int longueur);
