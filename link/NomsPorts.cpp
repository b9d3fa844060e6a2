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

InfoPort InfoDuPort(const QString &chemin)
{
    if (chemin.isEmpty())
        return {};
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (info.systemLocation() == chemin || info.portName() == chemin)
            return {info.description(), info.manufacturer(), info.serialNumber()};
    return {};
}

QString DecritPort(const QString &nom, const InfoPort &info)
{
    QStringList parties;
    const QString description = info.description.simplified();
    const QString fabricant = info.fabricant.simplified();
    if (!description.isEmpty())
        parties << description;
    // "FTDI" is not repeated after "FTDI USB Serial Device".
    if (!fabricant.isEmpty() && !description.contains(fabricant, Qt::CaseInsensitive))
        parties << fabricant;
    if (const QString numero = info.numeroSerie.simplified(); !numero.isEmpty())
        parties << QStringLiteral("n° de série ") + numero;
    return parties.isEmpty() ? nom : nom + QStringLiteral(" (") + parties.join(QStringLiteral(", ")) + QLatin1Char(')');
}
