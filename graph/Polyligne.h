#pragma once

#include <QPoint>

#include <functional>
#include <vector>

// Gathers the pixel points of one curve, in order, into polylines: a missing point ends one,
// the next valid point starts another. Long polylines go out in batches that share their end
// point, so nothing is lost between them.
class Tpolyligne
{
public:
    using Sortie = std::function<void(const QPoint *points, int nombre)>;

    explicit Tpolyligne(Sortie sortie);

    void debut();
    void ajoute(int x, int y);
    void rupture();
    void fin() { rupture(); }

private:
    void envoie(bool garderDernier);

    Sortie sortie_;
    std::vector<QPoint> points_;
};
