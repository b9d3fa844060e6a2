#include "link/LienZelmo.h"

#include "link/Ticks.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

namespace {
class Echange {
public:
    explicit Echange(int &enCours) : enCours(enCours) { ++enCours; }
    ~Echange() { --enCours; }
    Echange(const Echange &) = delete;
    Echange &operator=(const Echange &) = delete;

private:
    int &enCours;
};
} // namespace

TlienZelmo::TlienZelmo(PortSerie &port)
    : VoieSerie(port),
      attend([](int ms) { QThread::msleep(ulong(std::max(ms, 0))); }),
      traiteMessages([] { QCoreApplication::processEvents(); })
{
    VoieSerie.donneesDisponibles = [this] { TriggerAvail(); };
    VoieSerie.lienPerdu = [this] {
        if (surLienPerdu)
            surLienPerdu();
    };
}

TlienZelmo::~TlienZelmo()
{
    VoieSerie.donneesDisponibles = nullptr;
    VoieSerie.lienPerdu = nullptr;
}

void TlienZelmo::ecritZelmo(QByteArrayView ordre, bool avecFlush)
{
    chaineAvail.resize(0);
    if (!ZelmoPresent)
        return;
    if (avecFlush)
        VideEntree();
    else
        VoieSerie.videEntree();
    // The interface repeats its previous command on a lone "+".
    if (ordre == QByteArrayView(oldOrdre)) {
        VoieSerie.ecrit(QByteArrayLiteral("+"));
    } else {
        // Written from the copy kept for the repeat, its carriage return added for the write
        // only: the buffer keeps its room from one command to the next, no allocation each.
        oldOrdre.resize(0);
        oldOrdre.append(ordre).append('\r');
        VoieSerie.ecrit(oldOrdre);
        oldOrdre.chop(1);
    }
    // Pacing: the interface needs about a millisecond per character to take a command.
    attend(int(ordre.size()));
}

void TlienZelmo::VideEntree()
{
    const Echange echange(echangesEnCours);
    const TetatAvail avant = etatAvail;
    etatAvail = eaNone;
    const DelaiTicks delai(9);
    do {
        VoieSerie.videEntree();
        attend(10);
        VoieSerie.traiteCommunications(0);
        traiteMessages();
    } while (octetsPrets() > 0 && !delai.expire());
    etatAvail = avant;
}

void TlienZelmo::LaisseFinirFlux(qint64 nbreTicks)
{
    const Echange echange(echangesEnCours);
    const DelaiTicks delai(nbreTicks);
    attend(20);
    while (octetsPrets() > 0 && !delai.expire()) {
        VoieSerie.videEntree();
        traiteMessages();
        attend(20);
        VoieSerie.traiteCommunications(0);
    }
}

int TlienZelmo::LitOctets(quint8 *dest, int n, int timeOutTicks)
{
    const DelaiTicks delai(timeOutTicks);
    int recus = 0;
    while (recus < n && !delai.expire()) {
        if (litOctet(dest[recus]))
            ++recus;
        else if (VoieSerie.estOuvert() && !VoieSerie.perdu())
            VoieSerie.traiteCommunications(10);
        else
            attend(5);
    }
    if (recus < n)
        regardeUneDerniereFois();
    while (recus < n && litOctet(dest[recus]))
        ++recus;
    return recus;
}

void TlienZelmo::regardeUneDerniereFois()
{
    // A reply that came while this process was not running (a busy machine, a slow window)
    // came in time: what is already on the line still counts when the time-out has passed.
    if (VoieSerie.estOuvert() && !VoieSerie.perdu())
        VoieSerie.traiteCommunications(0);
}

bool TlienZelmo::WaitCRLF(const QByteArray &commande, QByteArray &chaineWait, int timeOut)
{
    const Detache detache(*this);
    chaineWait.clear();
    ecritZelmo(commande, true);
    const DelaiTicks delai(timeOut);
    int finsDeLigne = 0;
    // The reply ends at its second line-end byte, whatever their order.
    const auto prend = [&](quint8 octet) {
        if (octet == 13 || octet == 10)
            ++finsDeLigne;
        else if (octet >= 32)
            chaineWait.append(char(octet));
    };
    while (finsDeLigne < 2 && !delai.expire()) {
        quint8 octet = 0;
        if (LitOctets(&octet, 1, 0) == 1)
            prend(octet);
    }
    if (finsDeLigne < 2)
        regardeUneDerniereFois();
    // Only what is there now: a line that keeps coming must not hold the reader.
    for (qint64 reste = octetsPrets(); finsDeLigne < 2 && reste > 0; --reste) {
        quint8 octet = 0;
        if (!litOctet(octet))
            break;
        prend(octet);
    }
    return finsDeLigne == 2;
}

quint16 TlienZelmo::GetWord(const QByteArray &commande, bool *complet)
{
    const Detache detache(*this);
    ecritZelmo(commande, true);
    quint8 octets[2] = {0, 0}; // a byte that does not come counts as 0
    const int recus = LitOctets(octets, 2, 5);
    if (complet)
        *complet = recus == 2;
    traiteMessages();
    return Mot10Bits(octets[0], octets[1]);
}

void TlienZelmo::SetBinaire()
{
    if (BinaireActif)
        return;
    BinaireActif = true;
    ecritZelmo("ZBIN", true);
    attend(10);
}

void TlienZelmo::ForceAscii()
{
    BinaireActif = false;
    ecritZelmo("ZASC", true);
    attend(10);
}

void TlienZelmo::ChangeVitesse(int indexVitesse)
{
    const int index = std::clamp(indexVitesse, 0, 3);
    if (TableBauds[index] == VoieSerie.vitesse())
        return;
    // The interface is told first, at the old speed; the port follows.
    ecritZelmo("ZBAUDS " + QByteArray::number(index), true);
    attend(250);
    VoieSerie.setVitesse(TableBauds[index]);
}

void TlienZelmo::RetourA9600()
{
    ForceAscii();
    ecritZelmo("ZBAUDS 0", true);
}

qint64 TlienZelmo::octetsEnAvance()
{
    if (VoieSerie.vidages() != vidagesAvance)
        debutAvance = finAvance = 0; // emptied with the rest of the input
    return finAvance - debutAvance;
}

qint64 TlienZelmo::octetsPrets()
{
    return octetsEnAvance() + VoieSerie.octetsPrets();
}

bool TlienZelmo::litOctet(quint8 &octet)
{
    if (octetsEnAvance() > 0) {
        octet = avance[size_t(debutAvance++)];
        return true;
    }
    return VoieSerie.octetsPrets() > 0 && VoieSerie.litOctet(octet);
}

void TlienZelmo::TriggerAvail()
{
    if (!triggerAttache)
        return;
    // The bytes ready now: those that come while they are decoded have an event of their own.
    qint64 restants = octetsPrets();
    while (restants > 0) {
        if (octetsEnAvance() == 0) {
            vidagesAvance = VoieSerie.vidages();
            debutAvance = 0;
            finAvance = int(VoieSerie.litOctets(avance.data(), std::min<qint64>(restants, qint64(avance.size()))));
            if (finAvance <= 0) {
                finAvance = 0;
                return;
            }
        }
        // A block at a time; a decoder that empties the input (or a nested event that takes
        // the block) ends it.
        while (debutAvance < finAvance) {
            // The state may change between two bytes: each goes to the decoder in force.
            const int etat = etatAvail;
            const Decodeur *decodeur = nullptr;
            const DecodeurBloc *bloc = nullptr;
            if (etat >= 0 && etat < NbreEtatsAvail) {
                decodeur = decodeurs[size_t(etat)] ? &decodeurs[size_t(etat)] : nullptr;
                bloc = decodeursBloc[size_t(etat)] ? &decodeursBloc[size_t(etat)] : nullptr;
            }
            if (!decodeur && !bloc) {
                // Nothing runs that could change the state: the rest of the block goes at once.
                restants -= finAvance - debutAvance;
                debutAvance = finAvance;
                break;
            }
            if (bloc) {
                const qsizetype pris = (*bloc)(avance.data() + debutAvance, finAvance - debutAvance);
                debutAvance += int(pris);
                restants -= pris;
                if (debutAvance == finAvance)
                    break;
            }
            const quint8 octet = avance[size_t(debutAvance++)];
            --restants;
            if (decodeur)
                (*decodeur)(octet);
            if (VoieSerie.vidages() != vidagesAvance)
                break;
        }
    }
}

void TlienZelmo::installeDecodeur(TetatAvail etat, Decodeur decodeur, DecodeurBloc bloc)
{
    if (etat >= NbreEtatsAvail)
        return;
    decodeurs[etat] = std::move(decodeur);
    decodeursBloc[etat] = std::move(bloc);
}
