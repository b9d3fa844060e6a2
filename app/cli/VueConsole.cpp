#include "VueConsole.h"

#include <QByteArray>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

bool EstTerminal(std::FILE *flux)
{
#ifdef Q_OS_UNIX
    return isatty(fileno(flux)) == 1;
#else
    Q_UNUSED(flux);
    return false;
#endif
}

} // namespace

VueConsole::VueConsole(std::FILE *flux) : m_flux(flux), m_terminal(EstTerminal(flux)) {}

void VueConsole::montreProgression(bool montre)
{
    m_progression = montre;
    m_dernier = -1;
    if (!montre && m_barreOuverte) {
        std::fputc('\n', m_flux);
        m_barreOuverte = false;
    }
}

void VueConsole::setStatut(int panneau, const QString &texte)
{
    if (panneau != 2 || texte == m_message)
        return;
    m_message = texte;
    if (surMessage)
        surMessage(texte);
}

void VueConsole::setProgressionMax(int maximum)
{
    m_maximum = maximum;
}

void VueConsole::setProgression(int valeur)
{
    if (m_progression && valeur != m_dernier)
        dessine(valeur);
}

void VueConsole::dessine(int valeur)
{
    m_dernier = valeur;
    // The progress bar's maximum is the last point's index.
    const int total = std::max(m_maximum + 1, 1);
    const int recus = std::clamp(valeur, 0, total);
    if (m_terminal) {
        constexpr int largeur = 40;
        const int plein = recus * largeur / total;
        const QByteArray barre = QByteArray(plein, '#') + QByteArray(largeur - plein, '.');
        std::fprintf(m_flux, "\r[%s] %d/%d points", barre.constData(), recus, total);
        std::fflush(m_flux);
        m_barreOuverte = true;
        return;
    }
    // Plain lines for a log: at most one a second, and the last one.
    if (m_depuisLigne.isValid() && m_depuisLigne.elapsed() < 1000 && recus < total)
        return;
    m_depuisLigne.start();
    std::fprintf(m_flux, "%d/%d points\n", recus, total);
    std::fflush(m_flux);
}

void VueConsole::afficheErreur(const QString &texte)
{
    ecritLigne(texte);
}

void VueConsole::ecritLigne(const QString &texte)
{
    if (m_barreOuverte) {
        std::fputc('\n', m_flux);
        m_barreOuverte = false;
    }
    std::fprintf(m_flux, "%s\n", texte.toUtf8().constData());
    std::fflush(m_flux);
}
