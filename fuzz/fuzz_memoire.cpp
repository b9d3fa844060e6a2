// The interface's memory as outside bytes: a directory ("ZMEMO"), then the pages it lists read
// back through the exercise decoders (heart rate, fall, respiration, dosage, generic, wake-up).
// The input is a run of chunks: a control byte, a length byte, then that many bytes.
//   control % 4 == 0: a new directory read, the bytes as its reply
//   control % 4 == 1: the bytes as one data-available event in whatever state the read left
//   control % 4 == 2: page (control / 4) % 40 shown (pages out of range included)
//   control % 4 == 3: a tick of the acquisition timer (the 3 s wake-up fallback, the end of a page)

#include "MoteurSurLigneMemoire.h"
#include "link/MemoireInterface.h"
#include "link/VueMemoire.h"
#include "model/Reveil.h"
#include "model/Voie.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {
struct VueMemoireMuette : VueMemoire {
    void montrePages(int, int) override {}
    void setDatePage(const QString &) override {}
    void setRemarquePage(const QString &) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static BancMoteur banc;
    static VueMemoireMuette panneau;
    // Built for every input (its directory, pages and saved settings start empty) and taken
    // down at its end, after what it posted has run; destroyed before the engine.
    static TReveil reveil;
    static std::optional<TmemoireInterface> module;
    banc.nouvelleEntree();
    TMoteurAcquisition &moteur = *banc.moteur;
    TmemoireInterface &memoire = module.emplace(moteur, banc.graphe.g, reveil, panneau);
    // A fixed "now" (mid-January: a later month's page dates from the year before), so that an
    // input runs the same way whenever it is replayed.
    memoire.horloge = [] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); };
    // Every past instant is "more than 3 s ago": the fallbacks run on the next tick.
    moteur.InstantDebut = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    PortMemoire &ligne = *banc.ligne;

    PourChaqueMorceau(data, size, [&](uint8_t controle, const QByteArray &octets) {
        switch (controle % 4) {
        case 0:
            memoire.LanceLectureMemoire();
            ligne.recoit(octets);
            break;
        case 1:
            ligne.recoit(octets);
            break;
        case 2:
            memoire.LitPage(controle / 4 % 40);
            break;
        default:
            moteur.InstantDebut = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
            moteur.controleur.TimerTimer();
            break;
        }
        QCoreApplication::sendPostedEvents(); // the posted page reads run too
    });
    banc.nouvelleEntree();
    module.reset();
    reveil = TReveil();
    return 0;
}
