/*
 * Builds the engine: it takes the given port or a PortQt, constructs the line and then each part
 * with the engine, plugs the default handlers into the seams, and connects the one-second timer to
 * the tick seam. Posted messages run later through Qt's queued invocation. A series number lets
 * AnnuleMessagesPostes drop those not yet run, and messagesAVenir counts those still pending.
 */
#include "link/MoteurAcquisition.h"

#include "link/PortQt.h"
#include "model/Voie.h"

TMoteurAcquisition::TMoteurAcquisition(VueMoteur &vue, AccesGraphe &graphe, TreglagesAcquisition &reglages,
                                       std::unique_ptr<PortSerie> portDonne)
    : vue(vue),
      graphe(graphe),
      reglages(reglages),
      port(portDonne ? std::move(portDonne) : std::make_unique<PortQt>()),
      lien(*port),
      session(*this),
      reconnaissance(*this),
      programmation(*this),
      decodeurs(*this),
      controleur(*this),
      commandes(*this)
{
    // The engine's own parts answer the posted messages and the ticks; the window may put
    // its own handlers in front.
    crochets.LanceAcq = [this] { programmation.LanceAcq(); };
    crochets.AfficheMesures = [this] { controleur.AfficheMesures(); };
    crochets.TimerTimer = [this] { controleur.TimerTimer(); };
    crochets.EffaceDonnees = [this] { commandes.EffaceDonnees(); };
    crochets.SuspendAcquisition = [this] { commandes.SuspendAcquisition(); };
    Timer.setInterval(1000);
    connect(&Timer, &QTimer::timeout, this, [this] {
        // The seam may be emptied, so it is checked on each tick.
        if (crochets.TimerTimer)
            crochets.TimerTimer();
    });
}

TMoteurAcquisition::~TMoteurAcquisition()
{
    modules.clear(); // they may still reach the parts while they go
    Timer.stop();
    reconnaissance.TimerReco.stop();
    port->ferme();
}

void TMoteurAcquisition::Poste(std::function<void()> message)
{
    // The message is counted before delivery so that AnnuleMessagesPostes can report it.
    ++messagesAVenir;
    Livre(serieMessages, std::move(message));
}

void TMoteurAcquisition::Livre(quint64 serie, std::function<void()> message)
{
    QMetaObject::invokeMethod(
        this,
        [this, serie, message = std::move(message)]() mutable {
            // A message from an older series is dropped without decrementing, since cancelling
            // already reset the count to 0.
            if (serie != serieMessages)
                return;
            // While an exchange is under way, the message is queued again behind the pending
            // events, so it runs only after the exchange.
            if (lien.enEchange()) {
                Livre(serie, std::move(message));
                return;
            }
            --messagesAVenir;
            message();
        },
        Qt::QueuedConnection);
}

bool TMoteurAcquisition::AnnuleMessagesPostes()
{
    ++serieMessages;
    // The series number moves on and the pending count is reset; the result is true if at least
    // one message was still to come.
    return std::exchange(messagesAVenir, 0) > 0;
}

void TMoteurAcquisition::PosteLanceAcq()
{
    Poste([this] {
        if (crochets.LanceAcq)
            crochets.LanceAcq();
    });
}

void TMoteurAcquisition::PosteAfficheMesures()
{
    Poste([this] {
        if (crochets.AfficheMesures)
            crochets.AfficheMesures();
    });
}

void TMoteurAcquisition::PosteLanceCardiaque()
{
    Poste([this] { programmation.LanceCardiaque(); });
}

int TMoteurAcquisition::CompteVoiesActives()
{
    int n = 0;
    for (int v = 0; v < 4; ++v)
        n += graphe.voie(v).active ? 1 : 0;
    return n;
}
