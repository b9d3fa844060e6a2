/*
 * Takes the frequency readings of the synchro channel and decodes the period replies of the
 * long-duration mode. MesureFrequence sends a command built from the current ModeFrequence and
 * synchro channel, reads two bytes while the line is detached, and stores the converted value in
 * reconnaissance.ValeurFrequence. It also chooses the method for the next reading from that value.
 * DecodePeriode collects two bytes per frequency channel, with programmation.indexPeriode as the
 * shared position, and applies them once 2 × NbreEF bytes are in.
 */
#include "link/ModeFrequence.h"

#include "link/MoteurAcquisition.h"
#include "link/ReglagesCapteurs.h"
#include "model/Capsule.h"
#include "model/Numerique.h"
#include "model/Voie.h"

TmesureFrequence::TmesureFrequence(TMoteurAcquisition &moteur, const TreglagesCapteurs &capteurs)
    : TpartieMoteur(moteur), capteurs(capteurs)
{
    m.crochets.MesureFrequence = [this] { MesureFrequence(); };
    lien.installeDecodeur(eaPeriode, [this](quint8 octet) { DecodePeriode(octet); });
}

TmesureFrequence::~TmesureFrequence()
{
    m.crochets.MesureFrequence = nullptr;
    lien.installeDecodeur(eaPeriode, nullptr);
}

void TmesureFrequence::MesureFrequence()
{
    // When no synchro channel is selected, no reading is made and the method is left unchanged.
    if (reglages.VoieSynchro >= AucuneVoieSynchro)
        return;
    const bool periodePermis = m.session.PeriodePermis;
    quint8 octets[2] = {0, 0}; // bytes that do not come count as 0
    int recus = 0;
    {
        const TlienZelmo::Detache detache(lien);
        lien.ecritZelmo(CommandeFrequence(ModeFrequence, reglages.VoieSynchro), false);
        lien.premierOctet = true;
        lien.PremierCarac = 0;
        recus = lien.LitOctets(octets, 2, DelaiFrequence(ModeFrequence));
        // Missing bytes stay 0 and are converted like any other word.
        double f = FrequenceLue(ModeFrequence, Mot16Bits(octets[0], octets[1]));
        // The next method is chosen before the ×60 scaling, so FreqTourMin does not affect the
        // choice.
        ModeFrequence = ModeFrequenceSuivant(f, periodePermis);
        if (capteurs.FreqTourMin)
            f *= 60;
        m.reconnaissance.ValeurFrequence = f;
        if (lien.traiteMessages)
            lien.traiteMessages();
    }
    // No reply: the signal may be too slow to count, the period method is tried next.
    if (lien.ZelmoPresent && recus < 2)
        ModeFrequence = periodePermis ? mPeriode : mCompte1s;
    lien.premierOctet = true;
}

void TmesureFrequence::DecodePeriode(quint8 octet)
{
    int &index = m.programmation.indexPeriode;
    if (index >= int(sizeof dataPeriode))
        return; // beyond what was asked: ignored
    dataPeriode[index++] = octet;
    // Two zero bytes first mean no signal: every frequency channel is marked absent and decoding
    // stops.
    if (index == 2 && dataPeriode[0] == 0 && dataPeriode[1] == 0) {
        // No signal on the inputs.
        lien.etatAvail = eaNone;
        for (int v = 0; v < 4; ++v) {
            Tvoie &voie = graphe.voie(v);
            if (voie.active && voie.indexCapsule > 0 && TableCapsules()[voie.indexCapsule].UseEF0)
                voie.ValeurCourante = valeurAbsente;
        }
        return;
    }
    // For example, with NbreEF = 2 the periods are applied at the fourth byte.
    if (index == 2 * m.reconnaissance.NbreEF)
        AppliquePeriodes();
}

void TmesureFrequence::AppliquePeriodes()
{
    int paire = 0;
    // Pairs go, in order, to the active channels among 0..3 whose capsule uses EF0, and the loop
    // stops after NbreEF pairs.
    for (int v = 0; v < 4 && paire < m.reconnaissance.NbreEF; ++v) {
        Tvoie &voie = graphe.voie(v);
        if (!voie.active || voie.indexCapsule <= 0 || !TableCapsules()[voie.indexCapsule].UseEF0)
            continue;
        const double f = FrequencePeriode(Mot16Bits(dataPeriode[2 * paire], dataPeriode[2 * paire + 1]));
        ++paire;
        voie.ValeurCourante = f;
        if (f != valeurAbsente && f > voie.Maxi) {
            // The scale is raised with 10% margin, so a frequency of 50 over a maximum of 40 gives
            // 55, and the scale is flagged for redrawing.
            voie.Maxi = 1.1 * f;
            m.controleur.FaireMajEchelle = true;
        }
    }
}
