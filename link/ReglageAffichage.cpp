/*
 * Turns the recognised channels and the chosen mode into display and trigger settings, and
 * prepares the command that mode needs. The abscissa choice counts the channels and the curves,
 * and its count feeds the engine's NbreVoie. Channel naming and the long-duration frequency scales
 * come next. The synchro setup writes the trigger configuration to the interface, and the per-mode
 * setup builds the timed program or the "ZPER" command. Every step reads and writes the shared
 * settings, the graph data and the engine's parts, so the mode must be final before they run.
 */
#include "link/ReglageAffichage.h"

#include "graph/DonneesGraphe.h"
#include "graph/ReglagesGraphe.h"
#include "link/MoteurAcquisition.h"
#include "link/Textes.h"
#include "model/Capsule.h"
#include "model/Numerique.h"

#include <algorithm>
#include <cmath>

// True for both synchro capsules, the analogue one and the edge one.
bool CapsuleSynchro(const Tvoie &voie)
{
    return voie.indexCapsule == capsuleSynchroAnalogique || voie.indexCapsule == capsuleSynchro;
}

TreglageAffichage::TreglageAffichage(TMoteurAcquisition &moteur, TdonneesGraphe &donnees)
    : TpartieMoteur(moteur), m_donnees(donnees)
{
}

int TreglageAffichage::ChoisitAbscisse()
{
    TdonneesGraphe &g = m_donnees;
    // A stimulation capsule rules out the input modes and the fork, so the mode falls back to
    // time.
    if (g.CapsuleStimul && (EstModeSaisie(reglages.ModeAcquisition) || reglages.ModeAcquisition == maFourchette))
        reglages.ModeAcquisition = maTemps;
    g.voie(voieX).active = reglages.ModeAcquisition == maClavier;

    // The abscissa must be an active channel that is not a synchro input.
    const auto abscissePossible = [&](int v) {
        const Tcourbe &c = g.voie(v);
        return c.active && (!CapsuleSynchro(c) || c.mesureFreq);
    };
    const auto premiere = [&](auto condition) {
        for (int v = 0; v < 4; ++v)
            if (condition(v))
                return v;
        return -1;
    };
    // Only a socket abscissa, 0 to 3, is checked. voieX and voieTemps lie outside that range and
    // pass through unchanged.
    if (g.voieAbscisse >= 0 && g.voieAbscisse < 4 && !abscissePossible(g.voieAbscisse))
        if (const int v = premiere(abscissePossible); v >= 0)
            g.voieAbscisse = v;

    switch (reglages.ModeAcquisition) {
    case maClavier:
        g.voieAbscisse = voieX;
        break;
    case maTemps:
    case maRadar:
    case maCardiaque:
        if (g.voieAbscisse == voieX)
            g.voieAbscisse = voieTemps;
        break;
    case maPoint:
        // A memory page has chosen its own abscissa.
        if (!m.MemoEnCours && ((g.voieAbscisse == voieTemps && m_nbreVoiePrecedent > 1) || g.voieAbscisse == voieX))
            if (const int v = premiere([&](int i) { return g.voie(i).active; }); v >= 0)
                g.voieAbscisse = v;
        break;
    case maFourchette:
    case maLongueDuree:
        g.voieAbscisse = voieTemps;
        break;
    }

    // Example: sockets 0 and 2 active with abscissa 0, plus the calculated channel: n = 2 and
    // courbes = 2.
    int n = 0;
    int courbes = 0;
    for (int v = 0; v < 4; ++v)
        if (g.voie(v).active) {
            ++n;
            if (v != g.voieAbscisse)
                ++courbes;
        }
    if (g.voie(voieCalculee).active)
        ++courbes;
    m.NbreVoie = n;
    m_nbreVoiePrecedent = n;
    g.NbreCourbe = courbes;
    const bool temporel = reglages.ModeAcquisition == maTemps || reglages.ModeAcquisition == maRadar;
    // A lone channel that was taken as abscissa would leave no curve, so time takes that role
    // back.
    if (temporel && g.NbreCourbe == 0 && n == 1) {
        g.voieAbscisse = voieTemps;
        g.voie(voieTemps).nom = QStringLiteral("t");
        g.voie(voieTemps).setNomUnite(QStringLiteral("s"));
        g.NbreCourbe = 1;
    }
    return n;
}

// Also sets avecFrequence when an active channel measures a frequency, before the program is
// built.
void TreglageAffichage::ReglesVoies()
{
    m.programmation.avecFrequence = false;
    for (int i = 0; i < 4; ++i) {
        Tcourbe &c = m_donnees.voie(i);
        if (!c.active)
            continue;
        if (c.mesureFreq)
            m.programmation.avecFrequence = true;
        const QString nom = c.nom;
        for (int j = i + 1; j < 4; ++j) {
            Tcourbe &autre = m_donnees.voie(j);
            // Duplicate names get their 1-based socket number: "V" on sockets 0 and 2 become "V1"
            // and "V3".
            if (autre.active && autre.nom == nom) {
                c.nom = nom + QString::number(i + 1);
                autre.nom = nom + QString::number(j + 1);
            }
        }
        if (reglages.ModeAcquisition == maLongueDuree && CapsuleSynchro(c)) {
            if (c.nomUnite() == QStringLiteral("V") || c.nomUnite().isEmpty())
                c.setNomUnite(QStringLiteral("Hz"));
            // In long duration, a synchro channel shows a frequency from 0 to FreqMax, with at
            // least one digit before the point.
            c.setMinMax(0, reglages.FreqMax);
            c.exposantAff = 1;
            if (reglages.FreqMin < 0.1)
                reglages.FreqMin = 0.1;
            c.nbreAvantVirgule = std::max(1, Plancher(LogDecimal(reglages.FreqMin)) + 1);
            c.withVirgule = true;
        }
        // The trigger channel keeps its scale.
        if (i != reglages.VoieSynchro)
            c.CalculMinMax(reglages.MilliPermis);
    }
}

// The time base is rebuilt except for a memory page or the fork. Only the time and radar modes go
// on to the trigger setup.
void TreglageAffichage::MajSynchro()
{
    TdonneesGraphe &g = m_donnees;
    vue.setStatut(0, QString());
    const TmodeAcquisition mode = reglages.ModeAcquisition;
    // A memory page builds its own time base (fall times, wake-up minutes): kept as read.
    if (!m.MemoEnCours && mode != maFourchette)
        g.voie(voieTemps).DefinitBaseTemps(reglages.PeriodeEch, reglages.DureeAcq);
    if (mode != maTemps && mode != maRadar)
        return;
    vue.cocheMonocoup(g.monocoup);
    QString texte;
    if (mode == maTemps) {
        texte = QStringLiteral("Synchro=") + TexteSynchro(reglages.ModeSynchro);
        vue.activeCommande(VueMoteur::cmdMonocoup, true);
        vue.montreCommande(VueMoteur::cmdMonocoup, true);
        const QByteArray sens = g.montant ? "M" : "D";
        switch (reglages.ModeSynchro) {
        case msFront:
            if (const quint8 voie = reglages.VoieSynchro; voie < AucuneVoieSynchro) {
                texte += u' ' + QString::number(voie + 1);
                const char entree = char(g.voie(voie).CodeFront().toLatin1());
                // The input's edge code and the direction, "M" rising or "D" falling, configure
                // the edge trigger.
                lien.ecritZelmo("ZCONFEF " + QByteArray(1, entree) + ' ' + sens, false);
            }
            break;
        case msRelaxe:
            g.monocoup = false;
            vue.cocheMonocoup(false);
            break;
        case msUtilisateur:
            g.monocoup = true;
            vue.cocheMonocoup(true);
            vue.montreCommande(VueMoteur::cmdMonocoup, false);
            break;
        case msAnalogique:
            lien.ecritZelmo("ZCONFEF 0 " + sens, false);
            break;
        case msSeuil:
            break;
        }
        if (AvecSens(reglages.ModeSynchro))
            texte += g.montant ? QStringLiteral(" ↑") : QStringLiteral(" ↓");
        // The analogue trigger channel shows its values like channel 1, whose signal it compares.
        if (reglages.ModeSynchro == msAnalogique) {
            Tcourbe &v0 = g.voie(0);
            const Tcourbe &v1 = g.voie(1);
            v0.withVirgule = v1.withVirgule;
            v0.exposantAff = v1.exposantAff;
            v0.nbreAvantVirgule = v1.nbreAvantVirgule;
            v0.setNomUnite(v1.nomUnite());
            v0.Maxi = v1.Maxi;
            v0.Mini = v1.Mini;
        }
    } else {
        // Radar runs under the user trigger, the space bar.
        vue.activeCommande(VueMoteur::cmdMonocoup, true);
        reglages.ModeSynchro = msUtilisateur;
        texte = QStringLiteral("Synchro=Barre d'espace");
    }
    vue.setStatut(0, texte);
}

void TreglageAffichage::ReglesModeTemps()
{
    TdonneesGraphe &g = m_donnees;
    m.reconnaissance.LectureReco = false;
    // Live readings are taken as recognitions only under the user trigger.
    if (reglages.ModeSynchro == msFront && reglages.VoieSynchro < AucuneVoieSynchro)
        g.voie(reglages.VoieSynchro).signif = QStringLiteral("Synchro");
    else if (reglages.ModeSynchro == msUtilisateur)
        m.reconnaissance.LectureReco = true;
    else if (reglages.ModeSynchro == msAnalogique)
        g.voie(0).signif = QStringLiteral("Synchro analogique (") + g.voie(1).nomUnite() + u')';
    if (!m.MemoEnCours)
        m.programmation.ProgrammeAcquisition();
}

// Long duration always uses the user trigger and single shot, and a minimum frequency of at least
// 0.2.
void TreglageAffichage::ReglesLongueDuree()
{
    TdonneesGraphe &g = m_donnees;
    reglages.ModeSynchro = msUtilisateur;
    m.reconnaissance.LectureReco = false;
    vue.activeCommande(VueMoteur::cmdReco, true);
    g.monocoup = true;
    vue.activeCommande(VueMoteur::cmdMonocoup, false);
    m.reconnaissance.avecSynchroAna = g.voie(0).active && g.voie(0).indexCapsule == capsuleSynchroAnalogique;
    if (reglages.FreqMin < 0.2)
        reglages.FreqMin = 0.2;
    int nbreEF = 0;
    QByteArray liste;
    const TtableCapsules &capsules = TableCapsules();
    for (int v = 0; v < 4; ++v) {
        const Tcourbe &c = g.voie(v);
        if (c.active && c.indexCapsule > 0 && c.indexCapsule <= NbreCapsules && capsules[c.indexCapsule].UseEF0) {
            ++nbreEF;
            liste += ' ' + QByteArray::number(v);
        }
    }
    m.reconnaissance.NbreEF = nbreEF;
    // Example: FreqMin 0.2 gives h = 55000 for "ZPER" and a polling interval of 5500 ms. The
    // period is then raised to at least 6 s, and the points are recomputed, capped at 60000.
    qint64 h = Arrondi64(1.1e6 / (100 * reglages.FreqMin));
    m.programmation.CommandeZper = "ZPER 100 " + QByteArray::number(h) + ' ' + QByteArray::number(nbreEF) + liste;
    h = Arrondi64(h / 10.0);
    m.Timer.setInterval(int(std::clamp<qint64>(h, 500, 1 << 30)));
    const double secondes = std::ceil(h / 1000.0);
    if (secondes > reglages.PeriodeEch) {
        reglages.PeriodeEch = secondes;
        g.NbreInter = std::min(Arrondi(reglages.DureeAcq / reglages.PeriodeEch), 60000);
    }
}

// Acquisitions longer than 2 s in the time, radar or cardiac modes must run single shot. Only the
// time mode warns, and only when single shot was off.
void TreglageAffichage::MonocoupObligatoire()
{
    const TmodeAcquisition mode = reglages.ModeAcquisition;
    if (!(reglages.DureeAcq > 2 && (mode == maTemps || mode == maRadar || mode == maCardiaque)))
        return;
    // The sensor modes come with their capsule, unasked: no box in the middle of the
    // recognition, their single shot goes without saying.
    if (!m_donnees.monocoup && mode == maTemps)
        vue.afficheErreur(QStringLiteral("Monocoup obligatoire"));
    vue.cocheMonocoup(true);
    m_donnees.monocoup = true;
    vue.activeCommande(VueMoteur::cmdMonocoup, false);
}

// Ends a running cardiac session with "ZSDEF", restores the link speed and binary mode, then
// resets or prepares the next acquisition, depending on whether the reset command is enabled.
void TreglageAffichage::Termine()
{
    if (m.controleur.CardiaqueEnCours) {
        lien.ecritZelmo("ZSDEF", false);
        m.controleur.CardiaqueEnCours = false;
    }
    m.session.ChangeVitesse();
    lien.SetBinaire();
    if (m.commandes.commandeActive(VueMoteur::cmdRaZ)) {
        m.commandes.ResetBtnClick(false);
    } else {
        m.controleur.PremiereAcquisition = true;
        m.commandes.PrepareAcquisition();
    }
}
