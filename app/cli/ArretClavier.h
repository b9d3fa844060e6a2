#pragma once
// Ctrl+C (SIGINT) and SIGTERM delivered on the event loop: the first one is handed to
// `surArret`, a second one ends the program at once.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

class TarretClavier : public QObject {
public:
    TarretClavier();
    ~TarretClavier() override;

    std::function<void()> surArret;

private:
    int m_tube[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notificateur;
};
