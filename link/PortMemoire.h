#pragma once
// A line played in memory: what the program writes is kept, and a script may answer it.
// Used by the fuzz harnesses, the benchmarks and the tests that need exact byte timing.

#include "link/PortSerie.h"

#include <QHash>
#include <QObject>
#include <QSet>

class PortMemoire : public PortSerie {
public:
    QSet<QString> cheminsExistants;   // devices that exist
    QSet<QString> cheminsOccupes;     // devices held by another program
    QHash<QString, RefusPort> refusParChemin; // devices refused, with the reason the system gives
    QByteArray ecrits;                // everything written since the start
    // Answers a write by returning the bytes the device sends back: they are in the input
    // at once, and the data-available event follows from the event loop.
    std::function<QByteArray(const QByteArray &)> repond;

    // Bytes arriving from the device; raises the data-available event unless told not to.
    void recoit(const QByteArray &octets, bool signale = true);
    void coupe(); // the other end goes away

    bool existe(const QString &chemin) override;
    Ouverture ouvre(const QString &chemin, qint32 bauds) override;
    void ferme() override;
    bool estOuvert() const override { return ouvert; }
    QString chemin() const override { return cheminOuvert; }
    void setVitesse(qint32 bauds) override { vitesseCourante = bauds; }
    qint32 vitesse() const override { return vitesseCourante; }
    bool ecrit(const QByteArray &octets) override;
    qint64 octetsPrets() override { return entree.size() - lus; }
    bool litOctet(quint8 &octet) override;
    qint64 litOctets(quint8 *dest, qint64 max) override;
    void videEntree() override;
    void traiteCommunications(int ms) override;
    bool perdu() const override { return lienCoupe; }

private:
    QByteArray entree;
    qsizetype lus = 0;
    QString cheminOuvert;
    qint32 vitesseCourante = 9600;
    bool ouvert = false;
    bool lienCoupe = false;
    QObject contexte; // owns the queued data-available events
};
