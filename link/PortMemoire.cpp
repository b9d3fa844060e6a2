#include "link/PortMemoire.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>

void PortMemoire::recoit(const QByteArray &octets, bool signale)
{
    if (!ouvert || lienCoupe)
        return;
    if (lus > 0 && lus == entree.size()) {
        entree.clear();
        lus = 0;
    }
    entree.append(octets);
    if (signale && donneesDisponibles && !octets.isEmpty())
        donneesDisponibles();
}

void PortMemoire::coupe()
{
    if (!ouvert || lienCoupe)
        return;
    lienCoupe = true;
    if (lienPerdu)
        lienPerdu();
}

bool PortMemoire::existe(const QString &chemin)
{
    return cheminsExistants.contains(chemin) || cheminsOccupes.contains(chemin) || refusParChemin.contains(chemin);
}

PortSerie::Ouverture PortMemoire::ouvre(const QString &chemin, qint32 bauds)
{
    ferme();
    refus = refusParChemin.value(chemin);
    if (refus.cause == RefusPort::Cause::AccesRefuse)
        return Ouverture::Refuse;
    if (refus.cause == RefusPort::Cause::Occupe || cheminsOccupes.contains(chemin)) {
        refus.cause = RefusPort::Cause::Occupe;
        return Ouverture::Occupe;
    }
    if (!cheminsExistants.contains(chemin))
        return Ouverture::Absent;
    ouvert = true;
    lienCoupe = false;
    cheminOuvert = chemin;
    vitesseCourante = bauds;
    return Ouverture::Ouvert;
}

void PortMemoire::ferme()
{
    ++nbreVidages;
    ouvert = false;
    cheminOuvert.clear();
    entree.clear();
    lus = 0;
}

bool PortMemoire::ecrit(const QByteArray &octets)
{
    if (!ouvert || lienCoupe)
        return false;
    ecrits.append(octets);
    if (repond) {
        const QByteArray reponse = repond(octets);
        recoit(reponse, false);
        if (!reponse.isEmpty())
            QTimer::singleShot(0, &contexte, [this] {
                if (donneesDisponibles && octetsPrets() > 0)
                    donneesDisponibles();
            });
    }
    return true;
}

bool PortMemoire::litOctet(quint8 &octet)
{
    if (lus >= entree.size())
        return false;
    octet = quint8(entree.at(lus++));
    return true;
}

qint64 PortMemoire::litOctets(quint8 *dest, qint64 max)
{
    const qint64 n = std::clamp<qint64>(entree.size() - lus, 0, std::max<qint64>(max, 0));
    if (n > 0)
        std::memcpy(dest, entree.constData() + lus, size_t(n));
    lus += n;
    return n;
}

void PortMemoire::videEntree()
{
    ++nbreVidages;
    entree.clear();
    lus = 0;
}

void PortMemoire::traiteCommunications(int ms)
{
    // Nothing more will come by itself: just let the wait pass.
    if (ms > 0)
        QThread::msleep(ulong(ms));
}
