#include "link/NomsPorts.h"

#include <QSerialPortInfo>

QString NomCom(int numero)
{
    return QStringLiteral("COM") + QString::number(numero);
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
