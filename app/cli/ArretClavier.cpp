#include "ArretClavier.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe, for the handler: a signal handler may only reach a plain value.
volatile std::sig_atomic_t descripteurSignal = -1;

extern "C" void SurSignal(int)
{
    const int d = descripteurSignal;
    // A second signal while the first is being handled: the user insists.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (d >= 0) {
        const char octet = 1;
        [[maybe_unused]] const ssize_t n = ::write(d, &octet, 1);
    }
}

} // namespace

TarretClavier::TarretClavier()
{
    if (::pipe(m_tube) != 0)
        return;
    for (int d : m_tube)
        ::fcntl(d, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_tube[1], F_SETFL, O_NONBLOCK);
    descripteurSignal = m_tube[1];
    m_notificateur = std::make_unique<QSocketNotifier>(m_tube[0], QSocketNotifier::Read);
    connect(m_notificateur.get(), &QSocketNotifier::activated, this, [this] {
        char octet = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_tube[0], &octet, 1);
        m_notificateur->setEnabled(false);
        if (surArret)
            surArret();
    });
    struct sigaction action = {};
    action.sa_handler = SurSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

TarretClavier::~TarretClavier()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    descripteurSignal = -1;
    m_notificateur.reset();
    for (int d : m_tube)
        if (d >= 0)
            ::close(d);
}
