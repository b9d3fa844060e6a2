// The full drawing of the page; on a plain image, its background written in one pass with the
// curves.
#include "graph/Graphe.h"

#include "graph/PixelsPhysiques.h"
#include "graph/ReglagesGraphe.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// The image under the painter when the span writer may write into it directly.
QImage *imageDirecte(QPainter &p)
{
    QPaintDevice *device = p.device();
    if (!device || device->devType() != QInternal::Image || p.hasClipping())
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    const QImage::Format f = image->format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied
        ? image
        : nullptr;
}

} // namespace

void Tgraphe::Draw()
{
    if (!Canvas)
        return;
    const QColor fondPage = std::exchange(fond, QColor());
    const bool intacte = std::exchange(pageIntacte, false);
    SetHauteurFonte(LimiteFenetre.hauteur() / 30);
    penDefault();
    penOu(voie(voieTemps).couleur, Qt::SolidLine);
    Canvas->setBackgroundMode(Qt::TransparentMode);
    Canvas->setBrush(Qt::NoBrush);
    const bool dispose = Disposition();
    const bool faite = fondPage.isValid() && dispose
        && (pageGardeeEcrite(fondPage, intacte) || pageEnUnePasse(fondPage));
    if (fondPage.isValid() && !faite)
        effacePage(fondPage);
    if (!dispose)
        return;
    if (!faite) {
        traceAxes();
        TraceCourbes();
    }
    for (const Trepere &r : ListeRepere)
        TraceRepere(r);
    Dessins.SupprimeTextesVides();
    Dessins.Draw(*this);
}

void Tgraphe::traceAxes()
{
    if (isOscillo)
        return;
    if (avecAxeX)
        traceAxeX();
    if (bandesEmpilees()) {
        for (auto &c : voieZelmo)
            if (c->Yvisible)
                traceAxeY(*c, NbreCourbe > 1);
    } else {
        const Tcourbe *premiere = nullptr;
        for (int i = 0; i <= voieX && !premiere; ++i)
            if (voie(i).Yvisible)
                premiere = &voie(i);
        traceAxeY(premiere ? *premiere : voie(voieCalculee), false);
    }
}

void Tgraphe::effacePage(const QColor &couleur)
{
    if (pageGardee_.surImage(Canvas->device()))
        pageGardee_.oublie();
    Canvas->save();
    Canvas->resetTransform();
    Canvas->setCompositionMode(QPainter::CompositionMode_Source);
    const QPaintDevice &d = *Canvas->device();
    Canvas->fillRect(QRect(0, 0, d.width(), d.height()), couleur);
    Canvas->restore();
}

bool Tgraphe::courbesEnSpans()
{
    choisitStyleTrace();
    const double colonnes = std::max(1.0, LimiteCourbe.largeur() * RatioPhysique(*Canvas));
    return reductionColonnes && traceLigne && !traceMotif && !CapsuleStimul && !CapsuleCardiaque
        && voie(0).indexCapsule != capsuleSynchroAnalogique && nombreAff() > 2 * colonnes;
}

// A page larger than the cache, filled and then written again by the curves, is brought in
// from memory twice. Here the curves come first, written band after band with the background,
// then the axes and labels, and the curves again wherever those drew: the same picture as axes
// first, curves over them.
bool Tgraphe::pageEnUnePasse(const QColor &couleur)
{
    QImage *image = imageDirecte(*Canvas);
    if (!image || couleur.alpha() != 255 || !courbesEnSpans())
        return false;
    if (pageGardee_.surImage(image))
        pageGardee_.oublie();
    remplissage_.fond(*image, couleur.rgba());
    dessinsPeintre_ = 0;
    Canvas->save();
    TraceCourbes();
    Canvas->restore();
    if (dessinsPeintre_ > 0) {
        // The painter drew among the curves after all: the plain order.
        effacePage(couleur);
        traceAxes();
        TraceCourbes();
        return true;
    }
    axesSurCourbes();
    return true;
}

void Tgraphe::axesSurCourbes()
{
    std::vector<QRect> zones;
    zonesAxes_ = &zones;
    traceAxes();
    zonesAxes_ = nullptr;
    for (const QRect &z : zones)
        remplissage_.recouvre(z);
}

// The window's image between two timer ticks: same axes, and the curves changed in some
// columns or none. The axes are only noted, and compared with those of the background kept;
// the curves' spans are collected and only the changes written. Otherwise the page is drawn
// whole in the plain order, and its background kept before the curves go over it.
bool Tgraphe::pageGardeeEcrite(const QColor &couleur, bool intacte)
{
    QImage *image = imageDirecte(*Canvas);
    if (!intacte || !image || couleur.alpha() != 255 || Canvas->opacity() != 1.0 || !courbesEnSpans())
        return false;
    TjournalAxes axes;
    axes.debut(*Canvas, couleur.rgba());
    journal_ = &axes;
    modeDessin_ = TmodeDessin::journal;
    traceAxes();
    modeDessin_ = TmodeDessin::dessin;
    journal_ = nullptr;
    if (pageGardee_.reprend(*image, axes)) {
        modeDessin_ = TmodeDessin::collecte;
        collecteRatee_ = false;
        Canvas->save();
        TraceCourbes();
        Canvas->restore();
        modeDessin_ = TmodeDessin::dessin;
        const std::vector<TmorceauSpan> nouveaux = remplissage_.retire();
        if (!collecteRatee_) {
            if (!pageGardee_.ecrit(*image, nouveaux, remplissage_)) {
                remplissage_.fond(*image, couleur.rgba());
                remplissage_.garde(*image, nouveaux);
                remplissage_.vide();
                axesSurCourbes();
                pageGardee_.remplace();
            }
            return true;
        }
    }
    effacePage(couleur);
    traceAxes();
    pageGardee_.etablit(*image, std::move(axes));
    TraceCourbes();
    return true;
}
