// Arbitrary bytes from the line, in every reception state and both reply modes.
// The input is a run of chunks: a control byte (state, reply mode, edge check), a length
// byte, then that many bytes delivered at once as one data-available event.

#include "MoteurSurLigneMemoire.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static BancMoteur banc;
    banc.nouvelleEntree();
    TMoteurAcquisition &moteur = *banc.moteur;
    PortMemoire &ligne = *banc.ligne;

    PourChaqueMorceau(data, size, [&](uint8_t controle, const QByteArray &octets) {
        moteur.lien.etatAvail = TetatAvail(controle % NbreEtatsAvail);
        moteur.lien.BinaireActif = (controle & 0x80) != 0;
        moteur.reconnaissance.erreurSiFront = (controle & 0x40) != 0;
        if (moteur.lien.etatAvail == eaReco && (controle & 0x20))
            moteur.reconnaissance.reco.nouvelleDemande();
        ligne.recoit(octets);
    });
    QCoreApplication::sendPostedEvents(); // the posted messages run too
    return 0;
}
