// Where the main window opens and in which state: the "Window" section of the preferences,
// brought inside the screen the window opens on.
#include "shell/VarnelMainForm.h"

#include "platform/Preferences.h"
#include "shell/PlacementFenetre.h"

#include <QAction>

#include <utility>

namespace {

const QString section = QStringLiteral("Window");

} // namespace

void TVarnelMainForm::LitPlaceFenetre()
{
    QRect sauvee;
    try {
        TPreferences p;
        p.ouvre();
        const QString cles[4] = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                                 QStringLiteral("Height")};
        bool complete = true;
        for (const QString &cle : cles)
            complete = complete && p.existe(section, cle);
        if (complete)
            sauvee = QRect(p.litEntier(section, cles[0], 0), p.litEntier(section, cles[1], 0),
                           p.litEntier(section, cles[2], 0), p.litEntier(section, cles[3], 0));
    } catch (const ErreurPreference &) {
        sauvee = QRect();
    }
    // Yesterday's projector or a larger screen: the saved place is brought inside this one.
    if (sauvee.isValid())
        setGeometry(RameneDansZone(sauvee, CadreDe(*this), ZoneDisponible(sauvee), minimumSize()));
    else
        setGeometry(GeometrieDepart(size(), CadreDe(*this), ZoneDisponible(QRect()), minimumSize()));
}

void TVarnelMainForm::GardeDansEcran()
{
    if (isMinimized() || isMaximized() || isFullScreen())
        return;
    // Shown, the window knows its frame: the title bar must be on the screen too.
    const QRect place = RameneDansZone(geometry(), CadreDe(*this), ZoneDisponible(frameGeometry()), minimumSize());
    if (place != geometry())
        setGeometry(place);
}

void TVarnelMainForm::remplitEcran(bool remplir)
{
    if (remplir) {
        if (isMaximized() || isFullScreen())
            return;
        m_placeAvantPleinEcran = geometry();
        // Where no window manager maximises (a bare X server, a kiosk), the window takes the
        // available area itself.
        const QRect zone = ZoneDisponible(frameGeometry());
        setGeometry(GeometrieDepart(zone.size(), CadreDe(*this), zone, minimumSize()));
        showMaximized();
        return;
    }
    if (m_placeAvantPleinEcran.isValid()) {
        showNormal();
        setGeometry(std::exchange(m_placeAvantPleinEcran, QRect()));
    }
}

void TVarnelMainForm::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    if (VoltmetreItem->isChecked())
        largeurVoltmetres();
}

void TVarnelMainForm::SauveFenetre()
{
    try {
        TPreferences p;
        p.ouvre();
        const int etat = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        p.ecritChaine(section, QStringLiteral("State"), QString::number(etat));
        if (const QRect normale = normalGeometry(); normale.isValid()) {
            p.ecritEntier(section, QStringLiteral("Left"), normale.x());
            p.ecritEntier(section, QStringLiteral("Top"), normale.y());
            p.ecritEntier(section, QStringLiteral("Width"), normale.width());
            p.ecritEntier(section, QStringLiteral("Height"), normale.height());
        }
        p.enregistre();
    } catch (const ErreurPreference &) {
    }
}

void TVarnelMainForm::RestaureFenetre()
{
    try {
        TPreferences p;
        p.ouvre();
        const int etat = p.litChaine(section, QStringLiteral("State"), QStringLiteral("0")).toInt();
        if (etat == 1)
            showMinimized();
        else if (etat == 2)
            showMaximized();
    } catch (const ErreurPreference &) {
    }
    GardeDansEcran();
}
