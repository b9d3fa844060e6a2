/*
 * Turns a split acquisition command into a ProgrammeAcquisition, or refuses it with a reason when
 * its fields break the device's limits. lisProgramme picks the parser by command name. ZAPS lists
 * its inputs one by one, while ZAPR<k> and ZAPL<k> take k consecutive inputs from a first one.
 * Both parsers check the sample count against pointsMaximum and turn microsecond fields into a
 * scan period in seconds. entierStrict is the one number reader, and the device code uses it too.
 */
#include "acquisition.h"

namespace {

constexpr int pointsMaximum = 60000;

// Appends every field from index depuis onward as an unsigned whole number. It stops at the first
// bad field, so valeurs may hold a partial list when it returns false.
bool champsEntiers(const QList<QByteArray> &champs, int depuis, QList<long long> *valeurs)
{
    for (int i = depuis; i < champs.size(); ++i) {
        long long v = 0;
        if (!entierStrict(champs.at(i), &v))
            return false;
        valeurs->append(v);
    }
    return true;
}

bool lisZap(const QList<QByteArray> &champs, ProgrammeAcquisition *p, QString *erreur)
{
    const QByteArray &nom = champs.first();
    // lisProgramme has already checked the name: five characters, R or L at index 3, and a digit 1
    // to 4 at index 4, so k is 1 to 4.
    const bool rapide = nom.at(3) == 'R';
    const int k = nom.at(4) - '0';
    QList<long long> v;
    if (!champsEntiers(champs, 1, &v) || v.size() != (rapide ? 3 : 4)) {
        *erreur = QStringLiteral("%1 takes %2 whole numbers").arg(QString::fromLatin1(nom)).arg(rapide ? 3 : 4);
        return false;
    }
    // The R form has no multiplier field, so d is 1. For example, "ZAPL3 0 500 2000 5" gives 2000
    // × 5 µs = 10 ms between scans.
    const long long premier = v.at(0), points = v.at(1), c = v.at(2), d = rapide ? 1 : v.at(3);
    // A single input may start anywhere in 0..7. With several inputs, premier + k must stay within
    // 4, so k = 3 allows only first inputs 0 or 1.
    if (k == 1 ? premier > 7 : premier + k > 4) {
        *erreur = QStringLiteral("no such input to start from: %1").arg(premier);
        return false;
    }
    // The memory holds points × k samples: ZAPR2 with 30000 points fills it exactly, and 30001
    // points are refused.
    if (points < 1 || points * k > pointsMaximum) {
        *erreur = QStringLiteral("%1 points on %2 inputs do not fit the memory").arg(points).arg(k);
        return false;
    }
    // For the R form, the single period field must be at least 10 µs per input, for example 30 for
    // three inputs.
    if (rapide ? c < 10LL * k : (c < 1 || c > 4096 || d < 1)) {
        *erreur = QStringLiteral("period fields out of range");
        return false;
    }
    p->entrees.clear();
    for (int i = 0; i < k; ++i)
        p->entrees.append(int(premier) + i);
    p->points = int(points);
    p->periode = double(c) * double(d) * 1e-6;
    p->decalage = 10e-6;
    return true;
}

bool lisZaps(const QList<QByteArray> &champs, ProgrammeAcquisition *p, QString *erreur)
{
    QList<long long> v;
    if (!champsEntiers(champs, 1, &v) || v.size() < 4) {
        *erreur = QStringLiteral("ZAPS takes whole numbers: n N b d and n input codes");
        return false;
    }
    const long long n = v.at(0), points = v.at(1), b = v.at(2), d = v.at(3);
    // The count n must match the trailing codes exactly: "ZAPS 2 500 100 1 1 7" has n = 2 and two
    // codes, 1 and 7.
    if (n < 2 || n > 4 || v.size() != 4 + n) {
        *erreur = QStringLiteral("ZAPS scans 2 to 4 inputs, each named once");
        return false;
    }
    if (points < 1 || points * n > pointsMaximum) {
        *erreur = QStringLiteral("%1 points on %2 inputs do not fit the memory").arg(points).arg(n);
        return false;
    }
    // The base period must be at least 40·n + 10, for example 170 for three inputs, and below
    // 32768.
    if (b < 40 * n + 10 || b >= 32768 || d < 1) {
        *erreur = QStringLiteral("period fields out of range");
        return false;
    }
    p->entrees.clear();
    for (int i = 0; i < n; ++i) {
        const long long code = v.at(4 + i);
        // Codes are kept in the order given, which becomes the scan order. entierStrict admits no
        // sign, so only the upper bound needs checking.
        if (code > 7) {
            *erreur = QStringLiteral("no input %1").arg(code);
            return false;
        }
        p->entrees.append(int(code));
    }
    p->points = int(points);
    p->periode = double(b) * double(d) * 1e-6;
    p->decalage = 30e-6;
    return true;
}

} // namespace

bool entierStrict(const QByteArray &texte, long long *valeur)
{
    // At most 12 digits keeps the value below 10^12, so the accumulation stays well within a long
    // long. An empty field is refused.
    if (texte.isEmpty() || texte.size() > 12)
        return false;
    long long v = 0;
    for (const char c : texte) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *valeur = v;
    return true;
}

bool lisProgramme(const QList<QByteArray> &champs, ProgrammeAcquisition *programme, QString *erreur)
{
    // An empty field list returns false and leaves erreur as it was.
    if (champs.isEmpty())
        return false;
    const QByteArray &nom = champs.first();
    // Parsing fills a local copy, so *programme keeps its old value when the command is refused.
    ProgrammeAcquisition p;
    bool ok = false;
    if (nom == "ZAPS")
        ok = lisZaps(champs, &p, erreur);
    else if (nom.size() == 5 && nom.startsWith("ZAP") && (nom.at(3) == 'R' || nom.at(3) == 'L') && nom.at(4) >= '1'
             && nom.at(4) <= '4')
        ok = lisZap(champs, &p, erreur);
    else
        *erreur = QStringLiteral("not an acquisition program");
    if (ok)
        *programme = p;
    return ok;
}
