#pragma once

#include "link/PortSerie.h"

#include <QSerialPort>

class PortQt : public PortSerie {
public:
    PortQt();
    ~PortQt() override;

    bool existe(const QString &chemin) override;
    Ouverture ouvre(const QString &chemin, qint32 bauds) override;
    void ferme() override;
    bool estOuvert() const override { return port.isOpen(); }
    QString chemin() const override { return cheminOuvert; }
    void setVitesse(qint32 bauds) override;
    qint32 vitesse() const override { return bauds; }
    bool ecrit(const QByteArray &octets) override;
    qint64 octetsPrets() override;
    bool litOctet(quint8 &octet) override;
    qint64 litOctets(quint8 *dest, qint64 max) override;
    void videEntree() override;
    void traiteCommunications(int ms) override;
    bool perdu() const override { return lienCoupe; }

private:
    void surErreur(QSerialPort::SerialPortError erreur);

    QSerialPort port;
    QString cheminOuvert;
    qint32 bauds = 9600;
    bool lienCoupe = false;
};
