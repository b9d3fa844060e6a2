#pragma once
// A drop-down list of the sixteen usual colours, each with its swatch, and "Autre…" for any
// other one.

#include <QColor>
#include <QComboBox>

#include <functional>

class TBoiteCouleur : public QComboBox
{
    Q_OBJECT
public:
    explicit TBoiteCouleur(QWidget *parent = nullptr);

    QColor couleur() const;
    // A colour outside the list gets an entry of its own.
    void setCouleur(const QColor &couleur);

    // The colour chosen from "Autre…", invalid when the user gives up. Tests answer without a
    // dialog.
    std::function<QColor(const QColor &depart)> choisitAutre;

private:
    void choix(int index);

    QColor m_couleur;
};
