/*
 * Runs the optical-fork mode as a chain of states. LanceFotrak sends the count command and may
 * start a one-second countdown. stopFotrak ends the count and waits for the interface's record
 * total, which DecodeCompte reads before asking for the records. DecodeEnregistrement then fills
 * channel 0 and the time channel one record at a time. FinLecture processes the filled vectors and
 * sets eaMajResul, after which TickFotrak shows the page and returns the mode to waiting.
 * lien.etatAvail selects the decoder (eaStopFotrak, then eaLitFotrak, then eaNone), and
 * dernierOctet times the silence that ends a stalled read-out.
 */
#include "link/ModeFourchette.h"

#include "link/MoteurAcquisition.h"
#include "link/ReglagesCapteurs.h"
#include "link/Textes.h"
#include "model/Duree.h"
#include "model/Voie.h"

#include <algorithm>

namespace {
// Channel 4 holds the time of each record, while channel 0 holds its position.
constexpr int voieTemps = 4;
// Below this many records no page is made: this applies to the total announced by the interface
// and to what arrived before a stall or a lost line.
constexpr int minimumEnregistrements = 7;

QString TexteDecompte(int secondes)
{
    // Adds the plural only above 1: 3 gives "Arrêt dans 3 secondes", 1 gives "Arrêt dans 1 seconde
    // " with a trailing space.
    return QStringLiteral("Arrêt dans ") + QString::number(secondes) + QStringLiteral(" seconde")
           + (secondes > 1 ? QStringLiteral("s") : QStringLiteral(" "));
}
} // namespace

TmodeFourchette::TmodeFourchette(TMoteurAcquisition &moteur, const TreglagesCapteurs &capteurs)
    : TpartieMoteur(moteur), capteurs(capteurs)
{
    // The engine reaches this mode only through these seams, and the destructor empties them so no
    // call lands on a destroyed object.
    m.crochets.LanceFotrak = [this] { LanceFotrak(); };
    m.crochets.StopFotrak = [this] { stopFotrak(); };
    m.crochets.TickFotrak = [this] { TickFotrak(); };
    m.crochets.LigneInterrompue = [this] { LigneInterrompue(); };
    // The line hands each byte to the decoder installed for its current etatAvail.
    lien.installeDecodeur(eaStopFotrak, [this](quint8 octet) { DecodeCompte(octet); });
    lien.installeDecodeur(eaLitFotrak, [this](quint8 octet) { DecodeEnregistrement(octet); });
    TimerFotrak.setInterval(1000);
    QObject::connect(&TimerFotrak, &QTimer::timeout, &m, [this] { TimerFotrakTimer(); });
}

TmodeFourchette::~TmodeFourchette()
{
    TimerFotrak.stop();
    m.crochets.LanceFotrak = nullptr;
    m.crochets.StopFotrak = nullptr;
    m.crochets.TickFotrak = nullptr;
    m.crochets.LigneInterrompue = nullptr;
    lien.installeDecodeur(eaStopFotrak, nullptr);
    lien.installeDecodeur(eaLitFotrak, nullptr);
}

void TmodeFourchette::LanceFotrak()
{
    lien.ecritZelmo("ZCODINC 2", false);
    // eaCodinc marks a count under way, and stopFotrak and LigneInterrompue test for it.
    m.etatAcq = eaCodinc;
    messageFin.clear();
    m.commandes.active(VueMoteur::cmdArret, true);
    vue.montreCommande(VueMoteur::cmdArretFotrak, true);
    m.commandes.active(VueMoteur::cmdAcquisition, false);
    m.commandes.active(VueMoteur::cmdMode, false);
    vue.setStatut(2, TexteEtat(eaCodinc));
    vue.setTextePanneau(VueMoteur::pnDecompteFotrak, QString());
    vue.montrePanneau(VueMoteur::pnDecompteFotrak, capteurs.FotrakArretAuto);
    if (capteurs.FotrakArretAuto) {
        // The setting is clamped to 1..60, then 2 is added. For example, 10 gives 12, the panel
        // shows 11 down to 1, and the twelfth tick stops the count.
        compteurFotrak = std::clamp(capteurs.FotrakNombre, 1, 60) + 2;
        TimerFotrak.start();
    }
    // If the acquisition timer is running, one tick is run at once instead of a second later.
    if (m.Timer.isActive() && m.crochets.TimerTimer)
        m.crochets.TimerTimer();
}

void TmodeFourchette::TimerFotrakTimer()
{
    // The counter is decremented before it is tested, so the value shown is the number of seconds
    // left after this tick.
    --compteurFotrak;
    if (compteurFotrak <= 0)
        m.commandes.StopBtnClick();
    else
        vue.setTextePanneau(VueMoteur::pnDecompteFotrak, TexteDecompte(compteurFotrak));
}

void TmodeFourchette::ArreteDecompte()
{
    vue.montreCommande(VueMoteur::cmdArretFotrak, false);
    TimerFotrak.stop();
    vue.montrePanneau(VueMoteur::pnDecompteFotrak, false);
}

void TmodeFourchette::stopFotrak()
{
    if (m.etatAcq != eaCodinc)
        return; // nothing is counting: the records of the last count are not asked again
    ArreteDecompte();
    lien.ecritZelmo("ZSCODINC", false);
    m.InstantDebut = QDateTime::currentDateTimeUtc();
    // Starting the timer here measures the silence from the stop request, so an interface that
    // never replies is caught by TickFotrak.
    dernierOctet.start();
    lien.etatAvail = eaStopFotrak;
    lien.premierOctet = true;
    m.etatAcq = eaStop;
    vue.setStatut(2, QString());
    m.commandes.active(VueMoteur::cmdArret, false);
    if (lien.ZelmoPresent)
        m.Timer.start();
    vue.setCurseur(VueMoteur::crNormal);
}

void TmodeFourchette::DecodeCompte(quint8 octet)
{
    dernierOctet.start();
    // The record total is sent as two bytes: the first is kept in PremierCarac and the second
    // completes the word.
    if (lien.premierOctet) {
        lien.PremierCarac = octet;
        lien.premierOctet = false;
        return;
    }
    lien.premierOctet = true;
    const int n = Mot16Bits(lien.PremierCarac, octet);
    nbreEnregistrements = n;
    recus = 0;
    DataOK = n >= minimumEnregistrements;
    // Resetting the count makes DecodeEnregistrement store from the first slot.
    graphe.NbreCourant() = 0;
    if (!DataOK) {
        LectureVide(QStringLiteral("Trop peu de traits comptés : relancer l'acquisition"));
        return;
    }
    // The page holds 60001 points: records beyond are read and dropped.
    graphe.NbreInter() = std::min(n, TailleVecteur - 1);
    lien.etatAvail = eaLitFotrak;
    // Record assembly starts aligned on a record boundary.
    index = 0;
    vue.setProgressionMax(n);
    vue.setProgression(0);
    // IndexVitesse is clamped to 0..3 so the DureeEchantillon lookup stays inside the table.
    m.programmation.DureeResulMax = n * 5 * DureeEchantillon[std::clamp(reglages.IndexVitesse, 0, 3)] + 4;
    lien.ecritZelmo("ZLCODINC", false);
    vue.setCurseur(VueMoteur::crSablier);
    m.InstantDebut = QDateTime::currentDateTimeUtc();
}

void TmodeFourchette::DecodeEnregistrement(quint8 octet)
{
    dernierOctet.start();
    // Bytes accumulate until a whole record is in; this relies on TailleEnregistrementFotrak not
    // exceeding the 8 bytes of DataFotrak.
    DataFotrak[index++] = octet;
    if (index < TailleEnregistrementFotrak)
        return;
    index = 0;
    const EnregistrementFotrak e = LitEnregistrementFotrak(DataFotrak);
    int &n = graphe.NbreCourant();
    // Records past the page's capacity are still counted in recus, so the read-out still ends at
    // the announced total.
    if (n < TailleVecteur - 1) {
        graphe.voie(voieTemps).vecteurCourant[size_t(n)] = e.temps * DureeTickFotrak;
        // The offset from the rest position is signed, so positions below rest give negative
        // values.
        graphe.voie(0).vecteurCourant[size_t(n)] = (int(e.position) - PositionReposFotrak) * capteurs.FotrakPas;
        ++n;
    }
    if (++recus >= nbreEnregistrements)
        FinLecture(n);
}

void TmodeFourchette::FinLecture(int nombre)
{
    // Bytes that arrive after this point are no longer decoded into the page.
    lien.etatAvail = eaNone;
    Tvoie &temps = graphe.voie(voieTemps);
    Tvoie &x = graphe.voie(0);
    const ResultatFotrak r = TraiteFotrak(temps.vecteurCourant.data(), x.vecteurCourant.data(), nombre);
    graphe.NbreCourant() = r.nombre;
    // TraiteFotrak may return a different count, and NbreInter is kept at least 1.
    graphe.NbreInter() = std::max(r.nombre, 1);
    reglages.DureeAcq = r.duree;
    temps.setMinMax(0, r.duree);
    x.setMinMax(r.mini, r.maxi);
    x.CalculMinMax(reglages.MilliPermis);
    // Showing the page is left to TickFotrak, which acts on eaMajResul.
    m.etatAcq = eaMajResul;
    vue.setCurseur(VueMoteur::crNormal);
}

void TmodeFourchette::LectureVide(const QString &message)
{
    lien.etatAvail = eaNone;
    graphe.NbreInter() = 10;
    graphe.NbreCourant() = 0;
    m.etatAcq = eaAttenteSynchro;
    vue.setCurseur(VueMoteur::crNormal);
    FinCommandes(message);
}

void TmodeFourchette::FinCommandes(const QString &message)
{
    m.commandes.MajCommandes();
    if (!message.isEmpty())
        vue.setStatut(2, message);
}

void TmodeFourchette::TickFotrak()
{
    // This catches a stall. For example, if 50 of 120 records arrived before a silence of more
    // than 2 s, a page of 50 is made with the message "50 traits sur 120". If the silence comes
    // while the total is still awaited, the read is treated as empty.
    if (m.etatAcq == eaStop && dernierOctet.isValid() && dernierOctet.elapsed() > SilenceMaxMs) {
        // A read-out that stalled: what came makes the page, the mode waits for a new start.
        const int arrives = graphe.NbreCourant();
        if (lien.etatAvail == eaLitFotrak && arrives >= minimumEnregistrements) {
            messageFin = QStringLiteral("Lecture de la fourchette optique incomplète : %1 traits sur %2")
                             .arg(recus)
                             .arg(nbreEnregistrements);
            FinLecture(arrives);
        } else {
            LectureVide(QStringLiteral("La fourchette optique n'a pas répondu : relancer l'acquisition"));
            return;
        }
    }
    // The progress bar follows the records during the read-out.
    if (m.etatAcq == eaStop && lien.etatAvail == eaLitFotrak)
        vue.setProgression(recus);
    // After FinLecture above, etatAcq is eaMajResul, so the same call goes on to show the page.
    if (m.etatAcq != eaMajResul)
        return;
    graphe.CourantVersAff();
    vue.redessine();
    vue.setProgression(graphe.NbreInter() - 1);
    vue.setStatut(2, TexteEtat(eaTerminee));
    // A memory page stays finished and enables the page selector; otherwise the mode waits for a
    // new start.
    if (m.MemoEnCours) {
        m.etatAcq = eaTerminee;
        m.commandes.active(VueMoteur::cmdSelecteurPage, true);
    } else {
        m.etatAcq = eaAttenteSynchro;
    }
    // The end message is shown once and then cleared.
    FinCommandes(messageFin);
    messageFin.clear();
}

void TmodeFourchette::LigneInterrompue()
{
    // A count cut short has no records to read, so the countdown stops and the mode waits.
    if (m.etatAcq == eaCodinc) {
        ArreteDecompte();
        m.etatAcq = eaAttenteSynchro;
    } else if (m.etatAcq == eaStop) {
        const int arrives = graphe.NbreCourant();
        if (lien.etatAvail == eaLitFotrak && arrives >= minimumEnregistrements) {
            FinLecture(arrives);
            // TickFotrak is called at once so the page appears without waiting for a tick that may
            // not come on a lost line.
            TickFotrak();
        } else {
            m.etatAcq = eaAttenteSynchro;
        }
        vue.setCurseur(VueMoteur::crNormal);
    }
}
