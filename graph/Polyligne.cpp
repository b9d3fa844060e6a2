/*
 * Collects points in a buffer and hands runs of at least two points to the output function. ajoute
 * drops a point equal to the one before it and flushes once the buffer reaches 4096 points,
 * keeping the last point to start the next batch; rupture flushes and starts empty.
 */
#include "graph/Polyligne.h"

#include <utility>

namespace {
// Long enough that the per-call cost of the painter vanishes, short enough to stay in cache.
constexpr int tailleLot = 4096;
}

Tpolyligne::Tpolyligne(Sortie sortie) : sortie_(std::move(sortie))
{
    points_.reserve(tailleLot);
}

void Tpolyligne::debut()
{
    points_.clear();
}

void Tpolyligne::ajoute(int x, int y)
{
    if (!points_.empty() && points_.back().x() == x && points_.back().y() == y)
        return;
    points_.emplace_back(x, y);
    if (static_cast<int>(points_.size()) >= tailleLot)
        envoie(true);
}

void Tpolyligne::rupture()
{
    envoie(false);
}

void Tpolyligne::envoie(bool garderDernier)
{
    // A run of a single point is dropped, never sent.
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
