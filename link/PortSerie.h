#pragma once
// The serial line as the link sees it: a byte pipe with a speed and a data-available event.
// PortQt drives a real device; PortMemoire plays a scripted one in memory.

#include "link/AccesPort.h"

#include <QByteArray>
#include <QString>
#include <functional>

class PortSerie {
public:
    // Occupe: another program holds it; Refuse: this account may not open it.
    enum class Ouverture { Ouvert, Occupe, Refuse, Absent, Erreur };

    virtual ~PortSerie() = default;

    // A device "exists" when it opens, or when another program holds it.
    virtual bool existe(const QString &chemin) = 0;
    // Opens 8N1 without flow control, DTR and RTS off, stale input discarded.
    virtual Ouverture ouvre(const QString &chemin, qint32 bauds) = 0;
    // Why the last open was Occupe or Refuse, with what the user can do about it.
    const RefusPort &dernierRefus() const { return refus; }
    virtual void ferme() = 0;
    virtual bool estOuvert() const = 0;
    virtual QString chemin() const = 0;
    virtual void setVitesse(qint32 bauds) = 0;
    virtual qint32 vitesse() const = 0;
    // False when nothing could be written (closed or lost line).
    virtual bool ecrit(const QByteArray &octets) = 0;
    virtual qint64 octetsPrets() = 0;
    virtual bool litOctet(quint8 &octet) = 0;
    // Up to `max` ready bytes at once; how many were read.
    virtual qint64 litOctets(quint8 *dest, qint64 max) = 0;
    virtual void videEntree() = 0;
    // Counts the times the input was emptied or the port closed: bytes read ahead of their
    // decoder are void once it changes.
    quint64 vidages() const { return nbreVidages; }
    // Lets the port gather pending input, waiting up to ms milliseconds for some.
    virtual void traiteCommunications(int ms) = 0;
    // The other end went away: reads and writes fail from now on.
    virtual bool perdu() const = 0;

    // Raised when input arrived (the data-available event of the line).
    std::function<void()> donneesDisponibles;
    // Raised once when the line is lost.
    std::function<void()> lienPerdu;

protected:
    RefusPort refus;
    quint64 nbreVidages = 0;
};
