#pragma once

#include <QRect>

#include <vector>

// A thick line from the spans of the one-pixel line: each span widened to a square pen of
// `epaisseur` pixels (an even width takes its extra pixel on the left and on top, as the
// painter does). The widened spans of neighbouring columns overlap; here they are joined
// column by column, so along a line each pixel is written once: a piece that touches or
// overlaps its column's open piece joins it, a piece apart starts a new one. The pixels are
// exactly those of all the widened spans.
class TcolonnesEpaisses
{
public:
    // Columns gauche .. gauche + largeur - 1 are joined; a span beyond goes out as it is.
    void debut(int gauche, int largeur, int epaisseur);
    // One span of the one-pixel line: column x, rows yHaut to yBas.
    void ajoute(int x, int yHaut, int yBas);
    // Appends the thick line's pieces to `sortie` (x, top, 1, height) and starts over.
    void fin(std::vector<QRect> &sortie);

private:
    struct Morceau {
        int haut = 0;
        int bas = -1; // empty while bas < haut
    };
    std::vector<Morceau> colonnes_;
    std::vector<QRect> isoles_;
    int gauche_ = 0;
    int avant_ = 0;
    int apres_ = 0;
    int premiere_ = 0; // columns touched, in index of colonnes_
    int derniere_ = -1;
};
