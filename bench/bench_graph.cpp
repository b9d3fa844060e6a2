// Drawing a full page: four 60000-point channels and the calculated channel on a 1920×1080
// image, as the window repaints on every timer tick of an acquisition, into the image it keeps;
// the run /2 draws the same page for a screen at 200 %, 3840×2160 pixels. The same run times
// the reference drawing (every sample its own segment) and reports the ratio as `speedup`.
// BM_DessinPageNouvelle draws other data each time, so that every column changes.
// Times are the drawing thread's processor time (the "Time" column and ms_median); the
// wall-clock median is given beside them as ms_wall_median.
#include "channels/VoieCalculee.h"
#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "model/Dialogues.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ctime>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int nombrePoints = 60000;

void remplitPage(Tgraphe &g, TDialogues &dialogues, int variante = 0)
{
    std::mt19937 alea(11 + variante);
    std::normal_distribution<double> bruit(0, 0.08);
    Tcourbe &temps = g.voie(voieTemps);
    temps.Mini = 0;
    temps.Maxi = 6;
    for (int i = 0; i < nombrePoints; ++i)
        temps.vecteurCourant[i] = i * 1e-4;
    for (int v = 0; v < 4; ++v) {
        Tcourbe &c = g.voie(v);
        c.active = true;
        c.Mini = -5;
        c.Maxi = 5;
        for (int i = 0; i < nombrePoints; ++i)
            c.vecteurCourant[i] = (v + 1) * std::sin(i * 1e-4 * 2 * M_PI * (3 + 7 * v) + variante) + bruit(alea);
    }
    // The calculated channel as the window installs it: recomputed from its expression each
    // time the page is refreshed.
    auto produit = std::make_unique<TvoieCalculee>(g, dialogues);
    TvoieCalculee &calcul = *produit;
    g.installeVoieCalculee(std::move(produit));
    calcul.Mini = -25;
    calcul.Maxi = 25;
    calcul.active = true;
    calcul.Setexpression(QStringLiteral("V0*V3"));
    g.NbreCourant = nombrePoints;
    g.CourantVersAff();
}

// Processor time of this thread, in ms: the machines are shared, and wall time would count
// the other programs' share of the processor.
double msProcesseur()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Duree {
    double processeur;
    double mur;
};

// The page's image: 1920×1080 layout pixels, `ratio` times as many each way.
QImage imagePage(double ratio)
{
    QImage image(int(1920 * ratio), int(1080 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

Duree dessine(Tgraphe &g, QImage &image, bool reduit)
{
    const auto debut = std::chrono::steady_clock::now();
    const double debutProcesseur = msProcesseur();
    QPainter p(&image);
    g.Canvas = &p;
    g.fond = Qt::white;
    g.pageIntacte = true;
    g.LimiteFenetre = rectangleDe(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()));
    g.reductionColonnes = reduit;
    g.Draw();
    p.end();
    g.Canvas = nullptr;
    return {msProcesseur() - debutProcesseur,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count()};
}

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_DessinPagePleine(benchmark::State &state)
{
    const TreglagesAcquisition reglages; // time mode
    Tgraphe g(reglages);
    TDialogues dialogues;
    remplitPage(g, dialogues);
    QImage image = imagePage(double(state.range(0)));
    // The reference drawings are spread through the run, so that both figures see the same
    // load of the machine.
    std::vector<double> reference;
    std::vector<double> reduit;
    std::vector<double> mur;
    for (auto _ : state) {
        if (reduit.size() % 40 == 0)
            reference.push_back(dessine(g, image, false).processeur);
        const Duree d = dessine(g, image, true);
        reduit.push_back(d.processeur);
        mur.push_back(d.mur);
        state.SetIterationTime(d.processeur / 1000);
    }
    const double msReduit = mediane(reduit);
    const double msReference = mediane(reference);
    state.counters["ms_median"] = msReduit;
    state.counters["ms_reference"] = msReference;
    state.counters["ms_wall_median"] = mediane(mur);
    state.counters["speedup"] = msReference / msReduit;
}
BENCHMARK(BM_DessinPagePleine)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Two pages of other data drawn in turn: each drawing changes every column of every curve.
void BM_DessinPageNouvelle(benchmark::State &state)
{
    const TreglagesAcquisition reglages; // time mode
    Tgraphe g(reglages);
    TDialogues dialogues;
    const int voies[] = {0, 1, 2, 3, voieCalculee};
    std::vector<Vecteur> pages[2];
    for (int k = 0; k < 2; ++k) {
        remplitPage(g, dialogues, k);
        for (const int v : voies)
            pages[k].push_back(g.voie(v).vecteurAff);
    }
    QImage image = imagePage(double(state.range(0)));
    std::vector<double> processeur;
    std::vector<double> mur;
    size_t tour = 0;
    for (auto _ : state) {
        const std::vector<Vecteur> &page = pages[tour++ % 2];
        for (size_t i = 0; i < page.size(); ++i)
            g.voie(voies[i]).vecteurAff = page[i];
        const Duree d = dessine(g, image, true);
        processeur.push_back(d.processeur);
        mur.push_back(d.mur);
        state.SetIterationTime(d.processeur / 1000);
    }
    state.counters["ms_median"] = mediane(processeur);
    state.counters["ms_wall_median"] = mediane(mur);
}
BENCHMARK(BM_DessinPageNouvelle)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The reference drawing alone, for its own figures.
void BM_DessinPointParPoint(benchmark::State &state)
{
    const TreglagesAcquisition reglages; // time mode
    Tgraphe g(reglages);
    TDialogues dialogues;
    remplitPage(g, dialogues);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state)
        state.SetIterationTime(dessine(g, image, false).processeur / 1000);
}
BENCHMARK(BM_DessinPointParPoint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
