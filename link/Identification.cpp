#include "link/Identification.h"

#include <QtNumeric>

namespace {
struct Firmware {
    double seuilPeriode; // periods measured above this version
    double derniere;     // latest firmware
};
constexpr Firmware firmwares[] = {
    {2.205, 2.26}, // zvGraphique
    {1.225, 1.28}, // zvNumerique
    {1.015, 1.07}, // zvRando
    {1.215, 1.23}, // zvMicro
    {1.215, 1.23}, // zvMicroUSB
};

const Firmware &firmware(TzelmoVarnel modele)
{
    return firmwares[modele <= zvMicroUSB ? modele : zvGraphique];
}
} // namespace

LigneVersion AnalyseVersion(const QByteArray &ligne)
{
    LigneVersion l;
    l.varnel = ligne.contains("Varnel");
    const qsizetype v = ligne.indexOf("-V");
    if (!l.varnel || v < 0)
        return l;
    if (ligne.contains("2+-")) {
        l.numerique = true;
        l.formatOk = true;
        return l;
    }
    l.deuxPlus = ligne.contains("2+");
    // Always "." as decimal mark, whatever the user's locale.
    bool ok = false;
    const QByteArray texte = ligne.mid(v + 2, 4).trimmed();
    l.version = texte.toDouble(&ok);
    l.formatOk = ok && !texte.isEmpty() && qIsFinite(l.version);
    if (!l.formatOk)
        l.version = 0;
    return l;
}

TzelmoVarnel ModeleSelonIdent(bool deuxPlus, const QByteArray &ident)
{
    if (deuxPlus)
        return ident.contains("Rando") ? zvRando : zvGraphique;
    // The micro models start their identification with "m" or the micro sign.
    if (!ident.isEmpty() && (quint8(ident.at(0)) == 'm' || quint8(ident.at(0)) >= 0x80))
        return ident.contains("USB") ? zvMicroUSB : zvMicro;
    return zvNumerique;
}

bool PeriodePermisPour(TzelmoVarnel modele, double version)
{
    return version > firmware(modele).seuilPeriode;
}

bool MessageMajPour(TzelmoVarnel modele, double version)
{
    return firmware(modele).derniere - 0.05 > version;
}
