#pragma once
// While the interface is not found, looks at the system's serial devices every second: one
// that was not there before (an adapter just plugged in) is handed on at once, so that it is
// tried without a click.

#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>

class TveillePorts {
public:
    static constexpr int IntervalleMs = 1000;

    TveillePorts();

    std::function<QStringList()> enumere;        // the system's devices
    std::function<void(const QString &)> apparu; // a device not there at the previous look
    // False while the user is in a dialog: the look waits, so a new device stays new.
    std::function<bool()> peutEssayer;

    // Watches from `connus`, the devices already tried.
    void demarre(const QStringList &connus);
    void arrete();
    bool active() const { return timer.isActive(); }

private:
    void regarde();

    QTimer timer;
    QSet<QString> connus;
};
