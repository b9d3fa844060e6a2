// Acquisition stream: decoder throughput, and the end-to-end time of a 1000-point
// one-channel acquisition by varnel2-cli against the paced emulator, as a ratio to what the
// line allows.

#include "link/GrapheSimple.h"
#include "link/MoteurAcquisition.h"
#include "link/PortMemoire.h"
#include "link/Reglages.h"
#include "link/VueMuette.h"
#include "model/Voie.h"
#include "simulateur_zelmo.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>

namespace {

QCoreApplication &Application()
{
    static int argc = 1;
    static char nom[] = "bench_acquisition";
    static char *argv[] = {nom, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Decoding alone: a full page of `voies` sockets from a line in memory.
void BM_Decodeur(benchmark::State &state, TetatAvail etat)
{
    Application();
    const int voies = int(state.range(0));
    VueMuette vue;
    TreglagesAcquisition reglages;
    reglages.ModeSynchro = msRelaxe;
    GrapheSimple graphe(reglages);
    auto port = std::make_unique<PortMemoire>();
    PortMemoire &ligne = *port;
    ligne.cheminsExistants << QStringLiteral("mem");
    ligne.ouvre(QStringLiteral("mem"), 57600);
    TMoteurAcquisition moteur(vue, graphe, reglages, std::move(port));
    for (int v = 0; v < voies; ++v) {
        graphe.voie(v).active = true;
        moteur.programmation.VoieSuivante[v] = quint8((v + 1) % voies);
    }
    moteur.programmation.VoieDebut = 0;
    moteur.programmation.NmaxSynchro = 60000 / voies;
    graphe.NbreInter() = 60000 / voies;
    graphe.valeurSynchro() = 2000; // never crossed: the threshold wait decodes every pair
    QByteArray flux(2 * 60000, '\0');
    for (int i = 0; i < flux.size(); ++i)
        flux[i] = char(i * 37);
    for (auto _ : state) {
        graphe.NbreCourant() = 0;
        moteur.decodeurs.VoieCourante = 0;
        moteur.lien.premierOctet = true;
        moteur.lien.etatAvail = etat;
        ligne.recoit(flux, false);
        moteur.lien.TriggerAvail();
        benchmark::DoNotOptimize(graphe.voie(0).vecteurCourant[100]);
    }
    state.SetBytesProcessed(state.iterations() * flux.size());
}
BENCHMARK_CAPTURE(BM_Decodeur, resultat, eaResul)->Arg(1)->Arg(4);
BENCHMARK_CAPTURE(BM_Decodeur, attenteSeuil, eaAttenteSeuil)->Arg(1);

// varnel2-cli against the paced emulator, from the start of its acquisition to its last point
// (as the program reports it), as a ratio to what the line allows:
// limit_ratio = measured time / (bytes on the line × 10 / baud + the interface's intake of the
// commands before the result request). Run it on a quiet machine: a loaded one stretches the
// short waits between commands.
void BM_AcquisitionBoutABout(benchmark::State &state)
{
    Application();
    const int indexVitesse = int(state.range(0));
    const double baud = TableBauds[indexVitesse];
    constexpr int points = 1000;
    double ratio = 0;
    for (auto _ : state) {
        SimulateurZelmo sim(
            {}, "[interface]\nmodel = graphic\n[socket0]\nfamily = 0\nrecognition = 80\ninput = sine 512 300 50\n");
        if (!sim.demarre()) {
            state.SkipWithError(qPrintable(sim.erreur()));
            return;
        }
        QProcess cli;
        // The sampling itself takes 20 ms: the line is the limit.
        cli.start(QStringLiteral(VARNEL2_CLI_PATH),
                  {QStringLiteral("acquire"), QStringLiteral("--port"), sim.peripherique(), QStringLiteral("--speed"),
                   QString::number(TableBauds[indexVitesse]), QStringLiteral("--trigger"), QStringLiteral("relaxe"),
                   QStringLiteral("--duration"), QStringLiteral("20ms"), QStringLiteral("--points"),
                   QString::number(points), QStringLiteral("--format"), QStringLiteral("json")});
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
            state.SkipWithError("varnel2-cli failed");
            return;
        }
        cli.readAllStandardOutput();
        const QString bilan = QString::fromUtf8(cli.readAllStandardError());
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(\\d+) points en ([0-9.]+) s")).match(bilan);
        if (!m.hasMatch() || m.captured(1).toInt() != points) {
            state.SkipWithError("no acquisition time in varnel2-cli's report");
            return;
        }
        const double mesure = m.captured(2).toDouble();
        // The interface takes a command in a millisecond per character (ecritZelmo waits that
        // long after each one): the programme and the start are taken before the result is
        // asked; the result request's own wait runs while the stream comes.
        qint64 octetsCommandes = 0;
        double priseEnCompte = 0;
        for (const QByteArray &c : sim.commandesRecues())
            if (c.startsWith("ZAP") || c.startsWith("ZGO") || c.startsWith("ZRESUL!")) {
                octetsCommandes += c.size() + 1;
                if (!c.startsWith("ZRESUL!"))
                    priseEnCompte += c.size() * 1e-3;
            }
        const double limite = (2.0 * points + double(octetsCommandes)) * 10 / baud + priseEnCompte;
        state.SetIterationTime(mesure);
        ratio = mesure / limite;
    }
    state.counters["limit_ratio"] = ratio;
    state.counters["baud"] = baud;
}
BENCHMARK(BM_AcquisitionBoutABout)->Arg(0)->Arg(3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
