#include "shell/Grille.h"

#include "graph/Graphe.h"
#include "model/FormatNombre.h"

#include <QBrush>
#include <QColor>

TModeleGrille::TModeleGrille(Tgraphe &graphe, QObject *parent) : QAbstractTableModel(parent), m_graphe(graphe) {}

void TModeleGrille::setColonnes(int n)
{
    n = std::max(n, 1);
    if (n == m_colonnes)
        return;
    beginResetModel();
    m_colonnes = n;
    endResetModel();
}

void TModeleGrille::setLignes(int n)
{
    n = std::max(n, 1);
    if (n == m_lignes)
        return;
    beginResetModel();
    m_lignes = n;
    endResetModel();
}

void TModeleGrille::rafraichit()
{
    if (m_lignes > 0 && m_colonnes > 0)
        emit dataChanged(index(0, 0), index(m_lignes - 1, m_colonnes - 1));
    emit headerDataChanged(Qt::Horizontal, 0, m_colonnes - 1);
}

QString TModeleGrille::texte(int ligne, int colonne) const
{
    if (!courbe || colonne < 0 || colonne >= m_colonnes)
        return {};
    const int c = courbe(colonne);
    if (c < 0 || c >= NombreVoiesGraphe)
        return {};
    const Tcourbe &v = m_graphe.voie(c);
    const int n = m_graphe.nombreAff();
    if (ligne >= 0 && ligne < n)
        return FormatReel(3, v.vecteurAff[ligne]);
    if (ligne == n && ligneCourante)
        return colonne == 0 && colonneClavier ? FormatReel(7, v.ValeurCourante) : FormatReel(3, v.ValeurCourante);
    return {};
}

int TModeleGrille::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_lignes;
}

int TModeleGrille::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colonnes;
}

QVariant TModeleGrille::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return texte(index.row(), index.column());
    if (role == Qt::ForegroundRole && courbe) {
        const int c = courbe(index.column());
        if (c >= 0 && c < NombreVoiesGraphe)
            return QBrush(m_graphe.ColorGr(m_graphe.voie(c).couleur));
    }
    return {};
}

QVariant TModeleGrille::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (!courbe)
        return {};
    const int c = courbe(section);
    if (c < 0 || c >= NombreVoiesGraphe)
        return {};
    const Tcourbe &v = m_graphe.voie(c);
    if (role == Qt::DisplayRole)
        return v.nom + QLatin1Char('\n') + v.nomUnite();
    if (role == Qt::ForegroundRole)
        return QBrush(m_graphe.ColorGr(v.couleur));
    return {};
}
