// Arbitrary bytes from the line, in every reception state and both reply modes.
// The input is a run of chunks: a control byte (state, reply mode, edge check), a length
// byte, then that many bytes delivered at once as one data-available event.

#include "MoteurSurLigneMemoire.h"
#include "link/GrapheSimple.h"
#include "link/MoteurAcquisition.h"
#include "link/PortMemoire.h"
#include "link/VueMuette.h"
#include "model/Voie.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ApplicationFuzz();
    static VueMuette vue;
    static TreglagesAcquisition reglages;
    static GrapheSimple graphe(reglages);
    RemetAZero(reglages, graphe);
    const MoteurEnMemoire banc = MoteurSurLigneMemoire(vue, graphe, reglages);
    TMoteurAcquisition &moteur = *banc.moteur;
    PortMemoire &ligne = *banc.ligne;

    size_t i = 0;
    while (i + 2 <= size) {
        const uint8_t controle = data[i];
        const size_t longueur = std::min<size_t>(data[i + 1], size - i - 2);
        i += 2;
        moteur.lien.etatAvail = TetatAvail(controle % NbreEtatsAvail);
        moteur.lien.BinaireActif = (controle & 0x80) != 0;
        moteur.reconnaissance.erreurSiFront = (controle & 0x40) != 0;
        if (moteur.lien.etatAvail == eaReco && (controle & 0x20))
            moteur.reconnaissance.reco.nouvelleDemande();
        ligne.recoit(QByteArray(reinterpret_cast<const char *>(data + i), qsizetype(longueur)));
        i += longueur;
    }
    QCoreApplication::processEvents(); // the posted messages run too
    return 0;
}
