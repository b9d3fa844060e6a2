#pragma once
// The table of modes "Clavier" and "Point par point", read from the curves: one column per
// curve (name and unit in the header), one row per recorded point, and below them the row of
// live values.

#include <QAbstractTableModel>

#include <functional>

class Tgraphe;

class TModeleGrille : public QAbstractTableModel
{
public:
    TModeleGrille(Tgraphe &graphe, QObject *parent = nullptr);

    // Curve shown in each column.
    std::function<int(int colonne)> courbe;
    // Whether the row after the points shows live values, and column 0 the keyboard variable.
    bool ligneCourante = false;
    bool colonneClavier = false;

    void setColonnes(int n);
    int colonnes() const { return m_colonnes; }
    // Rows after the header, the live row included; grows, never shrinks below the points.
    void setLignes(int n);
    int lignes() const { return m_lignes; }
    // Everything shown may have changed.
    void rafraichit();

    // Cell text as shown (row 0 is the first point).
    QString texte(int ligne, int colonne) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Tgraphe &m_graphe;
    int m_colonnes = 1;
    int m_lignes = 16;
};
