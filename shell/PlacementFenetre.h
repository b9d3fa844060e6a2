#pragma once
// Where a window goes on a screen: whole, frame included, inside the screen's available area
// (without the task bars), and never below its minimum size.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// The client rectangle `client`, whose frame (title bar, borders) adds `cadre` around it,
// moved and if need be shrunk until the whole frame lies inside `zone`; never below `minimum`.
// A rectangle that already fits comes back unchanged.
QRect RameneDansZone(const QRect &client, const QMargins &cadre, const QRect &zone, const QSize &minimum);

// First start: `voulue` when it fits the zone, else as large as fits; centred in the zone.
QRect GeometrieDepart(const QSize &voulue, const QMargins &cadre, const QRect &zone, const QSize &minimum);

// The frame a window has around its client area; before it is first shown the window system
// has not said, and the frame of another window shown on the same screen stands in for it.
QMargins CadreDe(const QWidget &fenetre);

// The available area of the screen that holds most of `rect`, or of the primary screen when
// no screen holds any of it (the screen it was on is gone).
QRect ZoneDisponible(const QRect &rect);

// Keeps every window the program shows (dialogs, message boxes, file dialogs) inside the
// available area of its screen; installed once on the application.
void InstallePlacementFenetres();
