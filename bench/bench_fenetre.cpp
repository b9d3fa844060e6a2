// The window's responsiveness while a 60000-point time acquisition comes in at 57600 baud and
// is drawn live, against the paced emulator: a precise 1 ms timer measures how late each of
// its ticks fires, that is how long the event loop was held by the window's work (decoding,
// timer ticks, drawing). Counters: max_stall_ms (the longest hold), p99_stall_ms, and the
// points received. The goal is no stall over 50 ms.

#include "MaisonTemporaire.h"
#include "graph/Graphe.h"
#include "link/Reglages.h"
#include "shell/VarnelMainForm.h"
#include "simulateur_zelmo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

const QByteArray scenario = "[interface]\nmodel = graphic\n"
                            "[socket0]\nfamily = 0\nrecognition = 80\ninput = sine 512 300 3\n";

bool Attend(const std::function<bool()> &condition, int ms)
{
    const QDeadlineTimer fin(ms);
    while (!condition() && !fin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

void Tape(QLineEdit *champ, const QString &texte)
{
    champ->setText(texte);
    champ->setModified(true);
    emit champ->editingFinished();
}

// How late each tick of a 1 ms timer fires, in ms, and when the latest one came (s).
class Sonde : public QObject
{
public:
    void demarre()
    {
        retards.clear();
        pire = 0;
        minuterie.setTimerType(Qt::PreciseTimer);
        minuterie.setInterval(1);
        QObject::connect(&minuterie, &QTimer::timeout, this, [this] {
            const double retard = std::max(0.0, double(chrono.nsecsElapsed()) * 1e-6 - 1.0);
            chrono.restart();
            if (retard >= pire) {
                pire = retard;
                instantPire = double(depuisDebut.nsecsElapsed()) * 1e-9;
            }
            retards.push_back(retard);
        });
        chrono.start();
        depuisDebut.start();
        minuterie.start();
    }
    void arrete() { minuterie.stop(); }
    std::vector<double> retards;
    double instantPire = 0;

private:
    double pire = 0;
    QTimer minuterie;
    QElapsedTimer chrono, depuisDebut;
};

void BM_FenetrePendantAcquisition(benchmark::State &state)
{
    SimulateurZelmo sim({}, scenario);
    if (!sim.demarre()) {
        state.SkipWithError(qPrintable(sim.erreur()));
        return;
    }
    OptionsFenetre options;
    options.cheminPort = sim.peripherique();
    options.seulementCheminPort = true;
    TVarnelMainForm fenetre(std::move(options));
    TreglagesAcquisition &reglages = fenetre.reglages();
    reglages.ModeAcquisition = maTemps;
    reglages.ModeSynchro = msUtilisateur; // started by the user
    const Tgraphe &graphe = fenetre.graphe();
    fenetre.resize(1280, 800);
    fenetre.show();
    TMoteurAcquisition &m = fenetre.moteur();
    if (!Attend([&] { return !fenetre.premiereFois && m.lien.ZelmoPresent && m.NbreVoie > 0; }, 10000)) {
        state.SkipWithError("interface or capsule not found");
        return;
    }
    reglages.IndexVitesse = 3; // 57600 baud, as chosen in the options
    if (!fenetre.MonocoupCB->isChecked())
        fenetre.MonocoupCB->click();
    Tape(fenetre.NbreEdit, QStringLiteral("60000"));
    fenetre.AfficheReglage();
    if (graphe.NbreInter != 60000 || m.port->vitesse() != 57600) {
        state.SkipWithError("sweep not set to 60000 points at 57600 baud");
        return;
    }

    double pireRetard = 0, p99 = 0, instantPire = 0;
    int points = 0;
    for (auto _ : state) {
        Sonde sonde;
        QEventLoop boucle;
        QTimer verification;
        QObject::connect(&verification, &QTimer::timeout, &boucle, [&] {
            if (m.etatAcq != eaAttenteResul && m.etatAcq != eaMajResul && graphe.NbreAff == graphe.NbreInter)
                boucle.quit();
        });
        QTimer::singleShot(120000, &boucle, &QEventLoop::quit);
        QElapsedTimer chrono;
        chrono.start();
        sonde.demarre();
        verification.start(50);
        fenetre.AcquisitionBtn->trigger();
        boucle.exec();
        sonde.arrete();
        state.SetIterationTime(double(chrono.nsecsElapsed()) * 1e-9);
        points = graphe.NbreAff;
        if (points != graphe.NbreInter || sonde.retards.empty()) {
            state.SkipWithError("acquisition incomplete");
            break;
        }
        std::vector<double> &r = sonde.retards;
        std::sort(r.begin(), r.end());
        pireRetard = r.back();
        instantPire = sonde.instantPire;
        p99 = r[std::min(r.size() - 1, size_t(double(r.size()) * 0.99))];
        // Ready for the next sweep.
        if (fenetre.RaZBtn->isEnabled())
            fenetre.RaZBtn->trigger();
        Attend([&] { return fenetre.AcquisitionBtn->isEnabled(); }, 5000);
    }
    state.counters["max_stall_ms"] = pireRetard;
    state.counters["p99_stall_ms"] = p99;
    state.counters["max_stall_at_s"] = instantPire;
    state.counters["points"] = points;
    fenetre.close();
}
BENCHMARK(BM_FenetrePendantAcquisition)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    // The window writes its set-up and preferences at close: into a home of its own.
    QTemporaryDir maison;
    InstalleMaisonTemporaire(maison.path());
    qputenv("VARNEL_INSTANCE", "bench");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
