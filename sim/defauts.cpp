#include "defauts.h"

#include <QStringList>

namespace {

struct NomType {
    const char *nom;
    TypeDefaut type;
    bool avecValeur;
};

const NomType types[] = {
    {"drop", TypeDefaut::Perte, true},         {"corrupt", TypeDefaut::Corruption, true},
    {"truncate", TypeDefaut::Troncature, true}, {"delay", TypeDefaut::Retard, true},
    {"silent", TypeDefaut::Silence, false},    {"hangup", TypeDefaut::Raccroche, true},
};

} // namespace

bool lisDefaut(const QString &texte, ListeDefauts *liste, QString *erreur)
{
    const QString t = texte.trimmed();
    if (t == u"foreign") {
        liste->etranger = true;
        return true;
    }
    const int deuxPoints = t.indexOf(u':');
    if (deuxPoints <= 0) {
        *erreur = QStringLiteral("fault \"%1\": expected COMMAND[#N]:KIND[=VALUE]").arg(texte);
        return false;
    }
    DefautInjecte d;
    QString cible = t.left(deuxPoints);
    const int diese = cible.indexOf(u'#');
    if (diese >= 0) {
        bool ok = false;
        d.occurrence = cible.mid(diese + 1).toInt(&ok);
        if (!ok || d.occurrence < 1) {
            *erreur = QStringLiteral("fault \"%1\": the reply number after # starts at 1").arg(texte);
            return false;
        }
        cible = cible.left(diese);
    }
    if (cible.isEmpty() || cible.contains(u' ')) {
        *erreur = QStringLiteral("fault \"%1\": no command name").arg(texte);
        return false;
    }
    d.commande = cible.toLatin1();
    const QString action = t.mid(deuxPoints + 1);
    const int egal = action.indexOf(u'=');
    const QString nom = egal >= 0 ? action.left(egal) : action;
    for (const NomType &n : types) {
        if (nom != QLatin1String(n.nom))
            continue;
        d.type = n.type;
        if (n.avecValeur != (egal >= 0)) {
            *erreur = n.avecValeur ? QStringLiteral("fault \"%1\": %2 needs =VALUE").arg(texte, nom)
                                   : QStringLiteral("fault \"%1\": %2 takes no value").arg(texte, nom);
            return false;
        }
        if (n.avecValeur) {
            bool ok = false;
            d.valeur = action.mid(egal + 1).toInt(&ok);
            const int minimum = (d.type == TypeDefaut::Perte || d.type == TypeDefaut::Corruption) ? 1 : 0;
            if (!ok || d.valeur < minimum) {
                *erreur = QStringLiteral("fault \"%1\": the value must be a whole number from %2").arg(texte).arg(minimum);
                return false;
            }
        }
        liste->defauts.append(d);
        return true;
    }
    *erreur = QStringLiteral("fault \"%1\": kind is drop, corrupt, truncate, delay, silent or hangup").arg(texte);
    return false;
}

bool SuiviReponse::silencieuse() const
{
    for (const DefautInjecte &d : m_defauts)
        if (d.type == TypeDefaut::Silence)
            return true;
    return false;
}

double SuiviReponse::retard() const
{
    double r = 0;
    for (const DefautInjecte &d : m_defauts)
        if (d.type == TypeDefaut::Retard)
            r += d.valeur / 1000.0;
    return r;
}

QByteArray SuiviReponse::filtre(const QByteArray &octets)
{
    m_raccroche = false;
    if (m_defauts.isEmpty())
        return octets;
    QByteArray sortie;
    if (m_fini || silencieuse())
        return sortie;
    const auto coupure = [this] {
        for (const DefautInjecte &d : m_defauts)
            if ((d.type == TypeDefaut::Troncature || d.type == TypeDefaut::Raccroche) && m_compte >= d.valeur) {
                m_fini = true;
                m_raccroche = d.type == TypeDefaut::Raccroche;
                return true;
            }
        return false;
    };
    sortie.reserve(octets.size());
    for (const char octet : octets) {
        if (coupure())
            return sortie;
        ++m_compte;   // this byte's place in the whole reply
        bool garde = true;
        char valeur = octet;
        for (const DefautInjecte &d : m_defauts) {
            if (d.type == TypeDefaut::Perte && m_compte == d.valeur)
                garde = false;
            if (d.type == TypeDefaut::Corruption && m_compte == d.valeur)
                valeur = char(~valeur);
        }
        if (garde)
            sortie.append(valeur);
    }
    coupure();
    return sortie;
}

QString SuiviReponse::description() const
{
    static const char *noms[] = {"drop", "corrupt", "truncate", "delay", "silent", "hangup"};
    QStringList morceaux;
    for (const DefautInjecte &d : m_defauts)
        morceaux.append(d.type == TypeDefaut::Silence ? QStringLiteral("silent")
                                                      : QStringLiteral("%1=%2").arg(QLatin1String(noms[int(d.type)])).arg(d.valeur));
    return morceaux.join(u' ');
}

SuiviReponse InjecteurDefauts::pourReponse(const QByteArray &commande)
{
    const int rang = ++m_compteurs[commande];
    const int rangGlobal = ++m_compteurGlobal;
    QList<DefautInjecte> applicables;
    for (const DefautInjecte &d : m_liste.defauts) {
        const bool tout = d.commande == "*";
        if (!tout && d.commande != commande)
            continue;
        if (d.occurrence == 0 || d.occurrence == (tout ? rangGlobal : rang))
            applicables.append(d);
    }
    return SuiviReponse(applicables);
}
