// The memory directory, the read-back of a page and its exercise decoders, the return to
// direct acquisition and the erasure.
#include "link/MemoireInterface.h"

#include "graph/DonneesGraphe.h"
#include "link/MoteurAcquisition.h"
#include "link/Ticks.h"
#include "link/VueMemoire.h"
#include "model/Duree.h"
#include "model/Reveil.h"
#include "model/Voie.h"

#include <algorithm>

namespace {
constexpr int PointsMax = TailleVecteur - 1; // a page keeps at most 60000 points

// Both Micro models are kept out of reading and erasing the memory: Lire is refused or hidden for
// them, and Effacer is hidden.
bool EstMicro(TzelmoVarnel modele)
{
    return modele == zvMicro || modele == zvMicroUSB;
}
} // namespace

TmemoireInterface::TmemoireInterface(TMoteurAcquisition &moteur, TdonneesGraphe &donnees, TReveil &reveil,
                                     VueMemoire &vueMemoire)
    : TpartieMoteur(moteur), donnees(donnees), reveil(reveil), vueMemoire(vueMemoire)
{
    // The engine calls back through these hooks. The destructor clears them and the decoders
    // again, so nothing reaches this object once it is gone.
    m.crochets.LanceLectureMemoire = [this] { LanceLectureMemoire(); };
    m.crochets.FinReveil = [this] { FinReveil(); };
    m.crochets.PageInterrompue = [this] { PageInterrompue(); };
    m.crochets.PageExportee = [this] { MarquePageSauvee(); };
    // The directory's bytes in blocks: one look at the clock per block, not per byte.
    lien.installeDecodeur(
        eaMemo, [this](quint8 o) { DecodeMemo(o); },
        [this](const quint8 *octets, qsizetype nombre) { return DecodeMemoBloc(octets, nombre); });
    lien.installeDecodeur(eaRythme, [this](quint8 o) { DecodeRythme(o); });
    lien.installeDecodeur(eaChute, [this](quint8 o) { DecodeChute(o); });
    lien.installeDecodeur(eaRespiration, [this](quint8 o) { DecodeRespiration(o); });
    lien.installeDecodeur(eaReveil, [this](quint8 o) { DecodeReveil(o); });
    m_attenteRepertoire.setSingleShot(true);
    QObject::connect(&m_attenteRepertoire, &QTimer::timeout, &m, [this] {
        // A directory that already ended has left eaMemo, so a late expiry does nothing.
        if (lien.etatAvail != eaMemo)
            return;
        // The watch is not restarted for each byte. With a 3000 ms delay and the last byte 1200 ms
        // ago, it waits 1800 ms more; only a full silent delay cuts the directory.
        const qint64 reste = delaiRepertoireMs - m_dernierOctetRepertoire.elapsed();
        if (reste > 0)
            m_attenteRepertoire.start(int(reste));
        else
            RepertoireInterrompu();
    });
}

TmemoireInterface::~TmemoireInterface()
{
    m.crochets.LanceLectureMemoire = nullptr;
    m.crochets.FinReveil = nullptr;
    m.crochets.PageInterrompue = nullptr;
    m.crochets.PageExportee = nullptr;
    for (TetatAvail etat : {eaMemo, eaRythme, eaChute, eaRespiration, eaReveil})
        lien.installeDecodeur(etat, nullptr);
}

const EntreeMemo &TmemoireInterface::entree() const
{
    // The clamp keeps a PageCourante of 0, or one above 32, inside the array, reading page 1 or
    // page 32 instead.
    return repertoire.ReponseMemo[size_t(std::clamp(PageCourante, 1, NbrePagesMax))];
}

// ---- Directory

void TmemoireInterface::LanceLectureMemoire()
{
    // The directory is decimal text, so the line stays in ASCII until FinRepertoire puts it back
    // to binary.
    lien.ForceAscii();
    lien.etatAvail = eaMemo;
    lien.premierOctet = true;
    repertoire.commence();
    zmemoAuto = true;
    PageCourante = 1;
    PageSauvee.fill(false);
    lien.ecritZelmo("ZMEMO", false);
    AttenteRepertoireDepuisMaintenant();
}

void TmemoireInterface::LireBtnClick()
{
    if (!lien.ZelmoPresent || EstMicro(m.session.zelmoVarnel))
        return;
    if (m.crochets.SuspendAcquisition)
        m.crochets.SuspendAcquisition();
    LanceLectureMemoire();
    // Set after the call, which sets it back to true as for the detection read. In the reverse
    // order, a user's read of an empty memory would reinitialise the interface instead of
    // reporting it.
    zmemoAuto = false;
}

void TmemoireInterface::AttenteRepertoireDepuisMaintenant()
{
    m_dernierOctetRepertoire.start();
    // Started only when idle; an armed timer recomputes what is left from the restarted clock when
    // it fires.
    if (!m_attenteRepertoire.isActive())
        m_attenteRepertoire.start(delaiRepertoireMs);
}

void TmemoireInterface::DecodeMemo(quint8 octet)
{
    AttenteRepertoireDepuisMaintenant();
    if (repertoire.ajoute(octet))
        FinRepertoire();
}

qsizetype TmemoireInterface::DecodeMemoBloc(const quint8 *octets, qsizetype nombre)
{
    const qsizetype pris = repertoire.ajouteBloc(octets, nombre);
    // A block that starts with the carriage return takes nothing; that byte then goes through
    // DecodeMemo, which ends the directory.
    if (pris > 0)
        AttenteRepertoireDepuisMaintenant();
    return pris;
}

void TmemoireInterface::RepertoireInterrompu()
{
    // The complete pages that came are shown; an empty reply is an empty memory.
    const bool coupe = repertoire.octetsRecus() > 0;
    FinRepertoire();
    if (coupe)
        vue.afficheErreur(QStringLiteral("Répertoire de la mémoire de Varnel incomplet : %1 page(s) lue(s)")
                              .arg(repertoire.NbrePages));
}

void TmemoireInterface::FinRepertoire()
{
    // Stopped first, so a pending expiry cannot cut a directory that has ended.
    m_attenteRepertoire.stop();
    lien.etatAvail = eaNone;
    const bool pages = repertoire.NbrePages > 0;
    // Live settings are saved only on entering memory mode. A second read while pages are shown
    // therefore does not save a memory page's settings as live ones.
    if (pages && !m.MemoEnCours)
        SauveReglagesDirects();
    m.MemoEnCours = pages;
    m.DataRam = pages;
    m.session.memoVerifie = true;
    lien.SetBinaire();
    if (!pages) {
        SansDonnees();
        return;
    }
    MontrePages();
    // pagesRecues keeps counting past 32, so a memory of 40 pages shows 32 and names 40.
    if (repertoire.pagesRecues > NbrePagesMax)
        vue.afficheErreur(QStringLiteral("La mémoire de Varnel contient %1 pages : seules les %2 premières sont lues")
                              .arg(repertoire.pagesRecues)
                              .arg(NbrePagesMax));
}

void TmemoireInterface::MontrePages()
{
    reglages.ModeAcquisition = maTemps;
    reglages.ModeSynchro = msUtilisateur;
    donnees.voieAbscisse = voieTemps;
    vue.montrePanneau(VueMoteur::pnClavier, false);
    vue.montrePanneau(VueMoteur::pnMemoire, true);
    m.commandes.MajCommandes();
    vueMemoire.montrePages(repertoire.NbrePages, 1);
    // Page 1 is read from the event loop, after the directory's last byte has been handled.
    PosteLitPage(1);
    vue.montreCommande(VueMoteur::cmdEffacer, lien.ZelmoPresent && !EstMicro(m.session.zelmoVarnel));
    vue.montreCommande(VueMoteur::cmdLire, false);
}

void TmemoireInterface::SansDonnees()
{
    m.etatAcq = eaAttenteSynchro;
    vue.montrePanneau(VueMoteur::pnMemoire, false);
    vue.montreCommande(VueMoteur::cmdEffacer, false);
    vue.montreCommande(VueMoteur::cmdLire, !EstMicro(m.session.zelmoVarnel));
    if (zmemoAuto) {
        // A memory found empty by the detection's read reinitialises the interface without a
        // message.
        m.session.ReinitialiseInterface();
    } else {
        // Asked for by the user: say so, and carry on with the live readings as they were.
        vue.afficheErreur(QStringLiteral("Pas de données présentes dans Varnel"));
        m.commandes.ReprendAcquisition();
    }
    if (lien.ZelmoPresent)
        m.Timer.start(); // the recognitions start from the timer
}

void TmemoireInterface::PosteLitPage(int page)
{
    QMetaObject::invokeMethod(&m, [this, page] { LitPage(page); }, Qt::QueuedConnection);
}

void TmemoireInterface::PageSEChange(int page)
{
    // The timer stops and the selector stays disabled until the read ends. FinPage, an empty page
    // or PageInterrompue enables it again.
    m.Timer.stop();
    m.commandes.active(VueMoteur::cmdSelecteurPage, false);
    PosteLitPage(page);
}

// ---- Reading a page back

void TmemoireInterface::LitPageMemoire()
{
    using namespace PositionMemo;
    const EntreeMemo &e = entree();
    // A negative count reads as 0, which ends the page below without asking for samples.
    const int nombre = std::max(e[Nombre], 0);
    m.decodeurs.compteurMemo = 0;
    m.decodeurs.OublieBlocSeuil(); // "Lire" may stop a triggered threshold acquisition
    graphe.NbreCourant() = 0;
    vue.setProgression(0);
    m.etatAcq = eaAttenteResul;
    lien.premierOctet = true;
    // This bound is how long ArretePage lets the rest of the page arrive; the speed index is
    // clamped to the table's four entries.
    m.programmation.DureeResulMax = nombre * 3 * DureeEchantillon[std::clamp(reglages.IndexVitesse, 0, 3)] + 4;
    lien.etatAvail = eaResul;
    m.decodeurs.VoieCourante = m.programmation.VoieDebut;
    m_index = 0;
    int &nbreInter = graphe.NbreInter();
    switch (NumeroTP) {
    case exCardiaque:
    case exRespiration:
    case exDosage: {
        // One point per record; a page longer than the series keeps one record in `pas`.
        const int pas = nombre / PointsMax + 1;
        m.decodeurs.pasMemo = pas;
        // With at most 60000 points a page: 130000 records give pas 3 and 43333 points, 60000
        // records give pas 2 and 30000 points, and 59999 give pas 1.
        nbreInter = nombre / pas;
        lien.etatAvail = NumeroTP == exCardiaque ? eaRythme : NumeroTP == exRespiration ? eaRespiration : eaDosage;
        if (NumeroTP != exDosage) // the time base follows the records kept
            CourbeTemps(m_periodeBase * pas, m_reveilPage ? QStringLiteral("min") : QStringLiteral("s"));
        if (pas > 1)
            vueMemoire.setRemarquePage(
                QStringLiteral("%1 enregistrements : un point gardé sur %2").arg(nombre).arg(pas));
        break;
    }
    case exChute:
        nbreInter = std::min(nombre / 2, PointsMax);
        m.decodeurs.pasMemo = 1;
        lien.etatAvail = eaChute;
        break;
    default:
        // The generic page keeps the pasMemo already in place; only the remark is added here.
        if (m.decodeurs.pasMemo > 1)
            vueMemoire.setRemarquePage(
                QStringLiteral("%1 échantillons : un point gardé sur %2").arg(nombre).arg(m.decodeurs.pasMemo));
        break;
    }
    if (NumeroTP == exRespiration) {
        // Integer division comes before the conversion, so a field of 7 places the marker at 3.
        donnees.ListeRepere.push_back({double(e[DebutEffort] / 2), QStringLiteral("Début d'effort")});
        donnees.ListeRepere.push_back({double(e[FinEffort] / 2), QStringLiteral("Fin d'effort")});
    }
    if (NumeroTP == exCardiaque || NumeroTP == exChute || NumeroTP == exDosage)
        vue.setProgressionMax(nbreInter - 1);
    if (nbreInter <= 0) {
        // Nothing to read: the page is complete as it is.
        lien.etatAvail = eaNone;
        m.etatAcq = eaMajResul;
        m.commandes.active(VueMoteur::cmdSelecteurPage, true);
        if (lien.ZelmoPresent)
            m.Timer.start();
        return;
    }
    // The start field is sent as the directory holds it, and the count as clamped above.
    lien.ecritZelmo("ZRESUL " + QByteArray::number(e[Debut]) + ' ' + QByteArray::number(nombre), false);
    m.InstantDebut = QDateTime::currentDateTimeUtc();
    if (lien.ZelmoPresent)
        m.Timer.start();
}

bool TmemoireInterface::GardeEnregistrement()
{
    // With pas 3, the first two records return false and the third returns true and resets the
    // count. With pas 1, every record is kept.
    if (++m.decodeurs.compteurMemo < m.decodeurs.pasMemo)
        return false;
    m.decodeurs.compteurMemo = 0;
    return true;
}

void TmemoireInterface::FinPage()
{
    m.etatAcq = eaMajResul;
    lien.etatAvail = eaNone; // what follows the last record is dropped
    m.commandes.active(VueMoteur::cmdSelecteurPage, true);
}

bool TmemoireInterface::RecoitOctet(quint8 octet, int taille)
{
    // m_enregistrement holds four bytes, the size of the largest record, the falling-body one.
    m_enregistrement[size_t(m_index)] = octet;
    if (++m_index < taille)
        return false;
    m_index = 0;
    return true;
}

// With pas 3, records 1 to 3 all write slot n and only the third advances n, so each point holds
// the last record of its run. The page ends as soon as n reaches NbreInter or the vector's limit.
template <class Stocke>
void TmemoireInterface::StockePoint(const Stocke &stocke)
{
    int &n = graphe.NbreCourant();
    if (n < 0 || n >= PointsMax) {
        FinPage();
        return;
    }
    // Overwritten until the kept record of each run of `pas`.
    stocke(size_t(n));
    if (GardeEnregistrement())
        ++n;
    if (n >= graphe.NbreInter())
        FinPage();
}

void TmemoireInterface::DecodeRythme(quint8 octet)
{
    if (RecoitOctet(octet, 2))
        StockePoint([this](size_t i) {
            graphe.voie(0).vecteurCourant[i] = RythmeCardiaque(m_enregistrement[0], m_enregistrement[1]);
        });
}

void TmemoireInterface::DecodeRespiration(quint8 octet)
{
    if (!RecoitOctet(octet, 3))
        return;
    const TfrequencesRespiration f = FrequencesRespiration(m_enregistrement[0], m_enregistrement[1], m_enregistrement[2]);
    StockePoint([this, f](size_t i) {
        graphe.voie(0).vecteurCourant[i] = f.respiration;
        graphe.voie(1).vecteurCourant[i] = f.cardiaque;
    });
}

void TmemoireInterface::DecodeChute(quint8 octet)
{
    if (!RecoitOctet(octet, 4))
        return;
    // Falling-body points are never decimated: each 4-byte record is one stripe of the fork.
    int &n = graphe.NbreCourant();
    if (n < 0 || n >= PointsMax) {
        FinChute();
        return;
    }
    // Raw times are stored as they come and are shifted to the first stripe only when the page
    // ends.
    graphe.voie(voieTemps).vecteurCourant[size_t(n)] = TempsChute(m_enregistrement);
    // The abscissa is the distance fallen: with a pitch of 0.0018 m, the stripe at n = 10 is at
    // 0.018 m.
    graphe.voie(0).vecteurCourant[size_t(n)] = n * pasFourche();
    ++n;
    if (n >= graphe.NbreInter())
        FinChute();
}

void TmemoireInterface::FinChute()
{
    OrigineChute();
    FinPage();
}

void TmemoireInterface::OrigineChute()
{
    // Times from the first stripe; the range follows them.
    Tvoie &temps = graphe.voie(voieTemps);
    // Raw times of 2.50, 2.60 and 2.68 s become 0, 0.10 and 0.18 s, and the acquisition length
    // becomes 0.18 s.
    const int n = std::clamp(graphe.NbreCourant(), 0, PointsMax);
    const double origine = n > 0 ? temps.vecteurCourant[0] : 0;
    for (int i = 0; i < n; ++i)
        temps.vecteurCourant[size_t(i)] -= origine;
    reglages.DureeAcq = n > 0 ? temps.vecteurCourant[size_t(n - 1)] : 0;
    temps.setMinMax(0, reglages.DureeAcq);
}

void TmemoireInterface::DecodeReveil(quint8 octet)
{
    // The record takes each byte as it comes, so a reply cut short leaves what arrived.
    switch (m_indexReveil) {
    case 0: reveil.JourD = octet; break;
    case 1: reveil.HeureD = octet; break;
    case 2: reveil.MinuteD = octet; break;
    case 3: reveil.deltaJour = octet; break;
    case 4: reveil.deltaHeure = octet; break;
    case 5: reveil.deltaMinute = octet; break;
    // Byte 6 is the low byte of the point count, held until byte 7 completes it.
    case 6: m_octetReveil6 = octet; break;
    case 7: reveil.Nbre = Mot16Bits(m_octetReveil6, octet); break;
    default: break; // further bytes are only counted
    }
    // The index keeps counting past 8, so the page is read once, at the eighth byte.
    if (++m_indexReveil == 8) {
        BaseTempsReveil();
        LitPageMemoire();
    }
}

void TmemoireInterface::FinReveil()
{
    BaseTempsReveil();
    LitPageMemoire();
}

void TmemoireInterface::PageInterrompue()
{
    // The points that came are the user's: shown, and the other pages stay offered.
    if (NumeroTP == exChute)
        OrigineChute();
    const int recus = graphe.NbreCourant();
    graphe.CourantVersAff();
    vue.redessine();
    // Another page can be read only while the line is there.
    m.commandes.active(VueMoteur::cmdSelecteurPage, lien.ZelmoPresent);
    const QString texte = QStringLiteral("Page %1 incomplète : %2 points reçus sur %3")
                              .arg(PageCourante)
                              .arg(recus)
                              .arg(graphe.NbreInter());
    vueMemoire.setRemarquePage(texte);
    // Queued, so the message box opens after the current handler, with the page already redrawn
    // behind it.
    QMetaObject::invokeMethod(&m, [this, texte] { vue.afficheErreur(texte); }, Qt::QueuedConnection);
}

void TmemoireInterface::MarquePageSauvee()
{
    // Only a page in memory mode within 1..32 is marked; an export of live readings changes
    // nothing.
    if (m.MemoEnCours && PageCourante >= 1 && PageCourante <= NbrePagesMax)
        PageSauvee[size_t(PageCourante)] = true;
}

bool TmemoireInterface::PagesNonSauvees() const
{
    for (int p = 1; p <= repertoire.NbrePages; ++p)
        if (!PageSauvee[size_t(p)])
            return true;
    return false;
}

// ---- Back to live readings

void TmemoireInterface::ArretePage()
{
    const bool lecture = m.etatAcq == eaAttenteResul || m.etatAcq == eaMajResul;
    // Outside a page read or a wake-up reply, there is no stream to wait for.
    if (!lecture && lien.etatAvail != eaReveil)
        return;
    m.etatAcq = eaTerminee;
    lien.etatAvail = eaNone;
    // The interface goes on sending the page: wait for its end, as long as the page may take.
    vue.setCurseur(VueMoteur::crSablier);
    // The wait is what is left of DureeResulMax. With 10 s allowed and 4 s elapsed, 6000 ms is
    // converted to ticks, plus one so the wait is at least one tick.
    const double reste = std::max(m.programmation.DureeResulMax - SecondesDepuis(m.InstantDebut), 0.0);
    lien.LaisseFinirFlux(qint64(reste * 1000 / Ticks::DureeTick) + 1);
    vue.setCurseur(VueMoteur::crNormal);
}

void TmemoireInterface::StopMemoBtnClick()
{
    if (PagesNonSauvees() && !vue.confirme(QStringLiteral("Perte des données non sauvées, continuer ?")))
        return;
    RetourDirect(true);
}

void TmemoireInterface::RazRamItemClick()
{
    if (!vue.confirme(QStringLiteral("Effacement des données de Varnel")))
        return;
    lien.ecritZelmo("ZRAZRAM", false);
    m.DataRam = false;
    vue.montreCommande(VueMoteur::cmdEffacer, false);
    // ZRAZRAM has already been sent, so RetourDirect is told not to send it again.
    if (m.MemoEnCours)
        RetourDirect(false);
}

void TmemoireInterface::RetourDirect(bool effacer)
{
    // The rest of the page is let through before the live settings and the recognition come back.
    ArretePage();
    m.MemoEnCours = false;
    vue.montreCommande(VueMoteur::cmdLire, lien.ZelmoPresent && !EstMicro(m.session.zelmoVarnel));
    if (effacer)
        lien.ecritZelmo("ZRAZRAM", false);
    m.DataRam = false;
    vue.montreCommande(VueMoteur::cmdEffacer, false);
    m.commandes.EffaceDonnees();
    vue.redessine();
    // Channels 0 to 3 are switched off before the recognition starts again.
    for (int v = 0; v < 4; ++v)
        graphe.voie(v).active = false;
    RestaureReglagesDirects();
    m.etatAcq = eaAttenteSynchro;
    vue.montrePanneau(VueMoteur::pnMemoire, false);
    vueMemoire.setRemarquePage(QString());
    m.reconnaissance.LancerFinReco = false;
    m.reconnaissance.erreurSiFront = false;
    m.reconnaissance.LanceReconnaissance();
}

void TmemoireInterface::SauveReglagesDirects()
{
    m_direct = {true,
                reglages.ModeAcquisition,
                reglages.ModeSynchro,
                reglages.DureeAcq,
                reglages.PeriodeEch,
                graphe.NbreInter(),
                donnees.voieAbscisse,
                donnees.AnalyseurLogique,
                donnees.PointAuto};
}

void TmemoireInterface::RestaureReglagesDirects()
{
    // valides marks a saved set, and restoring clears it, so the settings are put back once per
    // memory session.
    if (!m_direct.valides)
        return;
    m_direct.valides = false;
    reglages.ModeAcquisition = m_direct.ModeAcquisition;
    reglages.ModeSynchro = m_direct.ModeSynchro;
    reglages.DureeAcq = m_direct.DureeAcq;
    reglages.PeriodeEch = m_direct.PeriodeEch;
    graphe.NbreInter() = m_direct.NbreInter;
    donnees.voieAbscisse = m_direct.voieAbscisse;
    donnees.AnalyseurLogique = m_direct.AnalyseurLogique;
    donnees.PointAuto = m_direct.PointAuto;
    Tvoie &temps = graphe.voie(voieTemps);
    // The time channel is named back to t, in seconds, since a wake-up page shows it in minutes.
    temps.nom = QStringLiteral("t");
    temps.setNomUnite(QStringLiteral("s"));
    temps.active = true;
}
