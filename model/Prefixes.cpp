#include "model/Prefixes.h"

const int puissancePrefixe[NombreCoefUnite] = {
    -27, -24, -21, -18, -15, -12, -9, -6, -3, 0, 3, 6, 9, 12, 15, 18, 21, 24, 27};

const QChar symbolePrefixe[NombreCoefUnite] = {
    u'0', u'y', u'z', u'a', u'f', u'p', u'n', signeMicro, u'm', u' ',
    u'k', u'M', u'G', u'T', u'P', u'E', u'Z', u'Y', QChar(0x00EC)};

const char *const exposantPrefixe[NombreCoefUnite] = {
    "E-27", "E-24", "E-21", "E-18", "E-15", "E-12", "E-9", "E-6", "E-3", "",
    "E+3", "E+6", "E+9", "E+12", "E+15", "E+18", "E+21", "E+24", "E+27"};

namespace {

struct LettrePuissance {
    char16_t lettre;
    int puissance;
};

constexpr LettrePuissance lettresPrefixe[] = {
    {u'E', 18}, {u'G', 9}, {u'M', 6}, {u'P', 15}, {u'T', 12}, {u'a', -18}, {u'c', -2},
    {u'd', -1}, {u'f', -15}, {u'h', 2}, {u'k', 3}, {u'm', -3}, {u'n', -9}, {u'p', -12},
    {u'\u00B5', -6}};

} // namespace

bool PuissanceLettrePrefixe(QChar lettre, int &puissance)
{
    for (const auto &lp : lettresPrefixe) {
        if (lettre.unicode() == lp.lettre) {
            puissance = lp.puissance;
            return true;
        }
    }
    return false;
}

bool LettreDePuissance(int puissance, QChar &lettre)
{
    for (const auto &lp : lettresPrefixe) {
        if (lp.puissance == puissance) {
            lettre = QChar(lp.lettre);
            return true;
        }
    }
    return false;
}
