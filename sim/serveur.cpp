#include "serveur.h"

#include "appareil.h"
#include "entrees_vivantes.h"
#include "ligne_pty.h"
#include "octets_appareil.h"
#include "transcription.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <poll.h>
#include <unistd.h>

namespace {

class Horloge {
public:
    double maintenant() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_origine).count();
    }

private:
    std::chrono::steady_clock::time_point m_origine = std::chrono::steady_clock::now();
};

// Puts the device's bytes on the line at its pace, and logs each write just before it is made
// (and what a full pty left of it just after): a reply that is still going out when the program
// writes is in the transcript as far as it went, in the order of the line, and an emulator
// killed between the two leaves its transcript ahead of the line, never behind it.
class Emetteur {
public:
    // A write is logged whole before it is made: one the pty cannot take at once must stay
    // short, or a long stream into a full pty would be logged again at every try.
    static constexpr int octetsParEcriture = 1024;

    Emetteur(AppareilZelmo &appareil, LignePty &ligne, Transcription &transcription, bool rapide)
        : m_appareil(appareil), m_ligne(ligne), m_transcription(transcription), m_rapide(rapide)
    {
    }

    enum class Etat { Attente, Bloque, Raccroche };

    // Writes what is due by t; *prochain gets the moment the next byte falls due.
    Etat ecrit(double t, double *prochain)
    {
        auto &file = m_appareil.emissions();
        *prochain = INFINITY;
        while (!file.empty()) {
            Emission &e = file.front();
            if (m_position > 0 && e.numero != m_numero)
                termine();   // the device withdrew the bytes being sent (reset, stop of a stream)
            m_numero = e.numero;
            const double duree = m_rapide ? 0 : 10.0 / e.vitesse;
            const double debut = std::max(e.instant, m_libre);
            if (debut > t) {
                *prochain = debut;
                return Etat::Attente;
            }
            const int reste = int(e.octets.size()) - m_position;
            const int nombre = std::min(duree > 0 ? std::min<int>(reste, int((t - debut) / duree) + 1) : reste,
                                        octetsParEcriture);
            const QByteArray morceau = e.octets.mid(m_position, nombre);
            const int vitessePort = m_ligne.vitessePort();
            int consommes = nombre;
            if (nombre > 0 && vitessePort != e.vitesse) {
                if (!m_brouillageSignale)
                    m_transcription.note(t, QStringLiteral("speed mismatch: port %1 baud, device %2 baud: garbage on the line")
                                                .arg(vitessePort).arg(e.vitesse));
                m_brouillageSignale = true;
                const QByteArray bruit = m_brouilleur.brouille(morceau, e.vitesse, vitessePort);
                ecritSurLaLigne(t, bruit);
            } else if (nombre > 0) {
                consommes = ecritSurLaLigne(t, morceau);
            }
            m_position += consommes;
            m_libre = debut + consommes * duree;
            if (m_position < e.octets.size()) {
                if (consommes < nombre)
                    return Etat::Bloque;
                *prochain = m_libre;
                return Etat::Attente;
            }
            const bool raccroche = e.raccroche;
            termine();
            file.pop_front();
            if (raccroche)
                return Etat::Raccroche;
        }
        return Etat::Attente;
    }

private:
    // Returns how many of the bytes went.
    int ecritSurLaLigne(double t, const QByteArray &octets)
    {
        m_transcription.envoye(t, octets);
        const ssize_t n = ::write(m_ligne.maitre(), octets.constData(), size_t(octets.size()));
        const int ecrits = n > 0 ? int(n) : 0;
        if (ecrits < octets.size())
            m_transcription.nonEnvoyes(t, int(octets.size()) - ecrits);
        return ecrits;
    }

    // The reply being sent ends there.
    void termine()
    {
        m_position = 0;
        m_brouillageSignale = false;
    }

    AppareilZelmo &m_appareil;
    LignePty &m_ligne;
    Transcription &m_transcription;
    bool m_rapide;
    Brouilleur m_brouilleur;
    double m_libre = 0;           // when the line has finished the last byte written
    int m_position = 0;           // bytes of the front emission already out
    quint64 m_numero = 0;         // which emission that is
    bool m_brouillageSignale = false;
};

} // namespace

void serveLigne(AppareilZelmo &appareil, LignePty &ligne, Transcription &transcription, const OptionsServeur &options)
{
    Horloge horloge;
    appareil.setJournal([&transcription](double t, const QString &texte) { transcription.note(t, texte); });
    Emetteur emetteur(appareil, ligne, transcription, options.rapide);
    int vitesseSignalee = 0;
    const auto relitEntrees = [&](double t) {
        if (options.entrees)
            options.entrees->verifie(appareil, transcription, t);
    };
    const auto litCommandes = [&] {
        char tampon[4096];
        const ssize_t lus = ::read(ligne.maitre(), tampon, sizeof tampon);
        if (lus <= 0)
            return;
        const double instant = horloge.maintenant();
        const QByteArray recus(tampon, int(lus));
        transcription.recu(instant, recus);
        const int vitessePort = ligne.vitessePort();
        if (vitessePort != appareil.vitesse() && vitessePort != vitesseSignalee)
            transcription.note(instant, QStringLiteral("program at %1 baud, device at %2 baud").arg(vitessePort).arg(appareil.vitesse()));
        vitesseSignalee = vitessePort != appareil.vitesse() ? vitessePort : 0;
        relitEntrees(instant);
        appareil.recoit(recus, instant);
    };
    for (;;) {
        // Commands that came in while this process was not running are taken before anything
        // more goes out: a stream the program has just stopped must not go on meanwhile.
        pollfd enAttente = {ligne.maitre(), POLLIN, 0};
        if (::poll(&enAttente, 1, 0) > 0 && (enAttente.revents & POLLIN))
            litCommandes();
        const double t = horloge.maintenant();
        relitEntrees(t);
        appareil.avance(t);
        double prochain = INFINITY;
        const Emetteur::Etat etat = emetteur.ecrit(t, &prochain);
        if (etat == Emetteur::Etat::Raccroche) {
            ligne.attendLecture(1000);
            transcription.note(horloge.maintenant(), QStringLiteral("line hung up"));
            ligne.ferme();
            return;
        }
        prochain = std::min(prochain, appareil.prochainInstant());
        int attente = -1;
        if (std::isfinite(prochain))
            attente = int(std::clamp(std::ceil((prochain - horloge.maintenant()) * 1000), 0.0, 1000.0));
        else if (prochain < 0)
            attente = 0;

        pollfd fds[3] = {{ligne.maitre(), short(POLLIN | (etat == Emetteur::Etat::Bloque ? POLLOUT : 0)), 0},
                         {options.fdArret, POLLIN, 0},
                         {options.fdEntree, POLLIN, 0}};
        const int n = ::poll(fds, options.fdEntree >= 0 ? 3 : 2, attente);
        if (n < 0 && errno != EINTR)
            break;
        if (n <= 0)
            continue;
        if (fds[1].revents) {
            transcription.note(horloge.maintenant(), QStringLiteral("stopped"));
            break;
        }
        if (options.fdEntree >= 0 && fds[2].revents) {
            char tampon[256];
            if (::read(options.fdEntree, tampon, sizeof tampon) <= 0) {
                transcription.note(horloge.maintenant(), QStringLiteral("standard input closed: stopping"));
                break;
            }
        }
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) && !(fds[0].revents & POLLIN))
            ::usleep(10000);   // cannot last while we hold the slave open; do not spin if it does
        if (fds[0].revents & POLLIN)
            litCommandes();
    }
}
