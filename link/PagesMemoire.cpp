// One page of the interface's memory turned into channels, a time base and a date, by
// exercise: the generic channel parse, the heart-rate, falling-body, respiration and dosage
// set-ups, the point-number and wake-up pages.
#include "link/MemoireInterface.h"

#include "graph/DonneesGraphe.h"
#include "link/MoteurAcquisition.h"
#include "link/Programme.h"
#include "link/VueMemoire.h"
#include "model/Capsule.h"
#include "model/CopieSerie.h"
#include "model/Reveil.h"
#include "model/Voie.h"

#include <algorithm>

namespace {
constexpr int PointsMax = TailleVecteur - 1;

// The directory holds digits only: a negative bound comes as its 16-bit pattern (65530 is -6).
qint16 Mot16Signe(int v)
{
    return qint16(quint16(v & 0xFFFF));
}
} // namespace

void TmemoireInterface::AfficheReglage()
{
    if (m.crochets.AfficheReglage)
        m.crochets.AfficheReglage();
}

void TmemoireInterface::LitPage(int page)
{
    using namespace PositionMemo;
    m.Timer.stop();
    // Without the line the page shown stays: its samples could not be read again.
    if (!m.MemoEnCours || !lien.ZelmoPresent || page < 1 || page > repertoire.NbrePages) {
        m.commandes.active(VueMoteur::cmdSelecteurPage, lien.ZelmoPresent);
        return;
    }
    PageCourante = page;
    const EntreeMemo &e = entree();
    NumeroTP = e[Exercice];
    m_reveilPage = false;
    m.decodeurs.pasMemo = 1;
    vueMemoire.setRemarquePage(QString());
    if (m.crochets.EffaceDonnees)
        m.crochets.EffaceDonnees();
    graphe.NbreCourant() = 0;
    graphe.voie(voieTemps).active = true;
    switch (NumeroTP) {
    case exGenerique: PreparationGenerique(); break;
    case exCardiaque: PreparationCardiaque(); break;
    case exChute: PreparationChute(); break;
    case exRespiration: PreparationRespiration(); break;
    case exDosage: PreparationDosage(); return;
    default: PageInconnue(); return;
    }
    MontreDate();
    if (e[Drapeaux] & DrapeauPointParPoint)
        PreparationNumeroPoint();
    if (e[Drapeaux] & DrapeauReveil)
        PreparationReveil();
    if (reglages.ModeAcquisition != maPoint && !m_reveilPage)
        BaseTemps();
    AfficheReglage();
    if (!m_reveilPage) {
        LitPageMemoire();
        return;
    }
    // Asked once the display is set up: its commands would drain the reply.
    m_indexReveil = 0;
    m.InstantDebut = QDateTime::currentDateTimeUtc();
    lien.etatAvail = eaReveil;
    lien.ecritZelmo("ZLREVEIL", false);
    if (lien.ZelmoPresent)
        m.Timer.start();
}

void TmemoireInterface::MontreDate()
{
    if (m.session.zelmoVarnel == zvNumerique) {
        DateAcq = horloge(); // this model keeps no date
    } else {
        const QDateTime maintenant = horloge();
        if (Year == 0)
            Year = maintenant.date().year();
        DateAcq = DateDeLaPage(entree(), Year, maintenant);
    }
    vueMemoire.setDatePage(DateAcq.isValid() ? DateAcq.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                             : QStringLiteral("Date invalide : ") + TexteDateBrute(entree()));
}

// ---- Channels

void TmemoireInterface::ParseGenerique(int s)
{
    using namespace PositionMemo;
    const EntreeMemo &e = entree();
    Tvoie &voie = graphe.voie(s);
    int code = -1;
    for (int i = Entrees; i < Entrees + 4 && code < 0; ++i)
        if (e[i] == s || e[i] == s + 4)
            code = e[i];
    // A socket the page did not record has no samples in the stream.
    voie.active = code >= 0;
    if (!voie.active)
        return;
    voie.UseBis = code > 3;
    const TtableCapsules &capsules = TableCapsules();
    const IndiceCapsule index = capsules.Cherche(e[Reconnaissances + s], e[Familles + s]);
    const IndiceCapsule ancien = voie.indexCapsule;
    voie.indexCapsule = index;
    voie.offset = 0;
    if (index == 0) {
        // A capsule this table does not know: its samples are in the stream all the same, so
        // the socket stays, in raw units.
        voie.setNomUnite(QString());
        voie.nom = QStringLiteral("E") + QString::number(s);
        voie.signif = QStringLiteral("Capsule inconnue");
        voie.titre.clear();
        voie.configCharge = false;
        voie.setMinMax(0, 1024);
        voie.CalculMinMax(reglages.MilliPermis);
    } else {
        const Tcapsule &c = capsules[index];
        voie.setNomUnite(c.nomUniteC);
        voie.configCharge = voie.configCharge && index == voie.indexConfig && voie.nomConfig != c.nomC;
        voie.EtalonnageFait = voie.EtalonnageFait && index == ancien;
        voie.nom = voie.configCharge ? voie.nomConfig : c.nomC;
        for (int i = 0; i < s; ++i) {
            Tvoie &autre = graphe.voie(i);
            if (autre.active && ((autre.indexCapsule == index && !voie.configCharge) || autre.nom == voie.nom)) {
                autre.nom = c.nomC + QString::number(i);
                voie.nom = c.nomC + QString::number(s);
            }
        }
        if (!voie.EtalonnageFait) {
            const bool bis = voie.UseBis || voie.UseCapteur || voie.calibreBis;
            voie.signif = bis ? c.SignifCBis : c.SignifC;
            voie.titre = bis ? c.TitreCBis : c.TitreC;
            if (bis)
                voie.setMinMax(c.valeur0Bis, c.valeur1024Bis);
            else
                voie.setMinMax(c.Valeur0, c.valeur1024);
            voie.CalculMinMax(reglages.MilliPermis);
        }
    }
    const int p = Plages + 4 * s;
    voie.SetMaxMemo(Mot16Signe(e[p]), Mot16Signe(e[p + 1]));
    voie.SetMinMemo(Mot16Signe(e[p + 2]), Mot16Signe(e[p + 3]));
    if (voie.Maxi == voie.Mini)
        voie.Maxi = voie.Mini + 1;
    voie.EtalonnageFait = false;
}

void TmemoireInterface::Recompte()
{
    Tprogrammation &p = m.programmation;
    int premiere = -1;
    int n = 0;
    for (int v = 0; v < 4; ++v)
        if (graphe.voie(v).active) {
            ++n;
            if (premiere < 0)
                premiere = v;
        }
    m.NbreVoie = n;
    p.VoieDebut = quint8(std::max(premiere, 0));
    for (int v = 0; v < 4; ++v) {
        int suivante = p.VoieDebut;
        for (int w = v + 1; w < 4; ++w)
            if (graphe.voie(w).active) {
                suivante = w;
                break;
            }
        p.VoieSuivante[v] = quint8(suivante);
    }
    m.decodeurs.VoieCourante = p.VoieDebut;
}

void TmemoireInterface::PreparationGenerique()
{
    for (int s = 0; s < 4; ++s)
        ParseGenerique(s);
    Recompte();
}

void TmemoireInterface::VoieExercice(int v, double maxi, const QString &unite, const QString &nom,
                                     const QString &signif, int capsule)
{
    Tvoie &voie = graphe.voie(v);
    voie.active = true;
    voie.setMinMax(0, maxi);
    voie.setNomUnite(unite);
    voie.nom = nom;
    voie.signif = signif;
    voie.UseBis = false;
    voie.indexCapsule = capsule;
    voie.offset = 0;
    voie.CalculMinMax(reglages.MilliPermis);
}

// The exercises have channels of their own, from socket 0 up.
void TmemoireInterface::PreparationCardiaque()
{
    VoieExercice(0, 200, QStringLiteral("puls./min"), QStringLiteral("Fcard"), QStringLiteral("Fréq. cardiaque"), 25);
    for (int v = 1; v < 4; ++v)
        graphe.voie(v).active = false;
    Recompte();
}

void TmemoireInterface::PreparationChute()
{
    VoieExercice(0, 0.5, QStringLiteral("m"), QStringLiteral("x"), QStringLiteral("Position"), 24);
    graphe.voie(0).UseBis = true;
    for (int v = 1; v < 4; ++v)
        graphe.voie(v).active = false;
    Recompte();
}

void TmemoireInterface::PreparationRespiration()
{
    VoieExercice(0, 200, QStringLiteral("min-1"), QStringLiteral("Fresp"), QStringLiteral("Fréq. respiratoire"), 23);
    VoieExercice(1, 200, QStringLiteral("min-1"), QStringLiteral("Fcard"), QStringLiteral("Fréq. cardiaque"), 25);
    for (int v = 2; v < 4; ++v)
        graphe.voie(v).active = false;
    Recompte();
}

void TmemoireInterface::PreparationDosage()
{
    reglages.ModeAcquisition = maPoint;
    graphe.voie(voieTemps).active = false;
    graphe.CapsuleStimul() = false;
    donnees.AnalyseurLogique = false;
    donnees.PointAuto = false;
    m.commandes.AutoEnCours = false;
    m.commandes.active(VueMoteur::cmdRaZ, false);
    // The measure (input 0 or 4) then the volume: both are in every record.
    ParseGenerique(0);
    VoieExercice(1, 102.3, QStringLiteral("mL"), QStringLiteral("V"), QStringLiteral("volume"), 19);
    for (int v = 2; v < 4; ++v)
        graphe.voie(v).active = false;
    m.NbreVoie = 2;
    Tprogrammation &p = m.programmation;
    p.VoieDebut = 0;
    p.VoieSuivante[0] = 1;
    p.VoieSuivante[1] = 0;
    m.decodeurs.VoieCourante = 0;
    donnees.voieAbscisse = 1;
    MontreDate();
    AfficheReglage();
    LitPageMemoire();
}

void TmemoireInterface::PageInconnue()
{
    vue.afficheErreur(QStringLiteral("TP non prévu"));
    donnees.voieAbscisse = voieTemps;
    m.NbreVoie = 0;
    for (int v = 0; v < 4; ++v)
        graphe.voie(v).active = false;
    vueMemoire.setDatePage(QStringLiteral("TP non prévu"));
    PageSauvee[size_t(PageCourante)] = true;
    graphe.NbreInter() = 1024;
    graphe.NbreAff() = 0;
    reglages.ModeAcquisition = maTemps;
    reglages.ModeSynchro = msUtilisateur;
    AfficheReglage();
    // Nothing is read; without channels the timer would look for capsules over the pages.
    m.Timer.stop();
    m.etatAcq = eaTerminee;
    m.commandes.active(VueMoteur::cmdSelecteurPage, true);
}

// ---- Time bases

void TmemoireInterface::ComptePoints(int pasDiviseur)
{
    const int n = std::max(entree()[PositionMemo::Nombre], 0);
    const int pas = n / std::max(pasDiviseur, 1) + 1;
    m.decodeurs.pasMemo = pas;
    graphe.NbreInter() = m.NbreVoie > 0 ? n / m.NbreVoie / pas : 0;
    DataOK = graphe.NbreInter() > 2;
    if (!DataOK)
        PageSauvee[size_t(PageCourante)] = true; // nothing worth keeping
}

void TmemoireInterface::CourbeTemps(double periode, const QString &unite)
{
    reglages.PeriodeEch = periode;
    Tvoie &temps = graphe.voie(voieTemps);
    temps.nom = QStringLiteral("t");
    temps.setNomUnite(unite);
    temps.active = true;
    // The page's points only: a whole series is 60001 values, most pages a few hundred.
    const int dernier = std::clamp(graphe.NbreInter(), 0, PointsMax);
    RampeSerie(temps.vecteurCourant.data(), size_t(dernier) + 1, 0, periode);
    temps.setMinMax(0, graphe.NbreInter() * periode);
    reglages.DureeAcq = temps.Maxi;
}

void TmemoireInterface::BaseTemps()
{
    reglages.ModeAcquisition = maTemps;
    reglages.ModeSynchro = msUtilisateur;
    donnees.voieAbscisse = voieTemps;
    m_periodeBase = TablePeriodes[std::clamp(entree()[PositionMemo::IndicePeriode], 0, NbrePeriodes - 1)];
    ComptePoints(std::max(m.NbreVoie, 1) * PointsMax);
    CourbeTemps(m.decodeurs.pasMemo * m_periodeBase, QStringLiteral("s"));
}

void TmemoireInterface::PreparationNumeroPoint()
{
    reglages.ModeAcquisition = maPoint;
    donnees.voieAbscisse = m.programmation.VoieDebut;
    ComptePoints(PointsMax);
    vue.setProgressionMax(graphe.NbreInter() - 1);
    if (m.NbreVoie != 1)
        return;
    // A single channel is drawn against the point number.
    Tvoie &numero = graphe.voie(voieTemps);
    numero.nom = QStringLiteral("num");
    numero.setNomUnite(QString());
    numero.setMinMax(0, graphe.NbreInter());
    numero.signif = QStringLiteral("index");
    numero.exposantAff = 1;
    numero.nbreAvantVirgule = 5;
    numero.withVirgule = false;
    numero.active = true;
    const int dernier = std::clamp(graphe.NbreInter(), 0, PointsMax);
    RampeSerie(numero.vecteurCourant.data(), size_t(dernier) + 1, 0, 1);
    donnees.voieAbscisse = voieTemps;
}

void TmemoireInterface::PreparationReveil()
{
    reglages.ModeAcquisition = maTemps;
    reglages.ModeSynchro = msUtilisateur;
    donnees.voieAbscisse = voieTemps;
    Tvoie &temps = graphe.voie(voieTemps);
    temps.nom = QStringLiteral("t");
    temps.setNomUnite(QStringLiteral("s"));
    ComptePoints(std::max(m.NbreVoie, 1) * PointsMax);
    m_reveilPage = true;
}

void TmemoireInterface::BaseTempsReveil()
{
    // Points one wake-up period apart, in minutes; a record without a period counts one minute.
    m_periodeBase = std::max(reveil.periodeMinutes(), 1);
    CourbeTemps(m.decodeurs.pasMemo * m_periodeBase, QStringLiteral("min"));
}
