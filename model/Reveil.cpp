#include "model/Reveil.h"

TjourHeure JourHeureDans(int minutes, const QDateTime &maintenant)
{
    const QDateTime t = maintenant.addSecs(qint64(minutes) * 60);
    return {t.date().dayOfWeek(), t.time().hour(), t.time().minute()};
}

QString NomJour(int jour)
{
    static const char16_t *const noms[] = {u"Lundi", u"Mardi", u"Mercredi", u"Jeudi",
                                           u"Vendredi", u"Samedi", u"Dimanche"};
    if (jour < 1 || jour > 7)
        return {};
    return QString::fromUtf16(noms[jour - 1]);
}

QByteArray TReveil::commande(const QDateTime &maintenant)
{
    const TjourHeure bientot = JourHeureDans(2, maintenant);
    const QTime depart(HeureD, MinuteD);
    if (bientot.jour == JourD && depart.isValid() && maintenant.time() > depart) {
        const TjourHeure dans3 = JourHeureDans(3, maintenant);
        // The day follows too: near midnight the start is tomorrow, not a week from today.
        JourD = dans3.jour;
        HeureD = dans3.heure;
        MinuteD = dans3.minute;
    }
    const auto n = [](int v) { return QByteArray::number(v); };
    return "ZPREVEIL " + n(JourD) + ' ' + n(HeureD) + ' ' + n(MinuteD) + ' ' + n(deltaJour) + ' ' + n(deltaHeure)
        + ' ' + n(deltaMinute) + ' ' + n(Nbre);
}
