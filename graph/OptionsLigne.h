#pragma once
// "Tracé de lignes": the style and colour of a line annotation. OK stores them back;
// "&Abandon" changes nothing.

#include <QDialog>

class QComboBox;
class QPushButton;
class TBoiteCouleur;
class Tdessin;

class TOptionsLigneDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TOptionsLigneDlg(QWidget *parent = nullptr);

    // The dialog on this annotation, modal; true when closed with OK (the values are stored).
    bool LitOption(Tdessin &dessin);
    void lit(const Tdessin &dessin);
    void ecrit(Tdessin &dessin) const;

    // "Plein", "Tirets", "Pointillés", "Tiret point", "Mixte".
    QComboBox *StyleCB = nullptr;
    TBoiteCouleur *CouleurCB = nullptr;
    QPushButton *OKBtn = nullptr, *AbandonBtn = nullptr;
};
