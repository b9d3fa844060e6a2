#include "link/NomsPorts.h"

#include <QSerialPortInfo>

QString NomPort(const QString &chemin)
{
    // Windows lists its ports as \\.\COM3; the user knows them as COM3.
    const QString espaceDesPeripheriques = QStringLiteral("\\\\.\\");
    return chemin.startsWith(espaceDesPeripheriques) ? chemin.mid(espaceDesPeripheriques.size()) : chemin;
}

QStringList PortsDuSysteme()
{
    QStringList chemins;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        chemins << info.systemLocation();
    chemins.sort();
    return chemins;
}

QStringList OrdonnePorts(const QString &force, const QStringList &systeme)
{
    QStringList ordre;
    if (!force.isEmpty())
        ordre << force;
    for (const QString &chemin : systeme)
        if (!chemin.isEmpty() && !ordre.contains(chemin))
            ordre << chemin;
    while (ordre.size() > NbrePortsMax)
        ordre.removeLast();
    return ordre;
}
