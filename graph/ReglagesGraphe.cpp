#include "graph/ReglagesGraphe.h"

int DimPoint = 2;
Tcouleur CouleurRepere = 0xFF0000FF;
Tcouleur CouleurGrille = 0xFF808080;
