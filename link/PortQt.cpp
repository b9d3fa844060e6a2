#include "link/PortQt.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
PortSerie::Ouverture ouvertureSelon(QSerialPort::SerialPortError erreur)
{
    switch (erreur) {
    case QSerialPort::NoError: return PortSerie::Ouverture::Ouvert;
    case QSerialPort::DeviceNotFoundError: return PortSerie::Ouverture::Absent;
    default: return PortSerie::Ouverture::Erreur;
    }
}

// Qt takes over a lock file that lacks its own second line (the program's name), as minicom's
// and lockdev's do, even while the program named lives: such a device is held all the same.
VerrouPort VerrouDUnAutre(const QString &chemin)
{
    const VerrouPort verrou = LitVerrouPort(chemin);
    return verrou.pid == QCoreApplication::applicationPid() ? VerrouPort{} : verrou;
}
} // namespace

PortQt::PortQt()
{
    QObject::connect(&port, &QSerialPort::readyRead, [this] {
        if (donneesDisponibles)
            donneesDisponibles();
    });
    QObject::connect(&port, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) { surErreur(e); });
}

PortQt::~PortQt()
{
    // The handlers may point into an owner that is being destroyed.
    donneesDisponibles = nullptr;
    lienPerdu = nullptr;
    ferme();
}

bool PortQt::existe(const QString &chemin)
{
    if (chemin.isEmpty())
        return false;
    if (port.isOpen() && chemin == cheminOuvert)
        return true;
    if (VerrouDUnAutre(chemin).pid > 0)
        return true;
    QSerialPort essai(chemin);
    if (essai.open(QIODevice::ReadWrite)) {
        essai.close();
        return true;
    }
    return essai.error() == QSerialPort::PermissionError;
}

PortSerie::Ouverture PortQt::ouvre(const QString &chemin, qint32 vitesseVoulue)
{
    ferme();
    lienCoupe = false;
    refus = {};
    if (const VerrouPort verrou = VerrouDUnAutre(chemin); verrou.pid > 0) {
        refus.cause = RefusPort::Cause::Occupe;
        refus.verrou = verrou;
        return Ouverture::Occupe;
    }
    port.setPortName(chemin);
    port.setBaudRate(vitesseVoulue);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError erreur = port.error();
        port.clearError();
        if (erreur == QSerialPort::PermissionError) {
            // Qt says the same for a lock file, an exclusive open and the device's permissions.
            refus = DiagnostiqueRefus(chemin);
            if (refus.cause == RefusPort::Cause::AccesRefuse)
                return Ouverture::Refuse;
            refus.cause = RefusPort::Cause::Occupe;
            return Ouverture::Occupe;
        }
        const Ouverture resultat = ouvertureSelon(erreur);
        return resultat == Ouverture::Ouvert ? Ouverture::Erreur : resultat;
    }
    cheminOuvert = chemin;
    bauds = vitesseVoulue;
    // A pseudo-terminal has no modem lines: refusing them is not a link error.
    port.setDataTerminalReady(false);
    port.setRequestToSend(false);
    port.clearError();
    port.clear();
    return Ouverture::Ouvert;
}

void PortQt::ferme()
{
    ++nbreVidages;
    if (port.isOpen())
        port.close();
    port.clearError();
    cheminOuvert.clear();
}

void PortQt::setVitesse(qint32 vitesseVoulue)
{
    bauds = vitesseVoulue;
    if (port.isOpen())
        port.setBaudRate(vitesseVoulue);
}

bool PortQt::ecrit(const QByteArray &octets)
{
    if (!port.isOpen() || lienCoupe)
        return false;
    if (port.write(octets) != octets.size())
        return false;
    // Commands are short; a second covers the longest one at 9600 baud.
    return port.waitForBytesWritten(1000 + int(octets.size()));
}

qint64 PortQt::octetsPrets()
{
    return port.isOpen() ? port.bytesAvailable() : 0;
}

bool PortQt::litOctet(quint8 &octet)
{
    char c = 0;
    if (!port.isOpen() || !port.getChar(&c))
        return false;
    octet = quint8(c);
    return true;
}

qint64 PortQt::litOctets(quint8 *dest, qint64 max)
{
    if (!port.isOpen() || max <= 0)
        return 0;
    return std::max<qint64>(port.read(reinterpret_cast<char *>(dest), max), 0);
}

void PortQt::videEntree()
{
    ++nbreVidages;
    if (port.isOpen())
        port.clear(QSerialPort::Input);
}

void PortQt::traiteCommunications(int ms)
{
    if (port.isOpen() && !lienCoupe)
        port.waitForReadyRead(ms);
}

void PortQt::surErreur(QSerialPort::SerialPortError erreur)
{
    // An unplugged adapter gives ResourceError; a pseudo-terminal whose other end went away
    // gives ReadError on every notification. Either way the line is unusable.
    const bool perte = erreur == QSerialPort::ResourceError || erreur == QSerialPort::ReadError;
    if (perte && port.isOpen() && !lienCoupe) {
        lienCoupe = true;
        if (lienPerdu)
            lienPerdu();
    }
}
