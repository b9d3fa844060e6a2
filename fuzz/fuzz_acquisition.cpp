// Arbitrary sample streams to the acquisition decoders in every state, with arbitrary
// programs and counters: no write may land outside the 60001-point series.
// Input: 12 setting bytes, then chunks (a state byte, a length byte, that many bytes).

#include "MoteurSurLigneMemoire.h"
#include "link/Programme.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static BancMoteur banc;
    if (size < 12)
        return 0;
    banc.nouvelleEntree();
    TMoteurAcquisition &moteur = *banc.moteur;
    PortMemoire &ligne = *banc.ligne;
    TreglagesAcquisition &reglages = banc.reglages;
    GrapheSimple &graphe = banc.graphe;

    // A program as the settings would build it, then counters pushed anywhere.
    DemandeProgramme demande;
    for (int v = 0; v < 4; ++v) {
        demande.actives[size_t(v)] = (data[0] >> v) & 1;
        demande.codes[size_t(v)] = char('0' + v + ((data[0] >> (v + 4)) & 1) * 4);
        demande.secondeGamme = demande.secondeGamme || (demande.actives[size_t(v)] && ((data[0] >> (v + 4)) & 1));
        graphe.voie(v).active = demande.actives[size_t(v)];
    }
    demande.PeriodeEch = (data[1] | data[2] << 8) * 1e-5;
    demande.NbreInter = int(data[3] | data[4] << 8 | (data[5] & 1) << 16);
    demande.seuil = data[5] & 2;
    const ProgrammeZelmo p = ConstruitProgramme(demande);
    moteur.programmation.VoieDebut = p.VoieDebut;
    std::copy(p.VoieSuivante.begin(), p.VoieSuivante.end(), moteur.programmation.VoieSuivante);
    const int nmax = int(data[6] | data[7] << 8 | (data[5] & 8) << 13);
    moteur.programmation.NmaxSynchro = (data[5] & 4) ? nmax : p.NmaxSynchro;
    graphe.NbreInter() = (data[5] & 16) ? int(data[3] | data[4] << 8) * 3 : p.NbreInter;
    graphe.NbreCourant() = (data[5] & 32) ? 60001 - int(data[6]) * (data[7] & 1 ? 1 : 300) : 0;
    graphe.PreAcq() = data[8] / 200.0;
    graphe.valeurSynchro() = qint16(data[9] * 4);
    graphe.montant() = data[10] & 1;
    reglages.VoieSeuil = (data[10] >> 1) & 3;
    moteur.decodeurs.AttenteSeuil = data[10] & 8;
    moteur.MemoEnCours = data[10] & 16;
    moteur.decodeurs.pasMemo = data[11] % 8;
    moteur.decodeurs.compteurMemo = 0;
    reglages.ModeSynchro = TmodeSynchro((data[10] >> 5) % NbreModesSynchro);
    moteur.programmation.ordreLance = "ZGOI";
    moteur.programmation.ordreResul = "ZRESUL! 0 10";
    moteur.decodeurs.VoieCourante = moteur.programmation.VoieDebut;
    moteur.lien.premierOctet = true;

    static const TetatAvail etats[] = {eaResul, eaAttenteSeuil, eaDosage, eaNone};
    // A marked chunk repeats its bytes: with the counters preset near the end of the series, a
    // short input reaches past them. The repeats of an input are bounded: 2,048 bytes cross
    // the last 255 points of four channels, and every byte costs the same decoding.
    qsizetype repetitionsPermises = 2048;
    size_t i = 12;
    while (i + 2 <= size) {
        const TetatAvail etat = etats[data[i] % 4];
        // Waiting for the threshold again after a trigger is a new acquisition's wait, which
        // starts its block over (the program never waits on the page a trigger began): a
        // trigger then moves the points of one block, not the whole page at every chunk.
        if (etat == eaAttenteSeuil && moteur.decodeurs.FinBlocSeuil >= 0) {
            moteur.decodeurs.OublieBlocSeuil();
            graphe.NbreCourant() = 0;
        }
        moteur.lien.etatAvail = etat;
        const size_t longueur = std::min<size_t>(data[i + 1], size - i - 2);
        QByteArray octets(reinterpret_cast<const char *>(data + i + 2), qsizetype(longueur));
        if (data[i] & 0x80 && !octets.isEmpty() && repetitionsPermises > 0) {
            const qsizetype fois = repetitionsPermises / octets.size() + 1;
            repetitionsPermises -= (fois - 1) * octets.size();
            octets = octets.repeated(fois);
        }
        i += 2 + longueur;
        const int avant = graphe.NbreCourant();
        ligne.recoit(octets, false);
        moteur.lien.TriggerAvail();
        // Past the series' end: a write beyond them would have gone unnoticed in the next one.
        if (graphe.NbreCourant() > TailleVecteur && graphe.NbreCourant() > avant)
            __builtin_trap();
    }
    banc.nouvelleEntree();
    return 0;
}
