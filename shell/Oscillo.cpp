#include "shell/Oscillo.h"

#include "graph/Graphe.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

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
    const QSize taille = size().expandedTo(QSize(1, 1));
    if (m_image.size() != taille)
        m_image = QImage(taille, QImage::Format_RGB32);
    m_image.fill(palette().color(QPalette::Base));
    if (graphe) {
        m_dansDessin = true;
        QPainter peintre(&m_image);
        graphe->Canvas = &peintre;
        graphe->LimiteFenetre = rectangleDe(m_image.rect());
        if (dessin)
            dessin();
        graphe->Canvas = nullptr;
        m_dansDessin = false;
    }
    update();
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
    graphe->LimiteFenetre = rectangleDe(m_image.rect());
    trace();
    graphe->Canvas = nullptr;
    peintre.end();
    update();
}

void TOscillo::paintEvent(QPaintEvent *)
{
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
