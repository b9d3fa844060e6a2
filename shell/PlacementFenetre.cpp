#include "shell/PlacementFenetre.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// One axis: start and length of the frame brought inside [debutZone, debutZone + longueurZone).
void RameneSurAxe(int &debut, int &longueur, int debutZone, int longueurZone)
{
    longueur = std::min(longueur, longueurZone);
    debut = std::clamp(debut, debutZone, debutZone + longueurZone - longueur);
}

QMargins CadreConnu(const QWidget &w)
{
    const QRect cadre = w.frameGeometry();
    const QRect client = w.geometry();
    return {client.left() - cadre.left(), client.top() - cadre.top(), cadre.right() - client.right(),
            cadre.bottom() - client.bottom()};
}

bool EstFenetrePlacable(const QWidget *w)
{
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

class PlacementFenetres : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Show && objet->isWidgetType()) {
            auto *w = static_cast<QWidget *>(objet);
            if (EstFenetrePlacable(w) && !w->isMaximized() && !w->isFullScreen()) {
                const QRect zone = ZoneDisponible(w->geometry());
                const QRect place = RameneDansZone(w->geometry(), CadreDe(*w), zone, w->minimumSize());
                if (place != w->geometry())
                    w->setGeometry(place);
            }
        }
        return false;
    }
};

} // namespace

QRect RameneDansZone(const QRect &client, const QMargins &cadre, const QRect &zone, const QSize &minimum)
{
    if (zone.isEmpty())
        return client;
    int x = client.x() - cadre.left();
    int y = client.y() - cadre.top();
    int largeur = client.width() + cadre.left() + cadre.right();
    int hauteur = client.height() + cadre.top() + cadre.bottom();
    RameneSurAxe(x, largeur, zone.x(), zone.width());
    RameneSurAxe(y, hauteur, zone.y(), zone.height());
    const QSize taille = QSize(largeur - cadre.left() - cadre.right(), hauteur - cadre.top() - cadre.bottom())
                             .expandedTo(minimum);
    return {QPoint(x + cadre.left(), y + cadre.top()), taille};
}

QRect GeometrieDepart(const QSize &voulue, const QMargins &cadre, const QRect &zone, const QSize &minimum)
{
    const QSize taille = voulue.boundedTo(zone.size().shrunkBy(cadre)).expandedTo(minimum);
    QRect avecCadre(QPoint(0, 0), taille.grownBy(cadre));
    avecCadre.moveCenter(zone.center());
    return RameneDansZone(avecCadre.marginsRemoved(cadre), cadre, zone, minimum);
}

QMargins CadreDe(const QWidget &fenetre)
{
    const QMargins propre = CadreConnu(fenetre);
    if (!propre.isNull() || fenetre.isVisible())
        return propre;
    for (QWidget *autre : QApplication::topLevelWidgets())
        if (autre != &fenetre && autre->isVisible() && EstFenetrePlacable(autre) && autre->screen() == fenetre.screen())
            if (const QMargins m = CadreConnu(*autre); !m.isNull())
                return m;
    return {};
}

QRect ZoneDisponible(const QRect &rect)
{
    QScreen *meilleur = nullptr;
    qint64 aireMax = 0;
    for (QScreen *ecran : QGuiApplication::screens()) {
        const QRect commun = ecran->geometry().intersected(rect);
        const qint64 aire = qint64(commun.width()) * commun.height();
        if (!commun.isEmpty() && aire > aireMax) {
            aireMax = aire;
            meilleur = ecran;
        }
    }
    if (!meilleur)
        meilleur = QGuiApplication::primaryScreen();
    return meilleur ? meilleur->availableGeometry() : QRect();
}

void InstallePlacementFenetres()
{
    const QString nom = QStringLiteral("PlacementFenetres");
    if (!qApp || qApp->findChild<QObject *>(nom, Qt::FindDirectChildrenOnly))
        return;
    auto *filtre = new PlacementFenetres(qApp);
    filtre->setObjectName(nom);
    qApp->installEventFilter(filtre);
}
