#include "model/FormatNombre.h"

#include "model/Numerique.h"
#include "model/Prefixes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// A finite value as sign, significant digits (no trailing zeros; empty for zero) and the
// decimal exponent of the first digit: value = d1.d2d3... x 10^exposant.
struct Decimal {
    bool negatif = false;
    std::string chiffres;
    int exposant = 0;
};

void retireZerosFinals(Decimal &d)
{
    while (!d.chiffres.empty() && d.chiffres.back() == '0')
        d.chiffres.pop_back();
    if (d.chiffres.empty())
        d.exposant = 0;
}

// 17 significant digits identify a double; rounding then works on that decimal text, as a
// decimal conversion that rounds half away from zero does.
Decimal decompose(double x)
{
    Decimal d;
    d.negatif = std::signbit(x);
    if (x == 0)
        return d;
    char tampon[64];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(x),
                                 std::chars_format::scientific, 16);
    const std::string texte(tampon, r.ptr);
    const auto e = texte.find('e');
    d.chiffres = texte.substr(0, 1) + texte.substr(2, e - 2);
    d.exposant = std::stoi(texte.substr(e + 1));
    retireZerosFinals(d);
    return d;
}

// Keeps `n` significant digits (n may be 0 or negative: the value then rounds to 0 or to one
// unit of the digit just above the first).
void arrondit(Decimal &d, int n)
{
    if (d.chiffres.empty() || n >= static_cast<int>(d.chiffres.size()))
        return;
    if (n < 0) {
        d.chiffres.clear();
        d.exposant = 0;
        return;
    }
    const bool hausse = d.chiffres[n] >= '5';
    d.chiffres.resize(n);
    if (hausse) {
        int i = n - 1;
        while (i >= 0 && d.chiffres[i] == '9') {
            d.chiffres[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.chiffres[i];
        } else {
            d.chiffres.insert(d.chiffres.begin(), '1');
            ++d.exposant;
        }
    }
    retireZerosFinals(d);
}

QString nonFini(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Plain decimal writing of d with at least `decimales` decimals.
std::string ecritPlain(const Decimal &d, int decimales)
{
    std::string entier;
    std::string fraction;
    if (d.chiffres.empty()) {
        entier = "0";
    } else if (d.exposant >= 0) {
        const int nEntier = d.exposant + 1;
        entier = d.chiffres.substr(0, std::min<size_t>(nEntier, d.chiffres.size()));
        entier.append(std::max(0, nEntier - static_cast<int>(entier.size())), '0');
        if (static_cast<int>(d.chiffres.size()) > nEntier)
            fraction = d.chiffres.substr(nEntier);
    } else {
        entier = "0";
        fraction = std::string(-d.exposant - 1, '0') + d.chiffres;
    }
    if (static_cast<int>(fraction.size()) < decimales)
        fraction.append(decimales - fraction.size(), '0');
    std::string s = (d.negatif && !d.chiffres.empty()) ? "-" : "";
    s += entier;
    if (!fraction.empty())
        s += "." + fraction;
    return s;
}

bool estChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Optional sign, digits with an optional decimal point (at least one digit), optional
// exponent: the syntax of a standard decimal conversion, without "inf" or "nan".
bool syntaxeDecimale(const QString &s)
{
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    int chiffres = 0;
    while (i < n && estChiffre(s[i])) {
        ++i;
        ++chiffres;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && estChiffre(s[i])) {
            ++i;
            ++chiffres;
        }
    }
    if (chiffres == 0)
        return false;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        int exposant = 0;
        while (i < n && estChiffre(s[i])) {
            ++i;
            ++exposant;
        }
        if (exposant == 0)
            return false;
    }
    return i == n;
}

const QString chiffresSuperscrits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");

} // namespace

double LitReel(const QString &texte)
{
    QString s = texte.trimmed();
    const int virgule = s.indexOf(u',');
    if (virgule >= 0)
        s[virgule] = u'.';
    if (!s.isEmpty()) {
        const QChar fin = s.back();
        // Prefix letters from yocto to exa (not zetta, yotta, the bounds or the blank).
        for (int i = yocto; i <= exa; ++i) {
            if (i != nulle && symbolePrefixe[i] == fin) {
                s.chop(1);
                s += QLatin1String(exposantPrefixe[i]);
                break;
            }
        }
    }
    if (!syntaxeDecimale(s))
        return valeurAbsente;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (std::isinf(v) || std::isnan(v))
        return valeurAbsente;
    // A failed conversion of a well-formed number is an underflow: its value is 0.
    return ok ? v : 0.0;
}

QString FormatGeneral(double x, int precision, int chiffresExposant)
{
    if (!std::isfinite(x))
        return nonFini(x);
    precision = std::clamp(precision, 1, 17);
    Decimal d = decompose(x);
    arrondit(d, precision);
    if (d.chiffres.empty())
        return QStringLiteral("0");
    if (d.exposant >= precision || d.exposant < -4) {
        std::string s = d.negatif ? "-" : "";
        s += d.chiffres[0];
        if (d.chiffres.size() > 1)
            s += "." + d.chiffres.substr(1);
        s += 'E';
        if (d.exposant < 0)
            s += '-';
        std::string e = std::to_string(std::abs(d.exposant));
        if (static_cast<int>(e.size()) < chiffresExposant)
            e.insert(0, chiffresExposant - e.size(), '0');
        s += e;
        return QString::fromStdString(s);
    }
    return QString::fromStdString(ecritPlain(d, 0));
}

QString ReelVersTexte(double x)
{
    return FormatGeneral(x, 7, 2);
}

QString FormatReel(int precision, double x)
{
    if (x == valeurAbsente)
        return QStringLiteral(" ");
    return FormatGeneral(x, precision, std::fabs(x) >= 1e10 ? 1 : 2);
}

QString FormatReel4(double x)
{
    return FormatReel(4, x);
}

QString FormatFixe(double x, int decimales)
{
    if (!std::isfinite(x))
        return nonFini(x);
    decimales = std::clamp(decimales, 0, 20);
    Decimal d = decompose(x);
    if (!d.chiffres.empty())
        arrondit(d, d.exposant + 1 + decimales);
    return QString::fromStdString(ecritPlain(d, decimales));
}

double ArrondiSignificatif(double x, int chiffres)
{
    if (!std::isfinite(x) || x == 0)
        return x;
    Decimal d = decompose(x);
    arrondit(d, std::clamp(chiffres, 1, 17));
    if (d.chiffres.empty())
        return 0.0;
    const std::string texte = (d.negatif ? "-" : "") + d.chiffres + "e"
        + std::to_string(d.exposant - static_cast<int>(d.chiffres.size()) + 1);
    double v = 0;
    std::from_chars(texte.data(), texte.data() + texte.size(), v);
    return v;
}

QString TexteExposant(int n)
{
    if (n == 0)
        return QString();
    QString s = QString::number(n);
    for (QChar &c : s) {
        if (c == u'-')
            c = QChar(0x207B);
        else if (c == u'+')
            c = QChar(0x207A);
        else if (estChiffre(c))
            c = chiffresSuperscrits[c.unicode() - u'0'];
    }
    return s;
}

int ValeurChiffre(QChar c)
{
    if (estChiffre(c))
        return c.unicode() - u'0';
    const int i = chiffresSuperscrits.indexOf(c);
    return i >= 0 ? i : 0;
}

void SupprimeBlancs(QString &s)
{
    s.removeIf([](QChar c) { return c.unicode() <= 32; });
}
