#pragma once

#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "model/Numerique.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

// A graph drawn into a white image, on settings of its own. The size is the layout's; at a
// ratio above 1 the image has that many pixels more each way, as for a window on a
// high-density screen.
class GrapheSurImage
{
public:
    explicit GrapheSurImage(int largeur = 800, int hauteur = 600, double ratio = 1)
        : graphe(std::make_unique<Tgraphe>(reglages)),
          image(int(largeur * ratio), int(hauteur * ratio), QImage::Format_RGB32)
    {
        image.setDevicePixelRatio(ratio);
        graphe->LimiteFenetre = rectangleDe(QRect(0, 0, largeur, hauteur));
    }

    // Draws the whole graph on a white page, which the graph fills itself.
    const QImage &dessine()
    {
        QPainter p(&image);
        graphe->Canvas = &p;
        graphe->fond = Qt::white;
        graphe->Draw();
        graphe->Canvas = nullptr;
        return image;
    }

    // Draws as the window does on its lasting image: the page left there by the last drawing
    // is kept, and only what changed is written.
    const QImage &redessine()
    {
        QPainter p(&image);
        graphe->Canvas = &p;
        graphe->fond = Qt::white;
        graphe->pageIntacte = true;
        graphe->Draw();
        graphe->Canvas = nullptr;
        return image;
    }

    // The whole graph drawn afresh on another white page of the same size.
    QImage dessineAilleurs()
    {
        QImage autre(image.size(), image.format());
        autre.setDevicePixelRatio(image.devicePixelRatio());
        QPainter p(&autre);
        graphe->Canvas = &p;
        graphe->fond = Qt::white;
        graphe->Draw();
        graphe->Canvas = nullptr;
        return autre;
    }

    // Runs one drawing step on the current picture.
    template <typename Etape>
    const QImage &ajoute(Etape etape)
    {
        QPainter p(&image);
        graphe->Canvas = &p;
        etape(*graphe);
        graphe->Canvas = nullptr;
        return image;
    }

    // Time 0..duree over n points and the given channels active with their series.
    void tempsRegulier(int n, double duree)
    {
        Tcourbe &t = graphe->voie(voieTemps);
        t.Mini = 0;
        t.Maxi = duree;
        for (int i = 0; i < n; ++i)
            t.vecteurCourant[i] = duree * i / (n - 1);
        graphe->NbreCourant = n;
    }

    // Three steep noisy channels over 20001 points on 10 s, one span per pixel column; they
    // cross the axes, the grid and the labels.
    void courbesRaides(double phase = 0)
    {
        const int n = 20001;
        tempsRegulier(n, 10);
        for (int v : {0, 1, 2}) {
            Tcourbe &c = voie(v);
            c.active = true;
            c.Mini = -5;
            c.Maxi = 5;
            for (int i = 0; i < n; ++i)
                c.vecteurCourant[i] = (v + 2) * std::sin(i * 0.002 * (v + 1) + phase) + 0.3 * ((i * 7919) % 5 - 2);
        }
        graphe->CourantVersAff();
    }

    Tcourbe &voie(int i) { return graphe->voie(i); }

    TreglagesAcquisition reglages;
    std::unique_ptr<Tgraphe> graphe;
    QImage image;
};

inline bool estDeCouleur(const QImage &image, int x, int y, Tcouleur couleur)
{
    return image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (couleur & 0xFFFFFF);
}
