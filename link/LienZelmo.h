#pragma once
// The serial link to the interface: the one write primitive, the synchronous readers, the
// reply-mode and speed switches, and the dispatch of unasked bytes to the decoder of the
// current reception state.

#include "link/PortSerie.h"
#include "link/Protocole.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <functional>

class TlienZelmo {
public:
    explicit TlienZelmo(PortSerie &port);
    ~TlienZelmo();
    TlienZelmo(const TlienZelmo &) = delete;
    TlienZelmo &operator=(const TlienZelmo &) = delete;

    PortSerie &VoieSerie;

    bool ZelmoPresent = false;   // when false nothing is ever written
    bool BinaireActif = false;   // the interface was last told "ZBIN"
    QByteArray oldOrdre;         // last command written, for the "+" repeat
    QByteArray chaineAvail;      // text being assembled by a text decoder
    TetatAvail etatAvail = eaNone;
    quint8 PremierCarac = 0;     // first byte of a pair
    bool premierOctet = false;   // the next byte is the first of a pair

    void ecritZelmo(QByteArrayView ordre, bool avecFlush);
    void VideEntree();
    // A stream stopped on this side that the interface goes on sending: input discarded until
    // 20 ms pass without a byte, or `nbreTicks` ticks.
    void LaisseFinirFlux(qint64 nbreTicks);
    bool WaitCRLF(const QByteArray &commande, QByteArray &chaineWait, int timeOut);
    // A byte that does not come counts as 0; `complet`, when given, says whether both came.
    quint16 GetWord(const QByteArray &commande, bool *complet = nullptr);
    void SetBinaire();
    void ForceAscii();
    // Tells the interface the speed of TableBauds[indexVitesse], then follows it; nothing
    // when equal. An index out of the table is held within it.
    void ChangeVitesse(int indexVitesse);
    // Before the port is given up: text replies at 9600.
    void RetourA9600();

    // Emptying the input and draining a stream let the window's events run: a message the
    // engine posted waits until they are over, or it would start an exchange inside them.
    bool enEchange() const { return echangesEnCours > 0; }

    // Data-available handler: each byte ready at the event goes to the decoder of etatAvail.
    // They are read from the port in blocks, but a decoder that empties the input (a command
    // written) drops the rest as before, and a reader it calls gets them first.
    void TriggerAvail();
    using Decodeur = std::function<void(quint8)>;
    // A stream's decoder may also take the ready bytes as a block: it decodes the front of it
    // as long as a byte only fills the page (no command, no other state, nothing read) and
    // returns how many it took; the next byte goes to the byte decoder, so whatever it does
    // happens as it would one byte at a time.
    using DecodeurBloc = std::function<qsizetype(const quint8 *octets, qsizetype nombre)>;
    // Later exchanges plug their decoders in here; a state without one discards its bytes.
    void installeDecodeur(TetatAvail etat, Decodeur decodeur, DecodeurBloc bloc = nullptr);

    // The acquisition start hands the line back to the decoders, whatever a reader left.
    void attache() { triggerAttache = true; }

    // Synchronous readers detach the data-available handler while they wait.
    class Detache {
    public:
        explicit Detache(TlienZelmo &lien) : lien(lien), avant(lien.triggerAttache) { lien.triggerAttache = false; }
        ~Detache() { lien.triggerAttache = avant; }
        Detache(const Detache &) = delete;
        Detache &operator=(const Detache &) = delete;

    private:
        TlienZelmo &lien;
        bool avant;
    };
    // Reads up to n bytes (handler detached by the caller); returns how many arrived in time.
    int LitOctets(quint8 *dest, int n, int timeOutTicks);

    // Waits that block the thread, and the processing of pending window messages; tests
    // that play the line in memory may shorten the waits.
    std::function<void(int ms)> attend;
    std::function<void()> traiteMessages;
    // The line went away: the engine decides what the user sees.
    std::function<void()> surLienPerdu;

private:
    // Bytes read from the port ahead of their decoder: still the front of the input.
    qint64 octetsEnAvance();
    // The input as the decoders see it: the bytes read ahead, then the port's.
    qint64 octetsPrets();
    bool litOctet(quint8 &octet);
    void regardeUneDerniereFois();

    bool triggerAttache = true;
    int echangesEnCours = 0;
    std::array<Decodeur, NbreEtatsAvail> decodeurs;
    std::array<DecodeurBloc, NbreEtatsAvail> decodeursBloc;
    std::array<quint8, 1024> avance{};
    int debutAvance = 0;
    int finAvance = 0;
    quint64 vidagesAvance = 0; // the port's emptyings when they were read
};
