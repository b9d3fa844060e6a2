#pragma once

#include <QPoint>

#include <functional>
#include <vector>

// Turns the pixel points of one curve, in order, into the polylines to draw.
// In column mode the consecutive points that fall in the same pixel column collapse into at
// most four points (entry, lowest, highest, exit). A path that stays in one column covers
// exactly the pixels between its lowest and highest point, and the segment into the next
// column starts from the exit point as before, so the reduced polyline lights the same pixels
// as the full one with a few points per column instead of one per sample.
class TreductionColonnes
{
public:
    using Sortie = std::function<void(const QPoint *points, int nombre)>;

    explicit TreductionColonnes(Sortie sortie);

    // Starts a curve; parColonne false keeps every point (few points: nothing to gain).
    void debut(bool parColonne);
    void ajoute(int x, int y);
    // A missing point: the line stops at the previous point and restarts at the next one.
    void rupture();
    void fin() { rupture(); }

private:
    void fermeColonne();
    void emet(int x, int y);
    void envoie(bool garderDernier);

    Sortie sortie_;
    std::vector<QPoint> points_;
    bool parColonne_ = true;
    bool colonneOuverte_ = false;
    int colonneX_ = 0;
    int entree_ = 0;
    int bas_ = 0;
    int haut_ = 0;
    int sortieY_ = 0;
};
