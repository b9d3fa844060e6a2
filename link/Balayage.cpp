/*
 * Checks and rounds the sweep values the user types or steps through. Duree125 snaps a value to
 * the 1-2-5 series. ParseDuree and ParseFrequence turn text with an optional unit into seconds,
 * using OteUneFois and Nombre. DureeMin and DeltatMin give the lower bounds the sweep applies, and
 * CaractereAccepte filters keystrokes field by field.
 */
#include "link/Balayage.h"

#include "model/FormatNombre.h"
#include "model/Numerique.h"

#include <cmath>

double Duree125(double x)
{
    // This test also returns zero, negatives, NaN and infinities unchanged.
    if (!(x > 0) || !std::isfinite(x))
        return x;
    // p is the decade of x. For x = 0.036, p = 0.01 and x / p = 3.6, which rounds to 4 and becomes
    // 5, giving 0.05. A mantissa of 1 or 2 is kept, 3 to 5 gives 5, and 6 or more gives 10.
    const double p = PuissanceDix(Plancher(LogDecimal(x)));
    int m = Arrondi(x / p);
    if (m > 2)
        m = m >= 6 ? 10 : 5;
    return m * p;
}

namespace {

bool OteUneFois(QString &texte, const QString &motif)
{
    // Only the first occurrence is removed.
    const qsizetype i = texte.indexOf(motif);
    if (i < 0)
        return false;
    texte.remove(i, motif.size());
    return true;
}

std::optional<double> Nombre(QString texte)
{
    SupprimeBlancs(texte);
    bool ok = false;
    const double v = texte.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> ParseDuree(QString texte)
{
    // "min" must be removed before "m", or "1 min" would be read as milliseconds. For "500 ms",
    // the "m" sets 0.001, the "s" goes, and " 500 " gives 0.5 s.
    double facteur = 1;
    if (OteUneFois(texte, QStringLiteral("min")))
        facteur = 60;
    if (OteUneFois(texte, QStringLiteral("m")))
        facteur = 0.001;
    if (OteUneFois(texte, QString(QChar(0x00B5))))
        facteur = 1e-6;
    OteUneFois(texte, QStringLiteral("s"));
    const auto v = Nombre(texte);
    if (!v)
        return std::nullopt;
    return facteur * *v;
}

std::optional<double> ParseFrequence(QString texte)
{
    double facteur = 1;
    // The frequency is divided into the factor. For "2 kHz", 0.001 / 2 gives 0.0005 s.
    if (OteUneFois(texte, QStringLiteral("k")))
        facteur = 0.001;
    OteUneFois(texte, QStringLiteral("Hz"));
    const auto v = Nombre(texte);
    // Zero is rejected before the division. A negative frequency gives a negative period, which
    // the next test rejects.
    if (!v || *v == 0)
        return std::nullopt;
    const double periode = facteur / *v;
    if (!std::isfinite(periode) || periode <= 0)
        return std::nullopt;
    return periode;
}

double DureeMin(int nbreVoie, TmodeAcquisition modeAcquisition)
{
    if (modeAcquisition == maCardiaque)
        return 15;
    return nbreVoie * 1e-4;
}

double DeltatMin(int nbreVoie, bool avecBis)
{
    // The second range is used only with more than one channel. For 2 channels it is 2 × 40 µs +
    // 10 µs = 90 µs, against 20 µs without it.
    if (nbreVoie > 1 && avecBis)
        return nbreVoie * 4e-5 + 1e-5;
    return nbreVoie * 1e-5;
}

bool CaractereAccepte(ChampSaisi champ, QChar c)
{
    const char16_t u = c.unicode();
    if (u > 255)
        return false;
    // Codes 8 and 12, the digits, '%' and the apostrophe pass in every field. A Nombre field takes
    // nothing else.
    if (u == 8 || u == 12 || (u >= '0' && u <= '9') || u == '%' || u == '\'')
        return true;
    QString autres;
    switch (champ) {
    case ChampSaisi::Duree: autres = QStringLiteral(" .imns") + QChar(0x00B5); break;
    case ChampSaisi::Nombre: return false;
    case ChampSaisi::PeriodeDialogue: autres = QStringLiteral(" +-.Eimns") + QChar(0x00B5); break;
    case ChampSaisi::FrequenceDialogue: autres = QStringLiteral(" +-.EHkz"); break;
    }
    return autres.contains(c);
}
