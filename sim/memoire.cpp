#include "memoire.h"

#include "octets_appareil.h"

#include <algorithm>
#include <cmath>

namespace MemoireSimulee {

namespace {

int lecture(const GenerateurSignal &signal, double t)
{
    return int(std::lround(std::clamp(signal.valeur(t), 0.0, 1023.0)));
}

uint32_t comptage(double valeur, uint32_t maximum)
{
    if (!(valeur > 0))
        return 0;
    return uint32_t(std::min<double>(std::lround(valeur), maximum));
}

QByteArray generique(const PageSimulee &p, int nombre)
{
    // The first code given for a socket decides which of its inputs was recorded; the stream
    // runs over the recorded sockets in ascending order.
    std::array<int, 4> codeDeDouille = {-1, -1, -1, -1};
    for (const int code : p.entrees)
        if (codeDeDouille[size_t(code % 4)] < 0)
            codeDeDouille[size_t(code % 4)] = code;
    QList<int> codes;
    for (const int code : codeDeDouille)
        if (code >= 0)
            codes.append(code);
    if (codes.isEmpty())
        codes.append(0);
    const double periode = periodeDuCode(p.indicePeriode);
    QByteArray o;
    o.reserve(2 * nombre);
    for (int i = 0; i < nombre; ++i) {
        const int code = codes.at(i % codes.size());
        o += OctetsAppareil::paire10Bits(lecture(p.signaux[size_t(code)], (i / codes.size()) * periode));
    }
    return o;
}

QByteArray cardiaque(const PageSimulee &p, int nombre)
{
    const double periode = periodeDuCode(p.indicePeriode);
    QByteArray o;
    for (int i = 0; i < nombre; ++i)
        o += OctetsAppareil::mot16(comptage(p.cardiaque.valeur(i * periode), 0xFFFF));
    return o;
}

QByteArray chute(double pas, int nombre)
{
    // One record per stripe of the falling strip: its time in counts of 0.125 µs since the counter started.
    QByteArray o;
    for (int k = 0; k < nombre / 2; ++k) {
        const double t = 0.02 + std::sqrt(2 * (k + 1) * pas / 9.81);
        o += OctetsAppareil::mot32(uint32_t(std::lround(t / 0.125e-6)));
    }
    return o;
}

QByteArray respiration(const PageSimulee &p, int nombre)
{
    // Counts of 50 ms per breath and per beat.
    const double periode = periodeDuCode(p.indicePeriode);
    QByteArray o;
    for (int i = 0; i < nombre; ++i) {
        const double t = i * periode;
        const double souffle = p.respiration.valeur(t);
        const double coeur = p.cardiaque.valeur(t);
        o += OctetsAppareil::mot16(souffle > 0 ? comptage(1200 / souffle, 0xFFFF) : 0);
        o += char(coeur > 0 ? comptage(1200 / coeur, 0xFF) : 0);
    }
    return o;
}

QByteArray dosage(const PageSimulee &p, int nombre)
{
    int codeMesure = 0;
    for (const int code : p.entrees)
        if (code == 0 || code == 4) {
            codeMesure = code;
            break;
        }
    const double periode = periodeDuCode(p.indicePeriode);
    QByteArray o;
    for (int i = 0; i < nombre; ++i) {
        o += OctetsAppareil::paire10Bits(lecture(p.signaux[size_t(codeMesure)], i * periode));
        o += OctetsAppareil::paire10Bits(lecture(p.signaux[1], i * periode));
    }
    return o;
}

} // namespace

double periodeDuCode(int indice)
{
    static const double table[] = {0.00001, 0.00002, 0.00003, 0.00004, 0.0001, 0.0002, 0.0005,
                                   0.001,   0.002,   0.005,   0.01,    0.02,   0.05,   0.1,
                                   0.2,     0.5,     1,       2,       5,      10,     20,
                                   30,      60,      120,     300,     600};
    return table[std::clamp(indice, 0, 25)];
}

QList<std::array<int, champsParPage>> repertoire(const QList<PageSimulee> &pages)
{
    QList<std::array<int, champsParPage>> entrees;
    int debut = 0;
    for (const PageSimulee &p : pages) {
        std::array<int, champsParPage> e = {};
        e[0] = p.jour;
        e[1] = p.mois;
        e[2] = p.heure;
        e[3] = p.minute;
        for (int i = 0; i < 4; ++i)
            e[size_t(4 + i)] = i < p.entrees.size() ? p.entrees.at(i) : entreeInutilisee;
        e[9] = p.drapeaux;
        e[10] = p.indicePeriode;
        e[11] = p.exercice;
        e[12] = debut;
        e[13] = p.echantillons;
        for (size_t s = 0; s < 4; ++s) {
            e[14 + s] = p.familles[s];
            e[18 + s] = p.reconnaissances[s];
        }
        std::copy(p.plages.begin(), p.plages.end(), e.begin() + 22);
        entrees.append(e);
        debut += p.echantillons;
    }
    return entrees;
}

QByteArray texteRepertoire(const QList<PageSimulee> &pages)
{
    QByteArray texte;
    for (const auto &entree : repertoire(pages))
        for (const int champ : entree)
            texte += QByteArray::number(champ) + ',';
    return texte + '\r';
}

bool donneesPage(const QList<PageSimulee> &pages, double pasFourche, int debut, int nombre, QByteArray *octets)
{
    const auto entrees = repertoire(pages);
    for (int i = 0; i < pages.size(); ++i) {
        if (entrees.at(i)[12] != debut)
            continue;
        const PageSimulee &p = pages.at(i);
        switch (p.exercice) {
        case 1:
            *octets = cardiaque(p, nombre);
            break;
        case 2:
            *octets = chute(pasFourche, nombre);
            break;
        case 3:
            *octets = respiration(p, nombre);
            break;
        case 6:
            *octets = dosage(p, nombre);
            break;
        default:
            *octets = generique(p, nombre);
            break;
        }
        return true;
    }
    return false;
}

} // namespace MemoireSimulee
