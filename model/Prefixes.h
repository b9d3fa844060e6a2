#pragma once

#include <QChar>

// SI prefixes, with a bottom (`zero`) and a top (`infini`) beyond the named ones.
enum CoefUnite {
    zero, yocto, zepto, atto, femto, pico, nano, micro, milli, nulle,
    kilo, mega, giga, tera, peta, exa, zetta, yotta, infini
};
constexpr int NombreCoefUnite = infini + 1;

// Indexed by CoefUnite: power of ten, prefix letter (blank for `nulle`, "µ" is U+00B5) and
// exponent text ("E-6"; empty for `nulle`).
extern const int puissancePrefixe[NombreCoefUnite];
extern const QChar symbolePrefixe[NombreCoefUnite];
extern const char *const exposantPrefixe[NombreCoefUnite];

// Letters a unit symbol may start with as a prefix (E G M P T a c d f h k m n p µ, with
// hecto, centi and deci); gives their power of ten.
bool PuissanceLettrePrefixe(QChar lettre, int &puissance);
// The letter of a prefix power (2, 3, 6 ... 18, -1, -2, -3 ... -18); false for other powers.
bool LettreDePuissance(int puissance, QChar &lettre);

constexpr QChar signeMicro = QChar(0x00B5);
