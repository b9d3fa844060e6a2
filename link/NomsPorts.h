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
