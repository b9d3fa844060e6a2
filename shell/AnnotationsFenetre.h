#pragma once
// Annotating the graph with the mouse: the drawing surface's context menu ("&Supprimer",
// "&Propriétés", "Ligne", "Texte", "Identification", "Analyse", "Oscilloscope"), lines drawn
// and texts placed, moved by their ends, their middle or their frame with rubber bands in the
// not-XOR pen, the text and line dialogs, and the curve information window.

#include "graph/Dessin.h"
#include "graph/PropCourbe.h"
#include "graph/Rectangle.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMouseEvent;
class TLectTexteDlg;
class TOptionsLigneDlg;
class TVarnelMainForm;

// What the next press on the drawing surface does.
enum Tcurseur { curSelect, curTexte, curLigne };

class TAnnotationsFenetre : public QObject
{
    Q_OBJECT
public:
    // Takes over the drawing surface's mouse and context menu; lives as long as the window.
    explicit TAnnotationsFenetre(TVarnelMainForm &fenetre);
    ~TAnnotationsFenetre() override;

    // ---- Context menu items
    void SupprimerItemClick();
    void ProprietesItemClick();
    void LigneItemClick();
    void TexteItemClick();
    void IdentificationItemClick();
    void AnalyseItemClick();
    // The menu as it shows at the pointer: the items on the annotation only with one.
    QMenu *MenuDessin() const { return m_menu; }
    QAction *SupprimerItem = nullptr, *ProprietesItem = nullptr, *LigneItem = nullptr, *TexteItem = nullptr,
            *IdentificationItem = nullptr, *AnalyseItem = nullptr;

    // ---- Mouse, in the surface's pixels
    void OscilloMouseDown(Qt::MouseButton bouton, int X, int Y, bool Shift);
    void OscilloMouseMove(int X, int Y, bool Shift);
    void OscilloMouseUp(int X, int Y, bool Shift);

    // The text or line dialog on an annotation; true when closed with OK. Tests answer without
    // a dialog.
    std::function<bool(Tdessin &)> LitOption;

    Tcurseur Curseur = curSelect;
    // The annotation being created, or the one last picked (owned by the graph's list then).
    Tdessin *DessinCourant = nullptr;
    TselectDessin posDessinCourant = sdNone;

    // Null until "Analyse" first shows it, and again once the window is destroyed.
    TPropCourbeForm *propCourbe() const { return m_propCourbe; }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    // The rubber band shown on the surface, if any.
    enum Telastique { elAucun, elRectangle, elLigne };

    void construitMenu();
    void montreMenu(const QPoint &position);
    bool LitOptionDialogue(Tdessin &dessin);
    // The current annotation when it still exists.
    Tdessin *courant() const;
    // A new line or text: the next press places it.
    void commenceCreation(Tcurseur mode);
    void termineCreation();
    void repaint();
    void apresDessin();
    void dessineElastique(Telastique forme, const Trectangle &zone);
    void traceElastique(Telastique forme, const Trectangle &zone);
    void effaceElastique();
    void selectionne(int X, int Y, bool avecElastique);
    // The grabbed text's frame moved so that its centre follows the pointer at (X, Y).
    Trectangle cadreDeplace(int X, int Y) const;
    void deplaceSelection(int X, int Y, bool Shift);
    void etireLigne(int X, int Y, bool Shift);
    void finitLigne(int X, int Y, bool Shift);
    void placeTexte(int X, int Y, bool Shift);
    void retourSelection();

    TVarnelMainForm &m_fenetre;
    const QObject *m_oscillo = nullptr;
    QMenu *m_menu = nullptr;
    std::unique_ptr<Tdessin> m_nouveau;
    // Rubber band and grabbed point: zoneZoom, and the offsets from the pointer to what moves.
    Trectangle zoneZoom;
    int DeltaXcadre = 0;
    int DeltaYcadre = 0;
    // For a frame (the offsets go to its centre): the text's anchor when it was taken.
    QPoint m_ancre;
    Telastique m_elastique = elAucun;
    Trectangle m_zoneElastique;
    // A press of the left button in selection mode is being followed.
    bool m_glisse = false;
    bool m_traceLigne = false;
    TLectTexteDlg *m_texteDlg = nullptr;
    TOptionsLigneDlg *m_ligneDlg = nullptr;
    QPointer<TPropCourbeForm> m_propCourbe;
};
