#pragma once

// A pixel rectangle as the layout computes it: Right and Bottom are the coordinates just
// past the area, so Right - Left is its width.
struct Trectangle {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int largeur() const { return Right - Left; }
    int hauteur() const { return Bottom - Top; }
};
