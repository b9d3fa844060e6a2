// The capsule recognition: "ZRECO" and its watchdog, and the reply applied to the channels,
// the mode and the trigger.
#include "link/Reconnaissance.h"

#include "link/ChoixCapsule.h"
#include "link/MoteurAcquisition.h"
#include "model/Capsule.h"
#include "model/Voie.h"

#include <array>

// Bytes routed under eaReco go to the recognition decoder. The one-second watchdog ends a request
// that gets no full reply.
Treconnaissance::Treconnaissance(TMoteurAcquisition &moteur) : TpartieMoteur(moteur)
{
    lien.installeDecodeur(eaReco, [this](quint8 octet) { DecodeReco(octet); });
    TimerReco.setInterval(1000);
    QObject::connect(&TimerReco, &QTimer::timeout, &m, [this] { TimerRecoTimer(); });
}

// Maps each socket's reply to its aliased capsule index and compares it with the channel's current
// capsule. It returns true when nothing changed, when no page is shown, or when the reply matches
// the pending one. Only a change under a shown page that differs from the pending set is stored;
// any other reply clears it.
bool Treconnaissance::ConfirmeChangementCapsules()
{
    std::array<int, 4> lues{};
    bool change = false;
    for (int v = 0; v < 4; ++v) {
        lues[size_t(v)] = AliasCapsule(ChoisitCapsule(TableCapsules(), reco.recoCapsule[v], reco.gammeCapsule[v]).index);
        change = change || lues[size_t(v)] != graphe.voie(v).indexCapsule;
    }
    // Line noise must not wipe a page: while one is shown, a reply that changes the capsules
    // counts only once the next one, asked for at once, says the same.
    const bool aConfirmer = change && graphe.NbreAff() > 0 && capsulesAConfirmer != lues;
    capsulesAConfirmer.reset();
    if (!aConfirmer)
        return true;
    capsulesAConfirmer = lues;
    LanceReconnaissance();
    return false;
}

// Routing and the cleared reply are set, and the watchdog is started, before "ZRECO" is written.
// An interface that stays silent then ends in TimerRecoTimer.
void Treconnaissance::LanceReconnaissance()
{
    m.InstantDebut = QDateTime::currentDateTimeUtc();
    lien.etatAvail = eaReco;
    reco.nouvelleDemande();
    TimerReco.start();
    lien.ecritZelmo("ZRECO", true);
}

// Fed one byte at a time. The decoder, binary or text, follows the link's current mode.
void Treconnaissance::DecodeReco(quint8 octet)
{
    const bool complete = lien.BinaireActif ? DecodeRecoBinaire(reco, octet)
                                            : DecodeRecoTexte(reco, lien.chaineAvail, octet);
    if (complete)
        FinReconnaissance();
}

// Stops the watchdog and resets the per-reply flags before either early return. Those returns
// leave lien.etatAvail at eaReco.
void Treconnaissance::FinReconnaissance()
{
    TimerReco.stop();
    vue.montrePanneau(VueMoteur::pnMode, true);
    reglages.VoieSynchro = AucuneVoieSynchro;
    ModifReconnaissance = false;
    graphe.CapsuleStimul() = false;
    graphe.CapsuleCardiaque() = false;
    RadarDetecte = false;
    // A reply carrying edge data is stale: the controller's three-second rule recovers.
    if (reco.motFront() != 0 && erreurSiFront)
        return;
    if (!ConfirmeChangementCapsules())
        return;

    const TtableCapsules &capsules = TableCapsules();
    bool synchroReclamee = false;
    bool avecEF0 = false;
    bool oxymetre = false;
    for (int v = 0; v < 4; ++v) {
        Tvoie &voie = graphe.voie(v);
        // A channel on its second range reads the upper half of MesureEA, index v + 4.
        voie.ValeurHard = voie.UseBis ? reco.MesureEA[v + 4] : reco.MesureEA[v];
        voie.ValeurCourante = voie.ValeurReal(quint16(voie.ValeurHard));
        const int ancienIndex = voie.indexCapsule;
        const bool ancienActive = voie.active;
        const ChoixCapsule choix = ChoisitCapsule(capsules, reco.recoCapsule[v], reco.gammeCapsule[v]);
        avecEF0 = avecEF0 || choix.avecEF0;
        // A radar reading replaces the raw value with ValeurRadar. A final radar reading is then
        // converted through the hook when one is set.
        if (choix.radarVu) {
            RadarDetecte = true;
            voie.ValeurHard = ValeurRadar;
        }
        if (choix.radarFinal)
            voie.ValeurCourante = m.crochets.ConvertitRadar ? m.crochets.ConvertitRadar(ValeurRadar)
                                                            : voie.ValeurReal(ValeurRadar);
        else if (choix.index != 0)
            voie.ValeurCourante = voie.ValeurReal(quint16(voie.ValeurHard));
        voie.indexCapsule = AliasCapsule(choix.index);
        // A socket counts as active only with a nonzero aliased capsule index. Any flip of this
        // sets ModifReconnaissance.
        voie.active = voie.indexCapsule != 0;
        if (voie.active != ancienActive)
            ModifReconnaissance = true;
        if (!voie.active)
            continue;

        const Tcapsule &capsule = capsules[voie.indexCapsule];
        const bool change = voie.indexCapsule != ancienIndex;
        if (change) {
            ModifReconnaissance = true;
            voie.setNomUnite(capsule.nomUniteC);
            // A loaded configuration survives only for the same capsule it was made for, and only
            // when it carries a name.
            voie.configCharge = voie.configCharge && voie.indexCapsule == voie.indexConfig && !voie.nomConfig.isEmpty();
            voie.signif = capsule.SignifC;
            voie.titre = capsule.TitreC;
            voie.setMinMax(capsule.Valeur0, capsule.valeur1024);
            voie.CalculMinMax(reglages.MilliPermis);
            if (voie.configCharge) {
                voie.nom = voie.nomConfig;
            } else {
                voie.nom = capsule.nomC;
                voie.UseBis = false;
                voie.calibreBis = false;
            }
            // 41 is the oxygen meter, as in the switch below. Its calibration hook starts on the
            // change.
            if (voie.indexCapsule == 41 && m.crochets.DebutEtalonnageO2)
                m.crochets.DebutEtalonnageO2(v);
            voie.mesureFreq = false;
            // Two sockets with the same capsule: V0 and V1 rather than V and V.
            for (int i = 0; i < v && !voie.configCharge; ++i)
                if (graphe.voie(i).indexCapsule == voie.indexCapsule) {
                    graphe.voie(i).nom = capsule.nomC + QString::number(i);
                    voie.nom = capsule.nomC + QString::number(v);
                }
            // A configuration may keep the second range by its input, its sensor calibration or
            // in software: the range follows each of them, or the channel would read the first
            // range under the second's name.
            if (voie.UseBis || voie.UseCapteur || voie.calibreBis) {
                voie.signif = capsule.SignifCBis;
                voie.titre = capsule.TitreCBis;
                voie.setMinMax(capsule.valeur0Bis, capsule.valeur1024Bis);
            }
            voie.EtalonnageFait = false;
            // The calibration a configuration file kept for this capsule, read before it was found.
            if (voie.etalonConfig && voie.indexCapsule == voie.indexConfig) {
                voie.setMinMax(voie.miniConfig, voie.maxiConfig);
                if (!voie.uniteConfig.isEmpty())
                    voie.setNomUnite(voie.uniteConfig);
                voie.EtalonnageFait = true;
            }
            voie.etalonConfig = false;
            // The reading is converted again, now with the scale chosen for the new capsule.
            voie.ValeurCourante = voie.ValeurReal(quint16(voie.ValeurHard));
        }

        // Claims an edge trigger on this socket. Only a newly found capsule forces maTemps, and
        // only when the mode is neither time nor long duration.
        const auto reclameSynchro = [&] {
            reglages.ModeSynchro = msFront;
            reglages.VoieSynchro = quint8(v);
            synchroReclamee = true;
            if (change && reglages.ModeAcquisition != maTemps && reglages.ModeAcquisition != maLongueDuree)
                reglages.ModeAcquisition = maTemps;
        };
        // Capsule indices: 1 heart rate, 2 analogue synchro, 3 synchro, 24 optical fork, 33
        // stimulation, 41 oxygen meter. Any other index falls to default.
        switch (voie.indexCapsule) {
        case 1: // heart rate
            graphe.CapsuleCardiaque() = true;
            if (m.crochets.SortieBinaire)
                m.crochets.SortieBinaire(false, v);
            reglages.VoieSynchro = quint8(v);
            reglages.ModeSynchro = msUtilisateur;
            reglages.ModeAcquisition = maCardiaque;
            vue.montrePanneau(VueMoteur::pnMode, false);
            ValeurFrequence = 60;
            break;
        case 2: // analogue synchro
            reglages.ModeSynchro = msAnalogique;
            reglages.VoieSynchro = 0;
            synchroReclamee = true;
            if (change && reglages.ModeAcquisition != maTemps && reglages.ModeAcquisition != maLongueDuree)
                reglages.ModeAcquisition = maTemps;
            vue.montrePanneau(VueMoteur::pnMode, reglages.ModeAcquisition != maTemps);
            voie.vecteurCourant[0] = voie.ValeurCourante;
            break;
        case 3: // synchro
            if (mesureFreqGlb) {
                voie.mesureFreq = true;
                voie.setNomUnite(uniteFreq);
                // Its frequency is counted on its socket: without it no count is asked.
                reglages.VoieSynchro = quint8(v);
            } else {
                reclameSynchro();
                vue.montrePanneau(VueMoteur::pnMode, reglages.ModeAcquisition != maTemps);
            }
            break;
        case 24: { // optical fork
            reglages.ModeAcquisition = maFourchette;
            vue.montrePanneau(VueMoteur::pnMode, false);
            // The fork sets the time channel (graph channel 4) and channel 0 as x in metres, with
            // fixed ranges.
            Tvoie &temps = graphe.voie(4);
            temps.nom = QStringLiteral("t");
            temps.setNomUnite(QStringLiteral("s"));
            temps.setMinMax(0, 1);
            Tvoie &x = graphe.voie(0);
            x.nom = QStringLiteral("x");
            x.setNomUnite(QStringLiteral("m"));
            x.setMinMax(-0.25, 0.25);
            reglages.VoieSynchro = 0;
            break;
        }
        case 33: // stimulation
            graphe.CapsuleStimul() = true;
            if (m.crochets.SortieBinaire)
                m.crochets.SortieBinaire(true, v);
            reglages.VoieSynchro = quint8(v);
            reglages.ModeSynchro = msUtilisateur;
            reglages.ModeAcquisition = maTemps;
            vue.montrePanneau(VueMoteur::pnMode, false);
            synchroReclamee = true;
            break;
        case 41: // oxygen meter
            oxymetre = true;
            if (m.crochets.ProgresEtalonnageO2)
                m.crochets.ProgresEtalonnageO2(v);
            break;
        default:
            // Any other capsule needing an edge input claims the trigger only if nothing before it
            // did. A new capsule also forces single shot.
            if (capsule.UseEF0 && !synchroReclamee && reglages.VoieSynchro == AucuneVoieSynchro) {
                reclameSynchro();
                if (change)
                    graphe.monocoup() = true;
            }
        }
    }

    // Cardiac mode does not outlive its capsule.
    if (!graphe.CapsuleCardiaque() && reglages.ModeAcquisition == maCardiaque)
        reglages.ModeAcquisition = maTemps;
    Tvoie &voie0 = graphe.voie(0);
    // With analogue synchro, channel 0 takes channel 1's scale and offset, so the trigger level
    // reads in channel 1's units.
    if (avecSynchroAna && graphe.voie(1).active) {
        const Tvoie &voie1 = graphe.voie(1);
        voie0.Mini = voie1.Mini;
        voie0.Maxi = voie1.Maxi;
        voie0.offset = voie1.offset;
        voie0.ValeurCourante = voie0.ValeurReal(quint16(voie0.ValeurHard));
        voie0.vecteurCourant[0] = voie0.ValeurCourante;
    }
    // NbreEF counts the active synchro capsules, 2 and 3, once every socket is settled.
    NbreEF = 0;
    for (int v = 0; v < 4; ++v) {
        const Tvoie &voie = graphe.voie(v);
        if (voie.active && (voie.indexCapsule == 2 || voie.indexCapsule == 3))
            ++NbreEF;
    }
    // An edge trigger with no socket falls back to the user trigger.
    if (EstSynchroFront(reglages.ModeSynchro) && reglages.VoieSynchro == AucuneVoieSynchro)
        reglages.ModeSynchro = msUtilisateur;
    if (reglages.ModeAcquisition == maFourchette && voie0.indexCapsule != 24)
        reglages.ModeAcquisition = maTemps;

    // From here, unasked bytes no longer go to the recognition decoder.
    lien.etatAvail = eaNone;
    m.NbreVoie = m.CompteVoiesActives();
    if (ModifReconnaissance && m.crochets.EffaceDonnees)
        m.crochets.EffaceDonnees();
    // A change of channels or a loaded configuration opens the settings. Otherwise, with at least
    // one channel, the flow goes on to an acquisition or to live readings, as LancerFinReco
    // chooses.
    if (ModifReconnaissance || ConfigChargeGlb) {
        if (m.crochets.AfficheReglage)
            m.crochets.AfficheReglage();
    } else if (m.NbreVoie > 0) {
        if (LancerFinReco)
            m.PosteLanceAcq();
        else
            m.PosteAfficheMesures();
    }
    vue.activeCommande(VueMoteur::cmdReco, true);
    // Radar mode is chosen only when the radar is the sole active channel.
    if (RadarDetecte && m.NbreVoie == 1) {
        reglages.ModeAcquisition = maRadar;
        vue.montrePanneau(VueMoteur::pnMode, false);
    }
    if (m.NbreVoie == 0) {
        m.commandes.DesactiveCommandes();
        m.Timer.start(1000); // recognitions every second until a capsule is plugged
    }
    if (!oxymetre)
        vue.montrePanneau(VueMoteur::pnOxymetre, false);
    // The next reply rejects edge data only when this one found no capsule that uses an edge
    // input.
    erreurSiFront = !avecEF0;
}

// Acts only while a recognition is still awaited. The flow then goes on with the channels already
// known, as a full reply would, or polls every second when none is active. The command is enabled
// again in every case.
void Treconnaissance::TimerRecoTimer()
{
    if (lien.etatAvail == eaReco) {
        lien.oldOrdre.clear(); // the next "ZRECO" goes in full
        if (m.CompteVoiesActives() > 0) {
            if (LancerFinReco)
                m.PosteLanceAcq();
            else
                m.PosteAfficheMesures();
        } else {
            m.commandes.DesactiveCommandes();
            m.Timer.start(1000);
        }
    }
    vue.activeCommande(VueMoteur::cmdReco, true);
    TimerReco.stop();
}

// Switches the link to binary and accepts edge data in the coming reply. A request is sent at once
// only without active channels or in a sensor mode.
void Treconnaissance::RecoBtnClick()
{
    LectureReco = true;
    vue.activeCommande(VueMoteur::cmdReco, false);
    lien.SetBinaire();
    erreurSiFront = false;
    if (m.CompteVoiesActives() == 0 || EstModeCapteur(reglages.ModeAcquisition))
        LanceReconnaissance();
    // Otherwise the next live reading makes the recognition.
}
