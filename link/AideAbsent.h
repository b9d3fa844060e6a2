#pragma once
// The "non trouvé" panel beyond its title: why the search failed (a device refused to this
// account, or held by another program) and what to do, and, while it is shown, a watch on the
// serial devices so that one that appears is tried at once.

#include "link/AccesPort.h"
#include "link/VeillePorts.h"

#include <QList>
#include <QPair>
#include <functional>

class VueMoteur;

class TaideAbsent {
public:
    explicit TaideAbsent(VueMoteur &vue);

    std::function<QStringList()> enumere;        // the system's serial devices
    std::function<QString(const QString &)> nomme; // a device as the user reads it, described
    std::function<void(const QString &)> essaie; // search again, this new device first
    // False while the user is in a dialog: a new device waits until it is closed.
    std::function<bool()> peutEssayer;

    // A search starts: no watch, no refusal yet.
    void debutRecherche();
    // The probe could not open this device.
    void refuse(const QString &chemin, const RefusPort &refus);
    // The panel is shown after a search over `portsEssayes` (the devices it saw), or
    // after the line was lost (no search: what to do to get it back).
    void montre(const QStringList &portsEssayes, bool apresRecherche = true);
    void masque();
    bool veille() const { return veillePorts.active(); }

    // The panel's text: the refusals, else what the search saw.
    QString Texte(const QList<QPair<QString, RefusPort>> &refus, const QStringList &portsEssayes,
                  const QString &compte) const;
    static QString TexteLiaisonCoupee();

private:
    VueMoteur &vue;
    TveillePorts veillePorts;
    QList<QPair<QString, RefusPort>> refusRecherche;
};
