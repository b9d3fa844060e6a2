#include "link/LectureEntree.h"

#include "link/LienZelmo.h"
#include "model/Voie.h"

#include <QByteArray>

#include <algorithm>

QByteArray CommandeLecture(const Tvoie &voie)
{
    return "ZEA " + QByteArray(1, char(voie.CodeVoie().unicode()));
}

std::optional<quint16> LectureDeTexte(const QByteArray &ligne)
{
    bool ok = false;
    const int valeur = ligne.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return quint16(std::clamp(valeur, 0, 1023));
}

std::optional<quint16> LitEntreeTexte(TlienZelmo &lien, const Tvoie &voie)
{
    // Nothing is written without an interface: no reply to wait for.
    if (!lien.ZelmoPresent)
        return std::nullopt;
    QByteArray ligne;
    if (!lien.WaitCRLF(CommandeLecture(voie), ligne, 3))
        return std::nullopt;
    return LectureDeTexte(ligne);
}

std::optional<quint16> LitEntree(TlienZelmo &lien, const Tvoie &voie)
{
    if (!lien.BinaireActif)
        return LitEntreeTexte(lien, voie);
    if (!lien.ZelmoPresent)
        return std::nullopt;
    bool complet = false;
    const quint16 lecture = lien.GetWord(CommandeLecture(voie), &complet);
    if (!complet)
        return std::nullopt;
    return lecture;
}
