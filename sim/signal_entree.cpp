#include "signal_entree.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdint>

namespace {

constexpr double pi = 3.14159265358979323846;

struct DescriptionForme {
    const char *nom;
    int minimum;
    int maximum;
};

// Uniform value in [-1, 1] from a seed and a time, stable across runs.
double aleaReproductible(double graine, double t)
{
    uint64_t x = static_cast<uint64_t>(std::llround(t * 1e6)) * 0x9E3779B97F4A7C15ULL
                 ^ static_cast<uint64_t>(std::llround(graine)) * 0xC2B2AE3D27D4EB4FULL;
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ULL;
    x ^= x >> 33;
    return static_cast<double>(x >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

double phase(double t, double frequence)
{
    const double p = t * frequence;
    return p - std::floor(p);
}

} // namespace

GenerateurSignal GenerateurSignal::constante(double valeur)
{
    GenerateurSignal g;
    Terme terme;
    terme.p[0] = valeur;
    g.m_termes.append(terme);
    return g;
}

bool GenerateurSignal::lis(const QString &texte, QString *erreur)
{
    static const DescriptionForme formes[] = {
        {"constant", 1, 1}, {"sine", 3, 4}, {"square", 3, 4},
        {"triangle", 3, 3}, {"ramp", 3, 3}, {"noise", 2, 3},
    };
    QList<Terme> termes;
    static const QRegularExpression plus(QStringLiteral("\\s+\\+\\s+"));
    const QStringList morceaux = texte.split(plus);
    for (const QString &morceau : morceaux) {
        const QStringList mots = morceau.simplified().split(u' ', Qt::SkipEmptyParts);
        if (mots.isEmpty()) {
            *erreur = QStringLiteral("empty term in signal \"%1\"").arg(texte);
            return false;
        }
        bool nombreSeul = false;
        const double seul = mots.size() == 1 ? mots.first().toDouble(&nombreSeul) : 0;
        if (nombreSeul && std::isfinite(seul)) {   // a bare number is a constant
            Terme terme;
            terme.p[0] = seul;
            termes.append(terme);
            continue;
        }
        int indice = -1;
        for (int i = 0; i < int(std::size(formes)); ++i)
            if (mots.first() == QLatin1String(formes[i].nom))
                indice = i;
        if (indice < 0) {
            *erreur = QStringLiteral("unknown signal shape \"%1\"").arg(mots.first());
            return false;
        }
        const int nombre = int(mots.size()) - 1;
        if (nombre < formes[indice].minimum || nombre > formes[indice].maximum) {
            *erreur = QStringLiteral("signal \"%1\" takes %2 to %3 numbers")
                          .arg(mots.first()).arg(formes[indice].minimum).arg(formes[indice].maximum);
            return false;
        }
        Terme terme;
        terme.forme = static_cast<Forme>(indice);
        if (terme.forme == Forme::Carre)
            terme.p[3] = 0.5;
        for (int i = 0; i < nombre; ++i) {
            bool ok = false;
            terme.p[i] = mots.at(i + 1).toDouble(&ok);
            if (!ok || !std::isfinite(terme.p[i])) {
                *erreur = QStringLiteral("\"%1\" is not a number").arg(mots.at(i + 1));
                return false;
            }
        }
        if (terme.forme == Forme::Rampe && terme.p[2] <= 0) {
            *erreur = QStringLiteral("a ramp needs a positive period");
            return false;
        }
        termes.append(terme);
    }
    m_termes = termes;
    return true;
}

double GenerateurSignal::valeur(double t) const
{
    double somme = 0;
    for (const Terme &terme : m_termes) {
        const double *p = terme.p;
        switch (terme.forme) {
        case Forme::Constante:
            somme += p[0];
            break;
        case Forme::Sinus:
            somme += p[0] + p[1] * std::sin(2 * pi * p[2] * t + p[3] * pi / 180);
            break;
        case Forme::Carre:
            somme += phase(t, p[2]) < p[3] ? p[1] : p[0];
            break;
        case Forme::Triangle: {
            const double f = phase(t, p[2]);
            somme += f < 0.5 ? p[0] + (p[1] - p[0]) * 2 * f : p[1] - (p[1] - p[0]) * (2 * f - 1);
            break;
        }
        case Forme::Rampe:
            somme += p[0] + (p[1] - p[0]) * phase(t, 1 / p[2]);
            break;
        case Forme::Bruit:
            somme += p[0] + p[1] * aleaReproductible(p[2], t);
            break;
        }
    }
    return somme;
}
