#pragma once
// What the interface's memory sends, as pure functions over bytes: the directory ("ZMEMO"),
// a page's date, and the records of the heart-rate, falling-body, respiration and wake-up
// replies. No line, no engine: the harnesses and the tests feed them bytes directly.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>

class TReveil;

// Positions of a page's directory entry.
namespace PositionMemo {
constexpr int Jour = 0;
constexpr int Mois = 1;
constexpr int Heure = 2;
constexpr int Minute = 3;
constexpr int Entrees = 4;       // 4..7: input codes recorded (0..3 first input, 4..7 second)
constexpr int Drapeaux = 9;
constexpr int IndicePeriode = 10;
constexpr int Exercice = 11;
constexpr int Debut = 12;        // first argument of "ZRESUL "
constexpr int Nombre = 13;       // second argument of "ZRESUL "
constexpr int Familles = 14;     // 14..17
constexpr int Reconnaissances = 18; // 18..21
constexpr int Plages = 22;       // 22 + 4s: max (integer, thousandths), min (integer, thousandths)
constexpr int DebutEffort = 23;  // respiration exercise
constexpr int FinEffort = 24;
} // namespace PositionMemo

constexpr int ChampsParPage = 38;
constexpr int NbrePagesMax = 32;
constexpr int DrapeauPointParPoint = 0x10;
constexpr int DrapeauReveil = 0x20;

// The exercises the interface records on its own.
enum TexerciceMemo { exGenerique = 0, exCardiaque = 1, exChute = 2, exRespiration = 3, exDosage = 6 };

using EntreeMemo = std::array<int, ChampsParPage + 1>;

// The directory as it arrives: decimal fields each closed by a comma or a line feed, 38 per
// page, the whole ended by a carriage return. An incomplete last page is not counted; pages
// beyond 32 are counted but not kept.
class TrepertoireMemoire
{
public:
    std::array<EntreeMemo, NbrePagesMax + 1> ReponseMemo{}; // pages 1..32
    int NbrePages = 0;      // complete pages kept
    int PageCourante = 1;   // page being filled
    int indexMemo = 0;      // position within it
    int pagesRecues = 0;    // complete pages sent, kept or not

    void commence();
    // One byte of the reply; true at the carriage return that ends it.
    bool ajoute(quint8 octet);
    // The front of a block of the reply, up to the carriage return that would end it (left for
    // ajoute, so that the end is seen where it always is); returns how many bytes it took.
    qsizetype ajouteBloc(const quint8 *octets, qsizetype nombre);
    // Bytes received since commence(), to tell a cut reply from an empty one.
    int octetsRecus() const { return m_octets; }

private:
    // The field being read, as its digits come: no text is kept for it.
    qint64 m_valeur = 0;
    int m_chiffres = 0;
    int m_octets = 0;
};

// The recording's date, in `annee`, or the year before when that would put it after
// `maintenant` (a December page read in January); invalid when the entry's day, month, hour
// or minute is impossible.
QDateTime DateDeLaPage(const EntreeMemo &entree, int annee, const QDateTime &maintenant);
// "31/02 25:61": the entry's date fields as they are, for a date that cannot be read.
QString TexteDateBrute(const EntreeMemo &entree);

// A heart-rate pair: beats per minute, low byte first.
double RythmeCardiaque(quint8 premier, quint8 second);
// A falling-body record: the time of the stripe, in seconds (counts of 0.125 µs, low byte
// first).
double TempsChute(const std::array<quint8, 4> &octets);

// A respiration record: breaths and beats per minute from the counts of 50 ms of one breath
// (two bytes, low first) and one beat (one byte); 0 when a count is 0.
struct TfrequencesRespiration {
    double respiration = 0;
    double cardiaque = 0;
};
TfrequencesRespiration FrequencesRespiration(quint8 resp1, quint8 resp2, quint8 card1);

// The 8 bytes of "ZLREVEIL": start day, hour, minute, period day, hour, minute (a byte each),
// then the number of points (16 bits, low first), into the wake-up record.
void AppliqueReveilLu(const std::array<quint8, 8> &octets, TReveil &reveil);
