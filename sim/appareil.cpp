/*
 * Simulates the device's serial side. recoit assembles bytes into lines ended by a carriage
 * return, and execute splits each line on spaces and offers it to five command groups in turn; the
 * first group that claims it acts on it. Replies and stream bytes pass through emet, which applies
 * the fault injector's filtering and delay and queues timed Emission records for the caller. The
 * acquisition, heart-beat and automatic-radar streams are advanced by avance up to the caller's
 * time, and prochainInstant tells the caller when avance next has work. Once a fault hangs up,
 * nothing more is received or produced.
 */
#include "appareil.h"

#include "capteurs_speciaux.h"
#include "memoire.h"
#include "octets_appareil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Stands both for "no pending work" in prochainInstant and for an acquisition start that never
// comes.
constexpr double infini = std::numeric_limits<double>::infinity();
constexpr double periodeRadar = 0.03277;
constexpr double tickCardiaque = 0.008192;
constexpr int longueurMaximale = 256;
constexpr double attenteSansPouls = 0.05; // s between two looks for a pulse that stopped
constexpr int capsuleRadar = 85;          // recognition value of the radar

using O = QList<QByteArray>;

// chiffre("3", '3') holds, while chiffre("4", '3') and chiffre("03", '3') do not.
bool chiffre(const QByteArray &champ, char maximum)
{
    return champ.size() == 1 && champ.at(0) >= '0' && champ.at(0) <= maximum;
}

// Every field after the name is a whole number, and there are `nombre` of them (-1: any).
bool entiers(const O &c, int nombre, QList<long long> *valeurs = nullptr)
{
    if (nombre >= 0 && c.size() != nombre + 1)
        return false;
    for (int i = 1; i < c.size(); ++i) {
        long long v = 0;
        if (!entierStrict(c.at(i), &v))
            return false;
        // valeurs may be null when only the check matters, as with ZGENEACQUI and ZPREDEF.
        if (valeurs)
            valeurs->append(v);
    }
    return true;
}

// Makes a received line printable for the journal: bytes outside printable ASCII become \xNN, so a
// tab shows as \x09 and byte 0xE9 as \xe9 through the uchar cast.
QString affiche(const QByteArray &ligne)
{
    QString texte;
    for (const char c : ligne)
        texte += (c >= 0x20 && c < 0x7F) ? QString(QLatin1Char(c)) : QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    return texte;
}

} // namespace

AppareilZelmo::AppareilZelmo(ScenarioZelmo scenario, ListeDefauts defauts, bool rapide)
    : m_scenario(std::move(scenario)), m_defauts(std::move(defauts)), m_rapide(rapide),
      m_debutAcquisition(std::numeric_limits<double>::quiet_NaN())
{
}

// The journal is optional, and without one notes are dropped.
void AppareilZelmo::note(double t, const QString &texte)
{
    if (m_journal)
        m_journal(t, texte);
}

// CR ends a line and runs it, keeping it for '+'; a '+' typed on an empty line repeats the last
// command. A line reaching 256 bytes is discarded whole, together with the byte that overflowed
// it. A hang-up caused by one command stops processing the rest of the same buffer.
void AppareilZelmo::recoit(const QByteArray &octets, double t)
{
    for (const char octet : octets) {
        if (m_raccroche)
            return;
        if (octet == '\r') {
            // A bare CR runs nothing and leaves the remembered command unchanged.
            if (!m_ligne.isEmpty()) {
                m_derniere = m_ligne;
                m_ligne.clear();
                execute(m_derniere, t);
            }
        } else if (octet == '\n') {
            // Terminals add it after CR; the device has no use for it.
        } else if (octet == '+' && m_ligne.isEmpty()) {
            if (m_derniere.isEmpty())
                note(t, QStringLiteral("\"+\" with no previous command"));
            else
                execute(m_derniere, t);
        } else if (m_ligne.size() >= longueurMaximale) {
            note(t, QStringLiteral("command too long, dropped"));
            m_ligne.clear();
        } else {
            m_ligne.append(octet);
        }
    }
}

// Asks the fault list how to treat this command's reply and notes any fault that applies. The
// returned object then filters and delays the bytes in emet.
SuiviReponse AppareilZelmo::suiviPour(const QByteArray &commande, double t)
{
    SuiviReponse suivi = m_defauts.pourReponse(commande);
    if (suivi.active())
        note(t, QStringLiteral("fault on this %1 reply: %2").arg(QString::fromLatin1(commande), suivi.description()));
    return suivi;
}

// Bytes that filter down to nothing are dropped, unless the fault also hangs up; then an empty
// emission still carries the hang-up. The emission takes the fault's delay, the current speed and
// a fresh serial number.
void AppareilZelmo::emet(const QByteArray &octets, double instant, FluxAppareil flux, SuiviReponse &suivi)
{
    if (m_raccroche)
        return;
    const QByteArray filtres = suivi.filtre(octets);
    if (filtres.isEmpty() && !suivi.raccroche())
        return;
    Emission e;
    e.octets = filtres;
    e.instant = instant + suivi.retard();
    e.vitesse = m_vitesse;
    e.flux = flux;
    e.raccroche = suivi.raccroche();
    e.numero = ++m_numeroEmission;
    m_emissions.push_back(e);
    if (e.raccroche) {
        m_raccroche = true;
        note(instant, QStringLiteral("hanging up"));
    }
}

void AppareilZelmo::repond(const QByteArray &commande, const QByteArray &octets, double instant)
{
    SuiviReponse suivi = suiviPour(commande, instant);
    emet(octets, instant, FluxAppareil::Reponse, suivi);
}

// Removes every queued emission of one stream, so bytes already produced for a stopped stream are
// withdrawn from the queue.
void AppareilZelmo::retire(FluxAppareil flux)
{
    m_emissions.erase(std::remove_if(m_emissions.begin(), m_emissions.end(),
                                     [flux](const Emission &e) { return e.flux == flux; }),
                      m_emissions.end());
}

void AppareilZelmo::execute(const QByteArray &ligne, double t)
{
    const O champs = ligne.split(' ');
    // When the fault list makes the device foreign, every line gets ERROR, keyed by its first
    // field, before any other parsing.
    if (m_defauts.etranger()) {
        repond(champs.first(), OctetsAppareil::ligne("ERROR"), t);
        return;
    }
    // Two adjacent spaces, or a leading or trailing space, produce an empty field, as in "ZEA  3";
    // such lines are refused whole.
    if (std::any_of(champs.begin(), champs.end(), [](const QByteArray &c) { return c.isEmpty(); })) {
        note(t, QStringLiteral("refused \"%1\": fields are separated by single spaces").arg(affiche(ligne)));
        return;
    }
    // A group returns true when it claims the line, even if it then refuses it with a note. The
    // short-circuit stops at the first claim, and a line no group claims is noted as refused.
    if (executeIdentification(champs, t) || executeAcquisition(champs, t) || executeCapteurs(champs, t)
        || executeMemoire(champs, t) || executeReglages(champs, t))
        return;
    note(t, QStringLiteral("refused \"%1\"").arg(affiche(ligne)));
}

int AppareilZelmo::lectureEntree(int code, double t) const
{
    const DouilleSimulee &douille = m_scenario.douilles[size_t(code % 4)];
    if (douille.retiree(t))
        return 0;
    const double v = douille.entrees[size_t(code / 4)].valeur(t);
    return int(std::lround(std::clamp(v, 0.0, 1023.0)));
}

// Pulled-out sockets report family and recognition value 0. The binary form sends every edge byte,
// then families, recognition values and eight 10-bit pairs; the text form keeps only the first
// four edge bytes.
QByteArray AppareilZelmo::reconnaissance(double t) const
{
    QByteArray o;
    const auto &d = m_scenario.douilles;
    const auto famille = [t](const DouilleSimulee &douille) { return douille.retiree(t) ? 0 : douille.famille; };
    const auto valeur = [t](const DouilleSimulee &douille) { return douille.retiree(t) ? 0 : douille.reconnaissance; };
    if (m_binaire) {
        for (const int octet : m_scenario.donneesFront)
            o += char(octet);
        for (const DouilleSimulee &douille : d)
            o += char(famille(douille));
        for (const DouilleSimulee &douille : d)
            o += char(valeur(douille));
        for (int code = 0; code < 8; ++code)
            o += OctetsAppareil::paire10Bits(lectureEntree(code, t));
        return o;
    }
    // Text: the first four edge bytes, families, recognition values, the eight readings;
    // every field closed by a comma, the whole by a carriage return.
    QList<int> champs;
    for (int i = 0; i < 4; ++i)
        champs.append(m_scenario.donneesFront[size_t(i)]);
    for (const DouilleSimulee &douille : d)
        champs.append(famille(douille));
    for (const DouilleSimulee &douille : d)
        champs.append(valeur(douille));
    for (int code = 0; code < 8; ++code)
        champs.append(lectureEntree(code, t));
    for (const int champ : champs)
        o += QByteArray::number(champ) + ',';
    return o + '\r';
}

bool AppareilZelmo::executeIdentification(const O &c, double t)
{
    const QByteArray &nom = c.first();
    // Identification commands take no argument, so a line with extra fields is left to the other
    // groups.
    if (c.size() != 1)
        return false;
    if (nom == "ZVERSION")
        repond(nom, OctetsAppareil::ligne(m_scenario.ligneVersion), t);
    else if (nom == "ZIDENT")
        repond(nom, OctetsAppareil::ligne(m_scenario.ligneIdent), t);
    else if (nom == "ZASC")
        m_binaire = false;
    else if (nom == "ZBIN")
        m_binaire = true;
    else if (nom == "ZRECO")
        repond(nom, reconnaissance(t), t);
    else if (nom == "ZRESET") {
        // Out of a reset the device talks at 9600 in binary, everything stopped.
        m_vitesse = 9600;
        m_binaire = true;
        // The program is forgotten, so a start must follow a new ZAP command. Every queued
        // emission, replies included, is dropped, and the three streams and the fork count stop.
        m_programme.reset();
        m_debutAcquisition = std::numeric_limits<double>::quiet_NaN();
        m_resultat.actif = m_cardiaque.actif = m_radar.actif = false;
        m_comptageFourche = false;
        m_emissions.clear();
        note(t, QStringLiteral("reset: 9600 baud, binary replies"));
    } else
        return false;
    return true;
}

// Any ZRESUL! in progress stops, because its sample instants depend on the start that is replaced
// here.
void AppareilZelmo::demarreAcquisition(double debut, double t)
{
    m_resultat.actif = false;
    m_debutAcquisition = debut;
    if (std::isinf(debut))
        note(t, QStringLiteral("waiting for an edge that never comes (no frequency on that input)"));
}

// Samples run input by input within a scan, then scan after scan. With 3 inputs, index 7 is scan
// 2, input 1, at start + 2·periode + decalage.
double AppareilZelmo::instantEchantillon(int indice) const
{
    const int k = int(m_programme->entrees.size());
    return m_debutAcquisition + (indice / k) * m_programme->periode + (indice % k) * m_programme->decalage;
}

bool AppareilZelmo::executeAcquisition(const O &c, double t)
{
    const QByteArray &nom = c.first();
    // ZAPR1 with no fields is the stop command, not a program: it clears the start and withdraws
    // the queued acquisition bytes.
    if (nom == "ZAPR1" && c.size() == 1) {
        m_debutAcquisition = std::numeric_limits<double>::quiet_NaN();
        m_resultat.actif = false;
        retire(FluxAppareil::Acquisition);
        return true;
    }
    if (nom.startsWith("ZAP")) {
        ProgrammeAcquisition p;
        QString raison;
        // A refused program is still claimed, so it is noted once, and the previous program stays
        // in place.
        if (!lisProgramme(c, &p, &raison)) {
            note(t, QStringLiteral("program refused: %1").arg(raison));
            return true;
        }
        // A new program ends the running acquisition: its results stop where they are, as on "ZAPR1".
        m_programme = p;
        m_debutAcquisition = std::numeric_limits<double>::quiet_NaN();
        m_resultat.actif = false;
        retire(FluxAppareil::Acquisition);
        return true;
    }
    // ZGOI starts now, ZGOF d waits for an edge on logic input 0..3, and ZGENEACQUI needs exactly
    // five whole numbers.
    const bool depart = (nom == "ZGOI" && c.size() == 1) || (nom == "ZGOF" && c.size() == 2 && chiffre(c.at(1), '3'))
                        || (nom == "ZGENEACQUI" && entiers(c, 5));
    if (depart) {
        if (!m_programme) {
            note(t, QStringLiteral("start without a program"));
            return true;
        }
        double debut = t;
        if (nom == "ZGOF") {
            const int entree = c.at(1).at(0) - '0';
            const double f = m_scenario.douilles[size_t(entree)].frequence;
            // Rising edges at whole periods, falling ones half a period later.
            const double decalage = m_frontMontant[entree] ? 0 : 0.5;
            // The start is the next edge strictly after t. With f = 10 Hz and t = 0.23 s, rising
            // edges give (floor(2.3) + 1) / 10 = 0.3 s, and falling edges give (floor(1.8) + 1 +
            // 0.5) / 10 = 0.25 s.
            debut = f > 0 ? (std::floor(t * f - decalage) + 1 + decalage) / f : infini;
        }
        demarreAcquisition(debut, t);
        return true;
    }
    if (nom == "ZRESUL!") {
        QList<long long> v;
        if (!entiers(c, 2, &v))
            return false;
        if (!m_programme) {
            note(t, QStringLiteral("results asked without a program"));
            return true;
        }
        // Both bounds are clipped to the total: "ZRESUL! 90 20" on a 100-sample program sends
        // samples 90 to 99, and the overrun is only noted.
        const int total = m_programme->total();
        if (v.at(0) + v.at(1) > total)
            note(t, QStringLiteral("%1 samples asked, the program makes %2").arg(v.at(0) + v.at(1)).arg(total));
        m_suivantResultat = int(std::min<long long>(v.at(0), total));
        m_finResultat = int(std::min<long long>(v.at(0) + v.at(1), total));
        m_resultat.actif = true;
        // The fault decision is made once per request and kept in m_resultat, so every batch of
        // the request shares it. Samples already due go out at once.
        m_resultat.suivi = suiviPour(nom, t);
        avanceAcquisition(t);
        return true;
    }
    if (nom == "ZCONFEF" && c.size() == 3 && chiffre(c.at(1), '3') && (c.at(2) == "M" || c.at(2) == "D")) {
        // M selects rising edges and D falling edges for later ZGOF commands on that input.
        m_frontMontant[c.at(1).at(0) - '0'] = c.at(2) == "M";
        return true;
    }
    return false;
}

bool AppareilZelmo::executeCapteurs(const O &c, double t)
{
    const QByteArray &nom = c.first();
    if (nom == "ZEA" && c.size() == 2 && chiffre(c.at(1), '7')) {
        const int lecture = lectureEntree(c.at(1).at(0) - '0', t);
        // Binary mode replies with a 10-bit pair, and text mode with the decimal reading as a
        // line.
        repond(nom, m_binaire ? OctetsAppareil::paire10Bits(lecture) : OctetsAppareil::ligne(QByteArray::number(lecture)), t);
        return true;
    }
    if (nom == "ZFREQ" && c.size() == 3 && chiffre(c.at(1), '3') && (c.at(2) == "0" || c.at(2) == "1")) {
        // Window 0 counts for 0.2 s and window 1 for 1 s. Outside fast mode, the reply is due when
        // the window ends.
        const double fenetre = c.at(2) == "0" ? 0.2 : 1.0;
        const double f = frequence(c.at(1).at(0) - '0', t);
        repond(nom, OctetsAppareil::mot16(CapteursSimules::comptageFrequence(f, fenetre)), m_rapide ? t : t + fenetre);
        return true;
    }
    if (nom == "ZPER") {
        QList<long long> v;
        // The fields are U N n followed by n input codes: U is the unit in µs, and n runs from 1
        // to 4, so there are 3 + n numbers. For example, "ZPER 1 10 2 0 3" measures inputs 0 and
        // 3.
        if (!entiers(c, -1, &v) || v.size() < 4 || v.at(0) < 1 || v.at(2) < 1 || v.at(2) > 4 || v.size() != 3 + v.at(2))
            return false;
        const double unite = v.at(0) * 1e-6;
        QByteArray o;
        double attente = 0;
        for (int i = 3; i < v.size(); ++i) {
            if (v.at(i) > 3)
                return false;
            const double f = frequence(int(v.at(i)), t);
            const uint32_t p = CapteursSimules::comptagePeriode(f, unite, v.at(1));
            // The reply waits for the longest measurement: p units for a count p, or N units when
            // the count is 0.
            attente = std::max(attente, p > 0 ? p * unite : v.at(1) * unite);
            o += OctetsAppareil::mot16(p);
        }
        repond(nom, o, m_rapide ? t : t + attente);
        return true;
    }
    if (nom == "ZRADAR" && c.size() == 1) {
        repond(nom, OctetsAppareil::mot16(comptageRadar(t)), t);
        return true;
    }
    if (nom == "ZRADARAUTO" && c.size() == 1) {
        // The first automatic count comes one radar period after the command, and every count uses
        // the fault object fixed now.
        m_radar = {true, t + periodeRadar, suiviPour(nom, t)};
        return true;
    }
    if (nom == "ZRADARS" && c.size() == 1) {
        m_radar.actif = false;
        retire(FluxAppareil::RadarAuto);
        return true;
    }
    if (nom == "ZSDEF" && c.size() == 1) {
        m_cardiaque.actif = false;
        retire(FluxAppareil::Cardiaque);
        return true;
    }
    if (nom == "ZDEF" && c.size() == 2 && chiffre(c.at(1), '7')) {
        // Any digit 0..7 is accepted, but only the socket is kept, so 5 and 1 select the same
        // socket.
        m_douilleCardiaque = (c.at(1).at(0) - '0') % 4;
        return true;
    }
    if (nom == "ZLDEF" && c.size() == 1) {
        m_origineCardiaque = t;
        // Beat ticks are counted from this command, and the first beat comes one interval later at
        // the rate current now.
        m_cardiaque = {true, t + intervalleCardiaque(t), suiviPour(nom, t)};
        return true;
    }
    if (nom == "ZCODINC" && c.size() == 2 && chiffre(c.at(1), '9')) {
        // Starts counting from now and drops the records of any earlier count.
        m_comptageFourche = true;
        m_debutFourche = t;
        m_enregistrementsFourche.clear();
        return true;
    }
    if (nom == "ZSCODINC" && c.size() == 1) {
        int nombre = 0;
        if (m_comptageFourche)
            m_enregistrementsFourche = CapteursSimules::enregistrementsFourche(m_scenario.fourche, t - m_debutFourche, &nombre);
        else
            m_enregistrementsFourche.clear();
        m_comptageFourche = false;
        repond(nom, OctetsAppareil::mot16(uint32_t(nombre)), t);
        return true;
    }
    if (nom == "ZLCODINC" && c.size() == 1) {
        repond(nom, m_enregistrementsFourche, t);
        return true;
    }
    if (nom == "ZRPOSITION" && c.size() == 1) {
        m_referenceFourche = t;
        return true;
    }
    if (nom == "ZPOSITION" && c.size() == 2 && chiffre(c.at(1), '9'))
        return true;
    if (nom == "ZLPOSITION" && c.size() == 1) {
        // The position is measured from the last ZRPOSITION, or from time 0 if none was sent.
        const int position = CapteursSimules::positionFourche(m_scenario.fourche, t - m_referenceFourche);
        repond(nom, OctetsAppareil::ligne(QByteArray::number(position)), t);
        return true;
    }
    return false;
}

bool AppareilZelmo::executeMemoire(const O &c, double t)
{
    const QByteArray &nom = c.first();
    // The two Micro models have no memory: their directory is a lone CR, and every page read
    // fails.
    const bool sansMemoire = m_scenario.modele == ModeleZelmo::Micro || m_scenario.modele == ModeleZelmo::MicroUsb;
    if (nom == "ZMEMO" && c.size() == 1) {
        repond(nom, sansMemoire ? QByteArray("\r") : MemoireSimulee::texteRepertoire(m_scenario.pages), t);
        return true;
    }
    if (nom == "ZRESUL") {
        QList<long long> v;
        // A length over 1000000 leaves the line unclaimed, so it ends as a refused command.
        if (!entiers(c, 2, &v) || v.at(1) > 1000000)
            return false;
        QByteArray octets;
        // When the model has no memory or donneesPage fails, the device sends nothing and the
        // journal gets a note.
        if (sansMemoire || !MemoireSimulee::donneesPage(m_scenario.pages, m_scenario.fourche.pas, int(v.at(0)), int(v.at(1)), &octets))
            note(t, QStringLiteral("no page starts at %1").arg(v.at(0)));
        else
            repond(nom, octets, t);
        return true;
    }
    if (nom == "ZRAZRAM" && c.size() == 1) {
        // Later ZMEMO and ZRESUL commands then see an empty memory.
        m_scenario.pages.clear();
        return true;
    }
    if (nom == "ZLREVEIL" && c.size() == 1) {
        QByteArray o;
        for (const int champ : m_scenario.reveil.champs)
            o += char(champ);
        // The field bytes are followed by the count as a 16-bit word.
        repond(nom, o + OctetsAppareil::mot16(uint32_t(m_scenario.reveil.nombre)), t);
        return true;
    }
    if (nom == "ZPREVEIL") {
        QList<long long> v;
        // Seven numbers are needed: the first six must fit in a byte and the seventh in a 16-bit
        // word.
        if (!entiers(c, 7, &v) || *std::max_element(v.begin(), v.begin() + 6) > 255 || v.at(6) > 65535)
            return false;
        for (int i = 0; i < 6; ++i)
            m_scenario.reveil.champs[size_t(i)] = int(v.at(i));
        m_scenario.reveil.nombre = int(v.at(6));
        return true;
    }
    return (nom == "ZAREVEIL" || nom == "ZSREVEIL") && c.size() == 1;
}

bool AppareilZelmo::executeReglages(const O &c, double t)
{
    const QByteArray &nom = c.first();
    if (nom == "ZBAUDS" && c.size() == 2 && chiffre(c.at(1), '3')) {
        // Each Emission keeps the speed it was produced at, so only bytes produced after this
        // command use the new speed. ZBAUDS itself sends nothing.
        m_vitesse = OctetsAppareil::vitesseDuCode(c.at(1).at(0) - '0');
        note(t, QStringLiteral("device speed %1 baud").arg(m_vitesse));
        return true;
    }
    if (nom == "ZEDATE") {
        QList<long long> v;
        // The seven fields must lie in 1..7, 1..31 and 1..12, then at most 99, 23, 59 and 59.
        return entiers(c, 7, &v) && v.at(0) >= 1 && v.at(0) <= 7 && v.at(1) >= 1 && v.at(1) <= 31 && v.at(2) >= 1
               && v.at(2) <= 12 && v.at(3) <= 99 && v.at(4) <= 23 && v.at(5) <= 59 && v.at(6) <= 59;
    }
    if (nom == "ZPREDEF")
        return entiers(c, 12);
    if (nom == "ZRBIT")
        return c.size() == 2 && chiffre(c.at(1), '3');
    return nom == "ZGENE" && c.size() == 1;
}

void AppareilZelmo::avanceAcquisition(double t)
{
    // Nothing is produced before a start, or while waiting for an edge that never comes, since
    // both leave the start non-finite.
    if (!m_resultat.actif || !m_programme || !std::isfinite(m_debutAcquisition))
        return;
    QByteArray lot;
    while (m_suivantResultat < m_finResultat) {
        const double instant = instantEchantillon(m_suivantResultat);
        // In fast mode every remaining sample is produced now; otherwise only samples whose
        // instant has passed. Each sample is read at its own instant, so readings follow the
        // scenario over time.
        if (!m_rapide && instant > t)
            break;
        const int code = m_programme->entrees.at(m_suivantResultat % int(m_programme->entrees.size()));
        lot += OctetsAppareil::paire10Bits(lectureEntree(code, instant));
        ++m_suivantResultat;
    }
    // Once the last requested sample is out, the request ends and further calls do nothing until
    // the next ZRESUL!.
    if (m_suivantResultat >= m_finResultat)
        m_resultat.actif = false;
    if (!lot.isEmpty())
        emet(lot, t, FluxAppareil::Acquisition, m_resultat.suivi);
}

double AppareilZelmo::intervalleCardiaque(double t) const
{
    const double rythme = m_scenario.rythmeCardiaque.valeur(t);
    // A rate of 75 beats a minute gives 0.8 s. Under 1 beat a minute, the device looks again every
    // 50 ms.
    return rythme >= 1 ? 60 / rythme : attenteSansPouls;
}

double AppareilZelmo::frequence(int douille, double t) const
{
    const DouilleSimulee &d = m_scenario.douilles[size_t(douille)];
    return d.retiree(t) ? 0 : d.frequence;
}

uint32_t AppareilZelmo::comptageRadar(double t) const
{
    // A radar pulled out hears no echo.
    for (const DouilleSimulee &d : m_scenario.douilles)
        if (d.reconnaissance == capsuleRadar && d.retiree(t))
            return 0;
    return CapteursSimules::comptageRadar(m_scenario.distanceRadar.valeur(t));
}

void AppareilZelmo::avanceCardiaque(double t)
{
    QByteArray lot;
    while (m_cardiaque.actif && m_cardiaque.prochain <= t) {
        const double battement = m_cardiaque.prochain;
        // No pulse under one beat a minute, nor once the clip's capsule is pulled out.
        const bool pouls = m_scenario.rythmeCardiaque.valeur(battement) >= 1
                           && !m_scenario.douilles[size_t(m_douilleCardiaque)].retiree(battement);
        // Each beat is stamped with the whole ticks elapsed since ZLDEF. A missed beat sends
        // nothing, and the next look comes 50 ms later.
        if (pouls)
            lot += OctetsAppareil::mot32(uint32_t((battement - m_origineCardiaque) / tickCardiaque));
        m_cardiaque.prochain += pouls ? intervalleCardiaque(battement) : attenteSansPouls;
    }
    if (!lot.isEmpty())
        emet(lot, t, FluxAppareil::Cardiaque, m_cardiaque.suivi);
}

void AppareilZelmo::avanceRadar(double t)
{
    QByteArray lot;
    while (m_radar.actif && m_radar.prochain <= t) {
        // A caller late by several periods gets every missed count in one batch, each taken at its
        // own instant.
        lot += OctetsAppareil::mot16(comptageRadar(m_radar.prochain));
        m_radar.prochain += periodeRadar;
    }
    if (!lot.isEmpty())
        emet(lot, t, FluxAppareil::RadarAuto, m_radar.suivi);
}

void AppareilZelmo::avance(double t)
{
    if (m_raccroche)
        return;
    // Streams advance in a fixed order, so within one call their emissions are queued as
    // acquisition, heart, then radar.
    avanceAcquisition(t);
    avanceCardiaque(t);
    avanceRadar(t);
}

double AppareilZelmo::prochainInstant() const
{
    if (m_raccroche)
        return infini;
    double prochain = infini;
    if (m_resultat.actif && m_programme && std::isfinite(m_debutAcquisition) && m_suivantResultat < m_finResultat)
        prochain = m_rapide ? -infini : instantEchantillon(m_suivantResultat);
    if (m_cardiaque.actif)
        prochain = std::min(prochain, m_cardiaque.prochain);
    if (m_radar.actif)
        prochain = std::min(prochain, m_radar.prochain);
    return prochain;
}
