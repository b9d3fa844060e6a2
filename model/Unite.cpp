#include "model/Unite.h"

#include "model/FormatNombre.h"
#include "model/Numerique.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool estLettreAscii(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool estChiffreExposant(QChar c)
{
    static const QString superscrits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁻⁺");
    return (c >= u'0' && c <= u'9') || superscrits.contains(c);
}

// Second letters after which a leading prefix letter is read as a prefix when naming.
bool suitUnPrefixe(QChar c)
{
    static const QString lettres = QStringLiteral("ACFHJKLNPSTVWbcdglmrs");
    return lettres.contains(c);
}

bool puissancePrefixeValide(int q)
{
    return (q % 3 == 0 && q >= -18 && q <= 18) || q == 2 || q == -1 || q == -2;
}

int bornerInt(qint64 v)
{
    return static_cast<int>(std::clamp<qint64>(v, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

qint8 exposant8(int v)
{
    // Exponents are small in any sensible unit; absurd texts wrap as 8-bit values do.
    return static_cast<qint8>(static_cast<quint8>(v & 0xFF));
}

// The table's symbols grouped by length, then by their first character's low five bits, SI
// units first: a lookup compares one or two symbols, not all forty.
using SymbolesParLongueur = std::vector<std::array<std::vector<const Tunite *>, 32>>;

SymbolesParLongueur construitSymboles()
{
    SymbolesParLongueur parLongueur;
    const auto classe = [&](const auto &unites) {
        for (const Tunite &u : unites) {
            const auto longueur = size_t(u.nomUnite().size());
            if (longueur == 0)
                continue;
            if (parLongueur.size() <= longueur)
                parLongueur.resize(longueur + 1);
            parLongueur[longueur][u.nomUnite().front().unicode() & 31].push_back(&u);
        }
    };
    classe(UnitesSI());
    classe(UnitesSpeciales());
    return parLongueur;
}

// A view, so the parse can look up every leading part of a word without copying it.
const Tunite *chercheSymbole(QStringView symbole)
{
    static const SymbolesParLongueur parLongueur = construitSymboles();
    if (symbole.isEmpty() || size_t(symbole.size()) >= parLongueur.size())
        return nullptr;
    for (const Tunite *u : parLongueur[size_t(symbole.size())][symbole.front().unicode() & 31])
        if (u->nomUnite() == symbole)
            return u;
    return nullptr;
}

bool estUniteSpeciale(const QString &symbole)
{
    for (const Tunite &u : UnitesSpeciales())
        if (u.nomUnite() == symbole)
            return true;
    return false;
}

constexpr int longueurSymboleMax = 8;

// A power overflow stops the parse, leaving what was computed so far.
struct DepassementPuissance {};

qint32 ajoute(qint32 a, qint64 b)
{
    const qint64 r = a + b;
    if (r > std::numeric_limits<qint32>::max() || r < std::numeric_limits<qint32>::min())
        throw DepassementPuissance{};
    return static_cast<qint32>(r);
}

// What one part of a unit text contributes: a unit without names, nothing to build or destroy
// for each part of a long text.
struct Facteur {
    TuniteSansDim SansDim = tuVide;
    std::array<qint8, NombreDimensions> Dimension{};
    qint32 Puissance = 0;
};

// a × b, for units and parts alike.
template <class A, class B>
void multiplieDans(A &a, const B &b)
{
    a.Puissance = ajoute(a.Puissance, b.Puissance);
    for (int i = 0; i < NombreDimensions; ++i)
        a.Dimension[i] = exposant8(a.Dimension[i] + b.Dimension[i]);
    if (b.SansDim != tuVide)
        a.SansDim = a.SansDim == tuVide ? b.SansDim : tuVide;
}

template <class A>
void eleveDans(A &a, int n)
{
    a.Puissance = ajoute(0, static_cast<qint64>(a.Puissance) * n);
    for (qint8 &d : a.Dimension)
        d = exposant8(d * n);
    if (n != 1)
        a.SansDim = tuVide;
}

std::array<Tunite, NombreUnitesSI> construitUnitesSI()
{
    std::array<Tunite, NombreUnitesSI> t;
    //                       symbol        P   L   M   T   I   K mol cd
    t[0].setUniteComplet(u"m"_qs,          0,  1,  0,  0,  0,  0,  0, 0);
    t[1].setUniteComplet(u"A"_qs,          0,  0,  0,  0,  1,  0,  0, 0);
    t[2].setUniteComplet(u"g"_qs,         -3,  0,  1,  0,  0,  0,  0, 0);
    t[3].setUniteComplet(u"K"_qs,          0,  0,  0,  0,  0,  1,  0, 0);
    t[4].setUniteComplet(u"mol"_qs,        0,  0,  0,  0,  0,  0,  1, 0);
    t[5].setUniteComplet(u"cd"_qs,         0,  0,  0,  0,  0,  0,  0, 1);
    t[6].setUniteComplet(u"H"_qs,          0,  2,  1, -2, -2,  0,  0, 0);
    t[7].setUniteComplet(u"mol/l"_qs,      3, -3,  0,  0,  0,  0,  1, 0);
    t[8].setUniteComplet(u"F"_qs,          0, -2, -1,  4,  2,  0,  0, 0);
    t[9].setUniteComplet(u"N"_qs,          0,  1,  1, -2,  0,  0,  0, 0);
    t[10].setUniteComplet(u"Ω"_qs,         0,  2,  1, -3, -2,  0,  0, 0);
    t[11].setUniteComplet(u"S"_qs,         0, -2, -1,  3,  2,  0,  0, 0);
    t[12].setUniteComplet(u"T"_qs,         0,  0,  1, -2, -1,  0,  0, 0);
    t[13].setUniteComplet(u"V"_qs,         0,  2,  1, -3, -1,  0,  0, 0);
    t[14].setUniteComplet(u"Hz"_qs,        0,  0,  0, -1,  0,  0,  0, 0);
    t[15].setUniteComplet(u"s"_qs,         0,  0,  0,  1,  0,  0,  0, 0);
    t[16].setUniteComplet(u"Pa"_qs,        0, -1,  1, -2,  0,  0,  0, 0);
    t[17].setUniteComplet(u"J"_qs,         0,  2,  1, -2,  0,  0,  0, 0);
    t[18].setUniteComplet(u"W"_qs,         0,  2,  1, -3,  0,  0,  0, 0);
    t[19].setUniteComplet(u"C"_qs,         0,  0,  0,  1,  1,  0,  0, 0);
    t[20].setUniteComplet(u"Wb"_qs,        0,  2,  1, -2, -1,  0,  0, 0);
    t[21].setUniteComplet(u"lm"_qs,        0,  0,  0,  0,  0,  0,  0, 1);
    t[22].setUniteComplet(u"N/m"_qs,       0,  0,  1, -2,  0,  0,  0, 0);
    t[23].setUniteComplet(u"J/K"_qs,       0,  2,  1, -2,  0, -1,  0, 0);
    t[24].setUniteComplet(u"J/(kg.K)"_qs,  0,  2,  0, -2,  0, -1,  0, 0);
    t[25].setUniteComplet(u"V/m"_qs,       0,  1,  1, -3, -1,  0,  0, 0);
    t[26].setUniteComplet(u"S/m"_qs,       0, -3, -1,  3,  2,  0,  0, 0);
    // Stored with two closing parentheses, as users of the table have always seen it.
    t[27].setUniteComplet(u"W/(m.K))"_qs,  0,  1,  1, -3,  0, -1,  0, 0);
    t[28].setUniteComplet(u"C.m"_qs,       0,  1,  0,  1,  1,  0,  0, 0);
    t[29].setUniteComplet(u"Ωm"_qs,        0,  3,  1, -3, -2,  0,  0, 0);
    t[30].setUniteComplet(u"N.m"_qs,       0,  2,  1, -2,  0,  0,  0, 0);
    t[31].setUniteComplet(u"lx"_qs,        0, -2,  0,  0,  0,  0,  0, 1);
    return t;
}

std::array<Tunite, NombreUnitesSpeciales> construitUnitesSpeciales()
{
    std::array<Tunite, NombreUnitesSpeciales> t;
    t[0].setUniteComplet(u"L"_qs,       -3,  3,  0,  0,  0,  0,  0, 0);
    t[1].setUniteComplet(u"rad"_qs,      0,  0,  0,  0,  0,  0,  0, 0);
    t[1].SansDim = tuRadian;
    t[2].setUniteComplet(u"°C"_qs,       0,  0,  0,  0,  0,  1,  0, 0);
    t[3].setUniteComplet(u"bar"_qs,      5, -1,  1, -2,  0,  0,  0, 0);
    t[4].setUniteComplet(u"dB"_qs,       0,  0,  0,  0,  0,  0,  0, 0);
    t[4].SansDim = tuDecibel;
    t[5].setUniteComplet(u"°"_qs,        0,  0,  0,  0,  0,  0,  0, 0);
    t[5].SansDim = tuDegre;
    t[6].setUniteComplet(u"%"_qs,        0,  0,  0,  0,  0,  0,  0, 0);
    t[7].setUniteComplet(u"tr/min"_qs,   0,  0,  0, -1,  0,  0,  0, 0);
    return t;
}

} // namespace

const std::array<Tunite, NombreUnitesSI> &UnitesSI()
{
    static const std::array<Tunite, NombreUnitesSI> table = construitUnitesSI();
    return table;
}

const std::array<Tunite, NombreUnitesSpeciales> &UnitesSpeciales()
{
    static const std::array<Tunite, NombreUnitesSpeciales> table = construitUnitesSpeciales();
    return table;
}

const Tunite &UniteSeconde()
{
    return UnitesSI()[15];
}

Tunite::Tunite()
{
    Init();
}

void Tunite::Init()
{
    FnomUnite.clear();
    nom.clear();
    Puissance = 0;
    SansDim = tuVide;
    Dimension.fill(0);
    exposantAff = 1.0;
}

void Tunite::setUniteComplet(const QString &symbole, qint8 puissance, qint8 longueur,
                             qint8 masse, qint8 temps, qint8 courant, qint8 temperature,
                             qint8 quantite, qint8 intensite)
{
    FnomUnite = symbole;
    Puissance = puissance;
    Dimension = {longueur, masse, temps, courant, temperature, quantite, intensite};
}

void Tunite::RecopieUnite(const Tunite &u)
{
    FnomUnite = u.FnomUnite;
    Puissance = u.Puissance;
    SansDim = u.SansDim;
    Dimension = u.Dimension;
}

void Tunite::multiplie(const Tunite &u)
{
    multiplieDans(*this, u);
}

void Tunite::eleve(int n)
{
    eleveDans(*this, n);
}

void Tunite::inverse()
{
    eleve(-1);
}

bool Tunite::dimensionNulle() const
{
    for (qint8 d : Dimension)
        if (d != 0)
            return false;
    return true;
}

void Tunite::setNomUnite(const QString &texte)
{
    FnomUnite = texte;
    Puissance = 0;
    Dimension.fill(0);
    if (texte.isEmpty())
        return;
    if (const Tunite *u = chercheSymbole(texte)) {
        RecopieUnite(*u);
        return;
    }
    try {
        const int n = texte.size();
        // Read through the data: an index on the string is a call per character.
        const QChar *s = texte.constData();
        int p = 0;
        if (texte.startsWith(QLatin1String("1E"))) {
            p = 2;
            const int debut = p;
            while (p < n && (s[p] == u'+' || s[p] == u'-' || (s[p] >= u'0' && s[p] <= u'9')))
                ++p;
            if (p > debut) {
                bool ok = false;
                const int puissance = QStringView(texte).mid(debut, p - debut).toInt(&ok);
                if (!ok)
                    return;
                Puissance = puissance;
            }
            if (p < n && s[p] == u' ')
                ++p;
        }
        bool divise = false;
        while (p < n) {
            Facteur w;
            // Prefix
            if (s[p] == u'/') {
                ++p;
                divise = true;
            }
            int puissance = 0;
            if (p < n - 1 && PuissanceLettrePrefixe(s[p], puissance)
                && (estLettreAscii(s[p + 1]) || s[p + 1] == signeMicro)) {
                w.Puissance = puissance;
                ++p;
            }
            // Symbol: the whole word, else its shortest known leading part
            if (p < n) {
                const int debut = p++;
                while (p < n && estLettreAscii(s[p]))
                    ++p;
                if (const Tunite *u = chercheSymbole(QStringView(texte).mid(debut, p - debut))) {
                    multiplieDans(w, *u);
                } else {
                    // No table symbol is longer than this: a long word costs no more.
                    const int finMax = std::min(p, debut + longueurSymboleMax);
                    for (int fin = debut + 1; fin <= finMax; ++fin) {
                        if (const Tunite *v = chercheSymbole(QStringView(texte).mid(debut, fin - debut))) {
                            multiplieDans(w, *v);
                            p = fin;
                            break;
                        }
                    }
                }
            }
            // Exponent
            if (p >= n) {
                if (divise)
                    eleveDans(w, -1);
            } else {
                if (s[p] == u'^')
                    ++p;
                bool negatif = false;
                bool passeFinie = false;
                // A superscript sign is a sign as well, so that "s⁻¹" reads as written.
                if (p < n && (s[p] == u'+' || s[p] == u'-' || s[p] == QChar(0x207A)
                              || s[p] == QChar(0x207B))) {
                    negatif = s[p] == u'-' || s[p] == QChar(0x207B);
                    ++p;
                    passeFinie = p >= n;
                }
                if (!passeFinie) {
                    int exposant = 1;
                    if (p < n && estChiffreExposant(s[p])) {
                        exposant = ValeurChiffre(s[p]);
                        if (negatif)
                            exposant = -exposant;
                        ++p;
                    }
                    eleveDans(w, divise ? -exposant : exposant);
                }
            }
            multiplieDans(*this, w);
            if (p < n - 1 && s[p] == u'.')
                ++p;
        }
    } catch (const DepassementPuissance &) {
        // Keep the state reached so far.
    }
}

QString Tunite::nomPrefixe(const QString &symbole, int n, bool detectePrefixe) const
{
    QString sym = symbole;
    qint64 puissance = n;
    if (!sym.isEmpty()) {
        int p = 0;
        if (detectePrefixe && sym.size() >= 2 && PuissanceLettrePrefixe(sym[0], p)
            && suitUnPrefixe(sym[1])) {
            puissance += p;
            sym.remove(0, 1);
        }
        if (puissance == 0)
            return sym;
        QChar lettre;
        if (LettreDePuissance(bornerInt(puissance), lettre))
            return lettre + sym;
    }
    const QString debut = QStringLiteral("10") + TexteExposant(bornerInt(puissance)) + u' ';
    if (debut.size() + sym.size() > 32)
        return debut + QStringLiteral("S.I.");
    return debut + sym;
}

QString Tunite::NomAff(int puissValeur) const
{
    if (puissValeur == 0)
        return FnomUnite;
    if (dimensionNulle())
        return nomPrefixe(FnomUnite, puissValeur, true);
    const int p = bornerInt(static_cast<qint64>(puissValeur) + Puissance);
    const int l = Dimension[dimLongueur];
    bool longueurSeule = l != 0 && l != 1;
    for (int i = dimMasse; i < NombreDimensions && longueurSeule; ++i)
        longueurSeule = Dimension[i] == 0;
    if (longueurSeule && p % l == 0 && puissancePrefixeValide(p / l))
        return nomPrefixe(QStringLiteral("m"), p / l, false) + TexteExposant(l);
    if (estUniteSpeciale(FnomUnite))
        return nomPrefixe(FnomUnite, puissValeur, true);
    if (SansDim == tuVide) {
        for (const Tunite &e : UnitesSI())
            if (e.Dimension == Dimension)
                return nomPrefixe(e.FnomUnite, bornerInt(static_cast<qint64>(p) - e.Puissance), false);
        for (const Tunite &e : UnitesSI()) {
            if (e.FnomUnite == QLatin1String("Hz"))
                continue;
            auto attendu = Dimension;
            attendu[dimTemps] = exposant8(attendu[dimTemps] + 1);
            if (e.Dimension == attendu)
                return nomPrefixe(e.FnomUnite, bornerInt(static_cast<qint64>(p) - e.Puissance), false)
                    + u's' + TexteExposant(-1);
        }
    }
    const QString debut = QStringLiteral("10") + TexteExposant(p) + u' ';
    if (debut.size() + FnomUnite.size() > 32)
        return debut + QStringLiteral("S.I.");
    return debut + FnomUnite;
}

QString Tunite::NomAxe(double exposant) const
{
    // A factor that is not a positive number means no factor.
    const bool facteur = exposant > 0 && std::isfinite(exposant);
    const QString s = NomAff(facteur ? Arrondi(std::log10(exposant)) : 0);
    if (s.isEmpty())
        return nom;
    if (s.contains(u'/'))
        return nom + u'(' + s + u')';
    return nom + u'/' + s;
}

QString Tunite::formatUnite(double nombre) const
{
    if (nombre == valeurAbsente)
        return QString();
    if (FnomUnite == QLatin1String("hPa")) {
        // Pressures keep their customary writing: whole hectopascals, or two decimals near 0.
        const QString valeur = std::fabs(nombre) > 10
            ? QString::number(Arrondi64(nombre))
            : FormatFixe(ArrondiSignificatif(nombre, 2), 2);
        return valeur + QStringLiteral(" hPa");
    }
    double a = std::fabs(nombre);
    if (a < 1e-13)
        return u'0' + FnomUnite;
    int i = nulle;
    while (a >= 999 && i < infini) {
        a /= 1000;
        ++i;
    }
    while (a < 0.999 && i > zero) {
        a *= 1000;
        --i;
    }
    if (i == infini)
        return QStringLiteral("???");
    if (i == zero)
        return u'0' + FnomUnite;
    QString texte = FormatReel4(a);
    if (nombre < 0)
        texte.prepend(u'-');
    return texte + u' ' + NomAff(puissancePrefixe[i]);
}

QString Tunite::NomValeurUnite(double nombre) const
{
    return nom + u'=' + formatUnite(nombre);
}
