// Programming of a timed acquisition, the start of the acquisition modes and the
// predefined exercise.
#include "link/Programmation.h"

#include "link/MoteurAcquisition.h"
#include "link/Programme.h"
#include "model/Voie.h"

#include <algorithm>

Tprogrammation::Tprogrammation(TMoteurAcquisition &moteur) : TpartieMoteur(moteur) {}

void Tprogrammation::ProgrammeAcquisition()
{
    DemandeProgramme demande;
    for (int v = 0; v < 4; ++v) {
        const Tvoie &voie = graphe.voie(v);
        demande.actives[size_t(v)] = voie.active;
        demande.codes[size_t(v)] = char(voie.CodeVoie().unicode());
        demande.secondeGamme = demande.secondeGamme || (voie.active && voie.UseBis);
    }
    demande.PeriodeEch = reglages.PeriodeEch;
    demande.NbreInter = graphe.NbreInter();
    demande.seuil = reglages.ModeSynchro == msSeuil;
    const ProgrammeZelmo p = ConstruitProgramme(demande);
    m.NbreVoie = p.NbreVoie;
    if (!p.valide)
        return;
    NmaxSynchro = p.NmaxSynchro;
    graphe.NbreInter() = p.NbreInter;
    OrdreProgramme = p.OrdreProgramme;
    ModeRapide = p.ModeRapide;
    if (p.NbreVoieZap > 0)
        NbreVoieZap = quint8(p.NbreVoieZap);
    echantillonsParPoint = p.NbreVoieZap > 0 ? p.NbreVoieZap : p.NbreVoie;
    VoieDebut = p.VoieDebut;
    std::copy(p.VoieSuivante.begin(), p.VoieSuivante.end(), VoieSuivante);
    reglages.PeriodeEch = p.PeriodeEch;
    CoeffInterp = p.CoeffInterp;

    if (EstSynchroFront(reglages.ModeSynchro) && reglages.VoieSynchro < AucuneVoieSynchro)
        ordreLance = "ZGOF " + QByteArray(1, char(graphe.voie(reglages.VoieSynchro).CodeFront().unicode()));
    else if (graphe.CapsuleStimul() && m.crochets.ImpulsionsStimul)
        ordreLance = m.crochets.ImpulsionsStimul();
    else
        ordreLance = "ZGOI";
    ordreResul = "ZRESUL! 0 " + QByteArray::number(p.total);
    reglages.DureeAcq = graphe.NbreInter() * reglages.PeriodeEch;
    vue.afficheDureeNombre(reglages.DureeAcq, graphe.NbreInter());
}

void Tprogrammation::LanceAcq()
{
    // Without the interface nothing would come; over a kept page only the user starts.
    if (!lien.ZelmoPresent || m.PageConservee)
        return;
    m.reconnaissance.LancerFinReco = lien.etatAvail == eaReco;
    if (m.reconnaissance.LancerFinReco || m.CompteVoiesActives() == 0)
        return; // the end of the recognition posts it again
    m.controleur.Reactiver = false;
    m.Timer.stop();
    lien.premierOctet = true;
    m.decodeurs.OublieBlocSeuil();
    lien.etatAvail = eaResul;
    m.etatAcq = eaAttenteResul;
    graphe.NbreCourant() = 0;
    vue.setProgression(0);
    m.decodeurs.VoieCourante = VoieDebut;
    m.commandes.active(VueMoteur::cmdAcquisition, false);
    m.commandes.active(VueMoteur::cmdArret, true);
    DureeResulMax = graphe.NbreInter() * DureeTransfertPoint() + reglages.DureeAcq + 2;
    const bool sortieBinaire = m.crochets.SortieBinaireActive && m.crochets.SortieBinaireActive();
    if (sortieBinaire && reglages.VoieSynchro < AucuneVoieSynchro)
        lien.ecritZelmo("ZRBIT " + QByteArray(1, char(graphe.voie(reglages.VoieSynchro).CodeFront().unicode())), false);
    vue.montrePanneau(VueMoteur::pnDureeEcoulee, false);
    m.InstantDebut = QDateTime::currentDateTimeUtc();
    switch (reglages.ModeAcquisition) {
    case maTemps:
        lien.attache();
        vue.montrePanneau(VueMoteur::pnDureeEcoulee, reglages.PeriodeEch > 0.011);
        if (reglages.ModeSynchro == msSeuil) {
            lien.etatAvail = eaAttenteSeuil;
            m.decodeurs.AttenteSeuil = true;
            m.etatAcq = eaAttenteSynchro;
            m.decodeurs.DebutBloc = m.InstantDebut;
        }
        lien.ecritZelmo(OrdreProgramme, false);
        lien.ecritZelmo(ordreLance, false);
        lien.ecritZelmo(ordreResul, false);
        break;
    case maRadar:
        if (radarAuto) {
            lien.attache();
            m.Timer.setInterval(500);
            lien.ecritZelmo("ZRADARAUTO", false);
            lien.etatAvail = eaRadarAuto;
        } else {
            // One reading per tick: the points are appended to the page as they come.
            lien.etatAvail = eaNone;
            graphe.NbreAff() = 0;
            m.Timer.setInterval(std::max(1, int(reglages.PeriodeEch * 1000 + 0.5)));
        }
        break;
    case maLongueDuree:
        vue.montrePanneau(VueMoteur::pnDureeEcoulee, true);
        graphe.NbreAff() = 0;
        break;
    default:
        break;
    }
    if (lien.ZelmoPresent)
        m.Timer.start();
}

double Tprogrammation::DureeTransfertPoint() const
{
    const int echantillons = std::max(echantillonsParPoint, m.NbreVoie);
    return echantillons * 2 * DureeEchantillon[std::clamp(reglages.IndexVitesse, 0, 3)];
}

void Tprogrammation::LanceCardiaque()
{
    m.Timer.stop();
    m.commandes.active(VueMoteur::cmdReco, true);
    m.controleur.Reactiver = false;
    m.etatAcq = eaAttenteResul;
    graphe.NbreCourant() = 0;
    vue.setProgression(0);
    m.commandes.active(VueMoteur::cmdAcquisition, false);
    m.commandes.active(VueMoteur::cmdArret, true);
    DureeResulMax = reglages.DureeAcq * 2;
    vue.setTextePanneau(VueMoteur::pnDureeCardiaque, QStringLiteral("00:00:00"));
    vue.montrePanneau(VueMoteur::pnDureeCardiaque, true);
    m.Timer.setInterval(500);
    if (lien.ZelmoPresent)
        m.Timer.start();
    m.InstantDebut = QDateTime::currentDateTimeUtc();
}

void Tprogrammation::TPpredefItemClick()
{
    m.commandes.SuspendAcquisition();
    bool contigues = graphe.voie(0).active;
    for (int v = 1; v < 4; ++v)
        if (graphe.voie(v).active && !graphe.voie(v - 1).active)
            contigues = false;
    if (!contigues) {
        vue.afficheErreur(QStringLiteral("Les voies actives doivent se suivre à partir de la voie 0"));
        m.commandes.ReprendAcquisition();
        return;
    }
    QByteArray texte = "ZPREDEF ";
    for (int v = 0; v < 4; ++v)
        texte += QByteArray::number(graphe.voie(v).active ? m.reconnaissance.reco.gammeCapsule[v] : 0) + " ";
    for (int v = 0; v < 4; ++v)
        texte += QByteArray::number(graphe.voie(v).active ? m.reconnaissance.reco.recoCapsule[v] : 0) + " ";
    int masque = 0;
    for (int v = 0; v < 4; ++v)
        if (!graphe.voie(v).active || !graphe.voie(v).UseBis)
            masque += 1 << v;
    texte += QByteArray::number(masque) + " ";
    texte += reglages.ModeAcquisition == maPoint ? "1 " : "0 ";
    if (reglages.ModeAcquisition == maTemps) {
        const int n = graphe.NbreInter();
        int d = n / 120;
        if (d > 0)
            --d;
        if (d > 5)
            d = n / 1200 + 5;
        d = std::min(d, 10);
        int index = IndexPeriode(reglages.PeriodeEch);
        if (m.CompteVoiesActives() == 1 && index < 5)
            index = 5;
        texte += QByteArray::number(d) + " " + QByteArray::number(index);
    } else {
        texte += "0 0";
    }
    lien.ecritZelmo(texte, false);
    lien.attend(100);
    if (m.crochets.AfficheReglage)
        m.crochets.AfficheReglage();
}
