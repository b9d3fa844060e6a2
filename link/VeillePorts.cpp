#include "link/VeillePorts.h"

TveillePorts::TveillePorts()
{
    timer.setInterval(IntervalleMs);
    QObject::connect(&timer, &QTimer::timeout, [this] { regarde(); });
}

void TveillePorts::demarre(const QStringList &dejaLa)
{
    connus = QSet<QString>(dejaLa.begin(), dejaLa.end());
    timer.start();
}

void TveillePorts::arrete()
{
    timer.stop();
}

void TveillePorts::regarde()
{
    if (!enumere || (peutEssayer && !peutEssayer()))
        return;
    const QStringList presents = enumere();
    QString nouveau;
    for (const QString &chemin : presents)
        if (nouveau.isEmpty() && !connus.contains(chemin))
            nouveau = chemin;
    // A device unplugged and plugged again is new again.
    connus = QSet<QString>(presents.begin(), presents.end());
    if (!nouveau.isEmpty() && apparu)
        apparu(nouveau);
}
