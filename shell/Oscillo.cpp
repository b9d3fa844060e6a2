#include "shell/Oscillo.h"

#include "graph/Graphe.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QtMath>

#include <utility>

TOscillo::TOscillo(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    setMinimumSize(100, 80);
}

void TOscillo::redessine()
{
    if (m_dansDessin)
        return;
    dessineImage();
    update();
}

// The image has the screen's own pixels (twice as many each way at 200 %); the graph lays
// out in the widget's pixels and draws its curves in the image's.
void TOscillo::dessineImage()
{
    const qreal ratio = devicePixelRatioF();
    const QSize logique = size().expandedTo(QSize(1, 1));
    const QSize physique(qCeil(logique.width() * ratio), qCeil(logique.height() * ratio));
    if (m_image.size() != physique || m_image.devicePixelRatio() != ratio) {
        m_image = QImage(physique, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(ratio);
        m_grapheDeLaPage = nullptr;
    }
    const QColor fond = palette().color(QPalette::Base);
    if (!graphe) {
        m_image.fill(fond);
        m_grapheDeLaPage = nullptr;
        return;
    }
    m_dansDessin = true;
    QPainter peintre(&m_image);
    graphe->Canvas = &peintre;
    graphe->LimiteFenetre = rectangleDe(rect());
    // The graph fills the page itself, in one pass with its curves; a page it did not draw
    // is filled here.
    graphe->fond = fond;
    // Only the graph draws on the image between two drawings: the page it left there may be
    // written as its changes.
    graphe->pageIntacte = m_grapheDeLaPage == graphe;
    if (dessin)
        dessin();
    graphe->pageIntacte = false;
    m_grapheDeLaPage = graphe;
    if (std::exchange(graphe->fond, QColor()).isValid()) {
        peintre.fillRect(QRect(QPoint(0, 0), m_image.deviceIndependentSize().toSize()), fond);
        m_grapheDeLaPage = nullptr;
    }
    graphe->Canvas = nullptr;
    m_dansDessin = false;
}

void TOscillo::traceSurImage(const std::function<void()> &trace)
{
    if (!graphe || m_image.isNull())
        return;
    if (graphe->Canvas) { // already inside a drawing
        trace();
        return;
    }
    QPainter peintre(&m_image);
    graphe->Canvas = &peintre;
    graphe->LimiteFenetre = rectangleDe(rect());
    trace();
    graphe->Canvas = nullptr;
    peintre.end();
    update();
}

void TOscillo::paintEvent(QPaintEvent *)
{
    // Moved to a screen of another density: drawn again at the new one.
    if (!m_image.isNull() && m_image.devicePixelRatio() != devicePixelRatioF() && !m_dansDessin)
        dessineImage();
    QPainter peintre(this);
    if (m_image.isNull())
        peintre.fillRect(rect(), palette().color(QPalette::Base));
    else
        peintre.drawImage(0, 0, m_image);
}

void TOscillo::resizeEvent(QResizeEvent *)
{
    redessine();
}

bool TOscillo::event(QEvent *e)
{
    if (e->type() == QEvent::ScreenChangeInternal)
        update();
    return QWidget::event(e);
}

void TOscillo::mouseDoubleClickEvent(QMouseEvent *)
{
    emit doubleClic();
}

void TOscillo::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasFormat(QLatin1String(MimeBouton)))
        e->acceptProposedAction();
}

void TOscillo::dropEvent(QDropEvent *e)
{
    if (!e->mimeData()->hasFormat(QLatin1String(MimeBouton)))
        return;
    e->acceptProposedAction();
    emit boutonDepose(QString::fromUtf8(e->mimeData()->data(QLatin1String(MimeBouton))));
}
