#include "graph/ColonnesEpaisses.h"

#include <algorithm>

void TcolonnesEpaisses::debut(int gauche, int largeur, int epaisseur)
{
    gauche_ = gauche;
    avant_ = std::max(epaisseur, 1) / 2;
    apres_ = std::max(epaisseur, 1) - 1 - avant_;
    colonnes_.assign(size_t(std::max(largeur, 0)), Morceau());
    isoles_.clear();
    premiere_ = int(colonnes_.size());
    derniere_ = -1;
}

void TcolonnesEpaisses::ajoute(int x, int yHaut, int yBas)
{
    const int haut = yHaut - avant_;
    const int bas = yBas + apres_;
    for (int c = x - avant_; c <= x + apres_; ++c) {
        const int i = c - gauche_;
        if (i < 0 || i >= int(colonnes_.size())) {
            isoles_.emplace_back(c, haut, 1, bas - haut + 1);
            continue;
        }
        Morceau &m = colonnes_[size_t(i)];
        if (m.bas < m.haut) {
            m = {haut, bas};
            premiere_ = std::min(premiere_, i);
            derniere_ = std::max(derniere_, i);
        } else if (haut <= m.bas + 1 && bas >= m.haut - 1) {
            m.haut = std::min(m.haut, haut);
            m.bas = std::max(m.bas, bas);
        } else {
            isoles_.emplace_back(c, m.haut, 1, m.bas - m.haut + 1);
            m = {haut, bas};
        }
    }
}

void TcolonnesEpaisses::fin(std::vector<QRect> &sortie)
{
    for (int i = premiere_; i <= derniere_; ++i) {
        Morceau &m = colonnes_[size_t(i)];
        if (m.bas >= m.haut)
            sortie.emplace_back(gauche_ + i, m.haut, 1, m.bas - m.haut + 1);
        m = Morceau();
    }
    sortie.insert(sortie.end(), isoles_.begin(), isoles_.end());
    isoles_.clear();
    premiere_ = int(colonnes_.size());
    derniere_ = -1;
}
