#pragma once
// Port numbers 1..50 name the system's serial devices in a stable order; a device given on
// the command line comes first.

#include <QString>
#include <QStringList>

constexpr int NbrePortsMax = 50;

// The name the user reads for a port: its device path ("/dev/ttyUSB0"), or on Windows its COM
// name; empty when no device stands behind the number.
QString NomPort(const QString &chemin);
// The serial devices the system lists, sorted by path.
QStringList PortsDuSysteme();
// forcé first (when given), then the listed ones without repeats, at most 50.
QStringList OrdonnePorts(const QString &force, const QStringList &systeme);

// What the system knows of a serial device: a USB adapter's model, maker and serial number.
struct InfoPort {
    QString description, fabricant, numeroSerie;
};
// The system's information on the device at that path; empty for a pseudo-terminal or a
// device that is gone.
InfoPort InfoDuPort(const QString &chemin);
// The port's name followed by what it is: "/dev/ttyUSB0 (FT232R USB UART, FTDI, n° de série
// A50285BI)"; the name alone when nothing is known.
QString DecritPort(const QString &nom, const InfoPort &info);
