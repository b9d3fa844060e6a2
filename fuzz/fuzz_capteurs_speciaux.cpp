// Arbitrary bytes to the special sensors' decoders (fork counts and records, paced radar
// counts, heart beats, period replies, frequency counts) in any order of states and counters,
// with the fork's and the heart rate's ticks between them, and to their pure processing: no write may land
// outside the 60001-point series, nothing may hang.
// Input: 6 setting bytes, then chunks (a control byte: state and ticks; a length byte; that
// many bytes).

#include "MoteurSurLigneMemoire.h"
#include "link/CapteursSpeciaux.h"
#include "link/DecodeursSpeciaux.h"
#include "link/GrapheSimple.h"
#include "link/ReglagesCapteurs.h"
#include "link/VueMuette.h"
#include "model/Voie.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The special modes, plugged into the engine as InstalleCapteursSpeciaux does, but owned
// here: built for each input on the engine the process keeps, and taken off at its end.
struct ModesSpeciaux {
    ModesSpeciaux(TMoteurAcquisition &m, const TreglagesCapteurs &r)
        : fourchette(m, r), cardiaque(m, r), radar(m, r), frequence(m, r), oxymetre(m), stimulation(m)
    {
    }
    TmodeFourchette fourchette;
    TmodeCardiaque cardiaque;
    TmodeRadar radar;
    TmesureFrequence frequence;
    TetalonnageO2 oxymetre;
    TmoduleStimulation stimulation;
};

// What the special modes change in the engine beyond its line and decoding state, back to a
// new engine's values.
void RemetEtatModes(TMoteurAcquisition &m)
{
    m.controleur.PremiereAcquisition = true;
    m.controleur.FaireMajEchelle = false;
    m.controleur.CardiaqueEnCours = false;
    m.reconnaissance.ModifReconnaissance = false;
    m.reconnaissance.ValeurRadar = 0;
    m.reconnaissance.ValeurFrequence = 60;
    m.programmation.DureeResulMax = 0;
    m.programmation.radarAuto = false;
    m.session.PeriodePermis = false;
    m.commandes.AutoEnCours = false;
    m.commandes.monocoupTemporaire = false;
    m.Timer.setInterval(1000);
    m.InstantDebut = QDateTime();
    m.NbreVoie = 0;
}

// The pure processing of fork records on their own.
void TraiteEnregistrements(const uint8_t *data, size_t size)
{
    const size_t n = size / TailleEnregistrementFotrak;
    std::vector<double> t(n + 1), x(n + 1);
    for (size_t i = 0; i < n; ++i) {
        const EnregistrementFotrak e = LitEnregistrementFotrak(data + i * TailleEnregistrementFotrak);
        t[i] = e.temps * DureeTickFotrak;
        x[i] = (int(e.position) - PositionReposFotrak) * 0.0018;
    }
    TraiteFotrak(t.data(), x.data(), int(n));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static BancMoteur banc;
    static TreglagesCapteurs capteurs;
    static std::optional<ModesSpeciaux> modes;
    if (size < 6)
        return 0;
    TraiteEnregistrements(data, size);
    banc.nouvelleEntree();
    TMoteurAcquisition &moteur = *banc.moteur;
    RemetEtatModes(moteur);
    TreglagesAcquisition &reglages = banc.reglages;
    GrapheSimple &graphe = banc.graphe;
    capteurs = TreglagesCapteurs();
    capteurs.RadarDistance = data[0] & 1;
    capteurs.FotrakPas = (data[0] >> 1) * 1e-4;
    TmodeFourchette &fourchette = modes.emplace(moteur, capteurs).fourchette;
    for (int v = 0; v < 4; ++v) {
        graphe.voie(v).active = (data[1] >> v) & 1;
        graphe.voie(v).indexCapsule = (data[1] >> (v + 4)) & 1 ? 3 : 19;
    }
    reglages.VoieSynchro = data[2] % 5;
    moteur.reconnaissance.NbreEF = data[3] % 6;
    graphe.NbreInter() = (data[4] & 1) ? 60000 : data[5];
    graphe.NbreCourant() = (data[4] & 2) ? 60000 - data[5] : 0;
    // A recording this long has been drawn as it came: the page shown is the page so far.
    graphe.NbreAff() = graphe.NbreCourant();
    moteur.etatAcq = (data[4] & 4) ? eaAttenteResul : eaStop;
    moteur.programmation.indexPeriode = 0;
    moteur.lien.premierOctet = true;

    const TetatAvail etats[] = {eaStopFotrak, eaLitFotrak, eaRadarAuto, eaCardiaque, eaPeriode};
    bool premiereLecture = true;
    PourChaqueMorceau(data + 6, size - 6, [&](uint8_t controle, const QByteArray &octets) {
        const TetatAvail etat = etats[controle % 5];
        if (moteur.lien.etatAvail != etat) {
            moteur.lien.etatAvail = etat;
            moteur.programmation.indexPeriode = 0;
            // Records come only after a count, which announces them (the chunk's own, here)
            // and starts the page again at its first point. Without it, every record would
            // end a read-out and process the whole series again, which the program never does.
            if (etat == eaLitFotrak) {
                const int enregistrements = std::max(int(octets.size()) / TailleEnregistrementFotrak, 1);
                if (premiereLecture && graphe.NbreCourant() > 0) {
                    // The input's first read-out may come late in the longest count there is
                    // (65,535 records): the page's points are its records so far and, with
                    // the counters preset near the series' end, those past it are dropped.
                    fourchette.recus = std::min(graphe.NbreCourant(), TailleVecteur - 1);
                    fourchette.nbreEnregistrements = 65535;
                } else {
                    fourchette.recus = 0;
                    fourchette.nbreEnregistrements = enregistrements;
                }
                premiereLecture = false;
                graphe.NbreCourant() = fourchette.recus;
                graphe.NbreInter() = std::min(fourchette.nbreEnregistrements, TailleVecteur - 1);
            }
        }
        if (controle & 0x80)
            moteur.etatAcq = eaAttenteResul;
        // The frequency reading asks and waits for its reply: the chunk is that reply, any
        // value, given whole so that nothing waits.
        if ((controle & 0x10) && octets.size() >= 2 && moteur.crochets.MesureFrequence) {
            banc.ligne->repond = [octets](const QByteArray &) { return octets; };
            moteur.crochets.MesureFrequence();
            banc.ligne->repond = nullptr;
        } else {
            banc.ligne->recoit(octets, false);
            moteur.lien.TriggerAvail();
        }
        if (moteur.crochets.TickFotrak)
            moteur.crochets.TickFotrak();
        if ((controle & 0x20) && moteur.crochets.TickCardiaque)
            moteur.crochets.TickCardiaque();
    });
    banc.nouvelleEntree(); // what this input posted runs with its modes still there
    modes.reset();
    return 0;
}
