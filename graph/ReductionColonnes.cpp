#include "graph/ReductionColonnes.h"

#include <algorithm>
#include <utility>

namespace {
// Long enough that the per-call cost of the painter vanishes, short enough to stay in cache.
constexpr int tailleLot = 4096;
}

TreductionColonnes::TreductionColonnes(Sortie sortie) : sortie_(std::move(sortie))
{
    points_.reserve(tailleLot + 4);
}

void TreductionColonnes::debut(bool parColonne)
{
    points_.clear();
    colonneOuverte_ = false;
    parColonne_ = parColonne;
}

void TreductionColonnes::ajoute(int x, int y)
{
    if (!parColonne_) {
        emet(x, y);
        return;
    }
    if (colonneOuverte_ && x == colonneX_) {
        bas_ = std::min(bas_, y);
        haut_ = std::max(haut_, y);
        sortieY_ = y;
        return;
    }
    fermeColonne();
    colonneOuverte_ = true;
    colonneX_ = x;
    entree_ = bas_ = haut_ = sortieY_ = y;
}

void TreductionColonnes::rupture()
{
    fermeColonne();
    envoie(false);
}

void TreductionColonnes::fermeColonne()
{
    if (!colonneOuverte_)
        return;
    colonneOuverte_ = false;
    emet(colonneX_, entree_);
    // Any order covers [bas, haut]; the nearer end first draws each pixel about once.
    if (entree_ - bas_ < haut_ - entree_) {
        emet(colonneX_, bas_);
        emet(colonneX_, haut_);
    } else {
        emet(colonneX_, haut_);
        emet(colonneX_, bas_);
    }
    emet(colonneX_, sortieY_);
}

void TreductionColonnes::emet(int x, int y)
{
    if (!points_.empty() && points_.back().x() == x && points_.back().y() == y)
        return;
    points_.emplace_back(x, y);
    if (static_cast<int>(points_.size()) >= tailleLot)
        envoie(true);
}

void TreductionColonnes::envoie(bool garderDernier)
{
    if (points_.size() >= 2)
        sortie_(points_.data(), static_cast<int>(points_.size()));
    if (garderDernier && !points_.empty()) {
        const QPoint dernier = points_.back();
        points_.clear();
        points_.push_back(dernier);
    } else {
        points_.clear();
    }
}
