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
    SetHauteurFonte(LimiteFenetre.hauteur() / 30);
    penDefault();
    penOu(voie(voieTemps).couleur, Qt::SolidLine);
    Canvas->setBackgroundMode(Qt::TransparentMode);
    Canvas->setBrush(Qt::NoBrush);
    const bool dispose = Disposition();
    const bool unePasse = fondPage.isValid() && dispose && pageEnUnePasse(fondPage);
    if (fondPage.isValid() && !unePasse)
        effacePage(fondPage);
    if (!dispose)
        return;
    if (!unePasse) {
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
    std::vector<QRect> zones;
    zonesAxes_ = &zones;
    traceAxes();
    zonesAxes_ = nullptr;
    for (const QRect &z : zones)
        remplissage_.recouvre(z);
    return true;
}
