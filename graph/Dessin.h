#pragma once

#include "graph/Rectangle.h"

#include <QColor>
#include <QPen>
#include <QStringList>

#include <memory>
#include <vector>

class TdonneesGraphe;
class Tcourbe;
class Tgraphe;

// Part of an annotation under the mouse.
enum TselectDessin { sdNone, sdCadre, sdPoint1, sdPoint2, sdCentre };

// An annotation of the graph: a straight line, a free text or the identification label of a
// curve, anchored in world coordinates (abscissa, and the value of curve NumVoie).
class Tdessin
{
public:
    Tdessin();
    virtual ~Tdessin() = default;

    void Draw(Tgraphe &graphe);
    // Moves the part `PosDessin` to pixel (x, y) of the last drawing, world anchors included.
    // With `Shift` a line end moves only along the horizontal or the vertical of the other
    // end, whichever is nearer to the pointer.
    void AffectePosition(TdonneesGraphe &graphe, int x, int y, bool Shift, TselectDessin PosDessin);
    // One point takes the place of the other (a new text has one point, a new line starts as
    // one).
    void Point1SurPoint2();
    void Point2SurPoint1();

    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    int x1i = 0;
    int y1i = 0;
    int x2i = 0;
    int y2i = 0;
    Trectangle cadre;
    int hauteur = 3;
    bool avecCadre = false;
    QPen pen;
    bool isIdentification = false;
    bool isTexte = true;
    bool isOpaque = false;
    QColor couleurFond = Qt::white;
    QStringList Texte;
    int NumVoie = 0;

private:
    void traceTexte(Tgraphe &graphe);
    void traceLigne(Tgraphe &graphe);
    void placePoint1(TdonneesGraphe &graphe, int x, int y);
    void placePoint2(TdonneesGraphe &graphe, int x, int y);
};

// The curve whose scale maps an annotation's ordinates.
const Tcourbe &CourbeDe(const TdonneesGraphe &graphe, const Tdessin &dessin);

// The graph's annotations, drawn in list order; the list owns them.
class TlisteDessin
{
public:
    void Add(std::unique_ptr<Tdessin> dessin);
    Tdessin *Get(int index) const;
    // Position of `dessin` in the list, -1 when it is not there.
    int IndexOf(const Tdessin *dessin) const;
    void Put(int index, std::unique_ptr<Tdessin> dessin);
    // Takes the annotation out of the list and frees it.
    void Remove(Tdessin *dessin);
    void Clear();
    int Count() const { return static_cast<int>(dessins_.size()); }

    // Texts (not identification labels) whose lines are all empty disappear.
    void SupprimeTextesVides();
    void Draw(Tgraphe &graphe);
    // Moves the part `PosDessin` to pixel (x, y) of the last drawing, world anchors included.
    // With `Shift` a line end moves only along the horizontal or the vertical of the other
    // end, whichever is nearer to the pointer.
    void AffectePosition(TdonneesGraphe &graphe, int x, int y, bool Shift, TselectDessin PosDessin);
    // One point takes the place of the other (a new text has one point, a new line starts as
    // one).
    void Point1SurPoint2();
    void Point2SurPoint1();

private:
    std::vector<std::unique_ptr<Tdessin>> dessins_;
};
