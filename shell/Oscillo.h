#pragma once
// The drawing surface of the graph. The graph is drawn into an image kept with the widget, at
// the screen's device pixel ratio; live cross-hairs and points are drawn into the same image
// between two full drawings, and the paint event only shows it.

#include <QImage>
#include <QWidget>

#include <functional>

class Tgraphe;

class TOscillo : public QWidget
{
    Q_OBJECT
public:
    explicit TOscillo(QWidget *parent = nullptr);

    // Full drawing into the image: background, then `dessin` (the graph and what follows it).
    std::function<void()> dessin;
    // Runs `trace` with the graph's canvas on the image (cross-hairs, new points), then shows it.
    void traceSurImage(const std::function<void()> &trace);
    // Redraws the image now and shows it.
    void redessine();
    const QImage &image() const { return m_image; }

    // The graph object drawn here.
    Tgraphe *graphe = nullptr;

signals:
    void doubleClic();
    // A button dragged from the mode strip was dropped here.
    void boutonDepose(const QString &nomObjet);

protected:
    bool event(QEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
    void dragEnterEvent(QDragEnterEvent *) override;
    void dropEvent(QDropEvent *) override;

private:
    void dessineImage();

    QImage m_image;
    bool m_dansDessin = false;
    // The graph whose page the image holds, with only what that graph drew since.
    const Tgraphe *m_grapheDeLaPage = nullptr;
};

// Mime type of a button dragged onto the graph; the data are its object name.
inline constexpr char MimeBouton[] = "application/x-varnel-bouton";
