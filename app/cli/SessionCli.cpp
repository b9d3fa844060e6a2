/*
 * Holds one interface session for varnel2-cli: the engine, its graph data, settings and the two
 * modules the CLI uses. The constructor hooks the engine so capsule recognition applies the
 * command line's sockets and trigger, and so starts wait until acquisitionPermise is set. The
 * session reads an optional .P2 file, finds the interface (the emulator with --demo, or a given or
 * enumerated port), waits for recognition, and describes what it found. Ferme() stops the timers,
 * brings the line back to 9600 bauds and closes the port.
 */
#include "SessionCli.h"

#include "link/NomsPorts.h"
#include "link/Textes.h"
#include "model/Capsule.h"
#include "model/FormatNombre.h"
#include "platform/FichierIni.h"
#include "shell/ConfigP2.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

namespace {

// The sections every configuration file holds.
bool ResembleConfiguration(const QString &chemin)
{
    // True as soon as one of the four sections exists.
    const TFichierIni f(chemin);
    for (const char *section : {"Acquisition", "Balayage", "Synchro", "Affichage"})
        if (f.sectionExiste(QLatin1String(section)))
            return true;
    return false;
}

QString TexteModele(TzelmoVarnel modele)
{
    // A model value outside these five gives an empty string.
    switch (modele) {
    case zvGraphique: return QStringLiteral("graphique");
    case zvNumerique: return QStringLiteral("numérique");
    case zvRando: return QStringLiteral("Rando");
    case zvMicro: return QStringLiteral("Micro");
    case zvMicroUSB: return QStringLiteral("Micro USB");
    }
    return {};
}

template <typename Condition>
void AttendTantQue(Condition condition, int ms)
{
    // Lets the engine's timers and port events run in 20 ms slices until the condition turns false
    // or the time runs out, whichever comes first.
    const QDeadlineTimer fin(ms);
    while (condition() && !fin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

} // namespace

TsessionCli::TsessionCli(const OptionsCli &options, VueConsole &vue)
    : moteur(vue, graphe, reglages),
      balayage(moteur.ajouteModule<TbalayageAcquisition>(donnees)),
      reglageAffichage(moteur.ajouteModule<TreglageAffichage>(donnees)),
      m_options(options),
      m_vue(vue)
{
    reglages.IndexVitesse = options.indexVitesse;
    // No memory read-out here: the capsules are recognised at once.
    moteur.session.memoVerifie = true;
    moteur.crochets.AfficheReglage = [this] { AfficheReglage(); };
    // Wraps the engine's own start, so the waiting states' automatic starts do nothing until
    // TacquisitionCli opens the way.
    moteur.crochets.LanceAcq = [this, lance = moteur.crochets.LanceAcq] {
        if (acquisitionPermise)
            lance();
    };
}

TsessionCli::~TsessionCli() = default;

TcodeSortie TsessionCli::LitConfiguration(QString &erreur)
{
    if (m_options.config.isEmpty())
        return csSucces;
    // The .P2 extension is added before the search, so "essai" and "essai.P2" find the same file.
    const QString trouve = TrouveFichierP2(AvecExtensionP2(m_options.config));
    if (trouve.isEmpty()) {
        erreur = QStringLiteral("Fichier de configuration introuvable : %1").arg(m_options.config);
        return csConfig;
    }
    if (!QFileInfo(trouve).isReadable() || !ResembleConfiguration(trouve)) {
        erreur = QStringLiteral("Fichier de configuration illisible : %1").arg(trouve);
        return csConfig;
    }
    // These locals fill TcibleConfig fields the CLI does not keep. Only configCharge is passed on
    // to the recognition.
    bool monocoupTemporaire = false;
    bool configCharge = false;
    bool capteurVolt = true;
    QString fichier;
    TcibleConfig cible{reglages, donnees, monocoupTemporaire, configCharge, reglages.FreqMin, reglages.FreqMax,
                       capteurVolt, fichier};
    LitConfig(trouve, true, cible);
    moteur.reconnaissance.ConfigChargeGlb = configCharge;
    return csSucces;
}

TcodeSortie TsessionCli::Detecte(QString &erreur)
{
    if (m_options.demo) {
        // The emulator stays alive as long as m_demo, so its device is still there for the whole
        // session.
        m_demo = std::make_unique<TInterfaceDemo>();
        if (!m_demo->demarre(&erreur))
            return csNonTrouve;
    }
    const QString chemin = m_demo ? m_demo->peripherique() : m_options.port;
    if (!chemin.isEmpty()) {
        moteur.session.cheminForce = chemin;
        // With an empty port enumeration, the search is limited to the forced path.
        moteur.session.enumerePorts = [] { return QStringList(); };
    }
    moteur.session.DetecteInterface();
    if (!moteur.lien.ZelmoPresent) {
        erreur = QStringLiteral("Zelmo varnel II non trouvé");
        // The last engine message, when there is one, says why the search failed.
        if (const QString pourquoi = m_vue.dernierMessage(); !pourquoi.isEmpty())
            erreur += QStringLiteral(" (") + pourquoi + u')';
        return csNonTrouve;
    }
    // The recognition's watchdog gives up after a second; then the live readings try again.
    AttendTantQue([this] { return moteur.lien.etatAvail == eaReco; }, 5000);
    return csSucces;
}

void TsessionCli::Ferme()
{
    TMoteurAcquisition &m = moteur;
    m.lien.etatAvail = eaNone;
    m.reconnaissance.LancerFinReco = false;
    m.Timer.stop();
    m.reconnaissance.TimerReco.stop();
    // The line goes back to 9600 bauds only while the interface answers on an open port. The
    // timers are stopped first so nothing writes to it meanwhile.
    if (m.lien.ZelmoPresent && m.port->estOuvert())
        m.lien.RetourA9600();
    m.port->ferme();
    m.lien.ZelmoPresent = false;
}

QString TsessionCli::Description() const
{
    const TsessionZelmo &s = moteur.session;
    QString texte = QStringLiteral("Interface : Zelmo Varnel II %1 sur %2\n")
                        .arg(TexteModele(s.zelmoVarnel), NomPort(moteur.port->chemin()));
    texte += QStringLiteral("Version : %1\n").arg(QString::fromLatin1(s.chaineVersion).trimmed());
    for (int v = 0; v < 4; ++v) {
        const Tcourbe &c = donnees.voie(v);
        if (!c.active || c.indexCapsule <= 0) {
            texte += QStringLiteral("Voie %1 : pas de capsule\n").arg(v);
            continue;
        }
        // An empty title falls back to the capsule table's meaning for that capsule index.
        const QString titre = c.titre.isEmpty() ? TableCapsules()[c.indexCapsule].SignifC : c.titre;
        texte += QStringLiteral("Voie %1 : %2 (%3), de %4 à %5 %6\n")
                     .arg(v)
                     .arg(c.nom, titre, FormatReel4(c.Mini), FormatReel4(c.Maxi), c.nomUnite());
    }
    return texte;
}

void TsessionCli::AfficheReglage()
{
    TMoteurAcquisition &m = moteur;
    TdonneesGraphe &g = donnees;
    // Pending input is dropped only while recognition is running.
    if (m.lien.etatAvail == eaReco)
        m.lien.VideEntree();
    m.reconnaissance.ConfigChargeGlb = false;
    // The sockets asked for; the others are left out of the programme.
    if (m_options.voies)
        for (int v = 0; v < 4; ++v)
            g.voie(v).active = g.voie(v).active && (*m_options.voies)[size_t(v)];
    reglageAffichage.ChoisitAbscisse();
    if (m_options.declenchement) {
        switch (*m_options.declenchement) {
        case TdeclenchementCli::Espace: reglages.ModeSynchro = msUtilisateur; break;
        case TdeclenchementCli::Relaxe: reglages.ModeSynchro = msRelaxe; break;
        case TdeclenchementCli::Seuil: reglages.ModeSynchro = msSeuil; break;
        case TdeclenchementCli::Front:
            // The recognition chose the edge (or the analogue synchro) of the synchro capsule.
            if (!EstSynchroFront(reglages.ModeSynchro))
                reglages.ModeSynchro = msFront;
            break;
        }
    }
    m.reconnaissance.LectureReco = true;
    m.reconnaissance.LancerFinReco = false;
    if (reglages.ModeAcquisition == maTemps)
        reglageAffichage.ReglesModeTemps();
    reglageAffichage.ReglesVoies();
    reglageAffichage.MajSynchro();
    // One acquisition, whatever the trigger.
    g.monocoup = true;
    reglageAffichage.MonocoupObligatoire();
    m.commandes.AutoEnCours = false;
    reglageAffichage.Termine();
}
