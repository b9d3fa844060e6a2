#include "OutilsUi.h"

#include "graph/Graphe.h"
#include "link/PortMemoire.h"
#include "link/Reglages.h"
#include "platform/Dossiers.h"
#include "simulateur_zelmo.h"

#include <QFile>

namespace {

// Each window starts from the defaults, not from the set-up the previous one left at close.
void OublieDerniereConfiguration()
{
    QFile::remove(DossierAppli() + QStringLiteral("varnel.P2"));
}

} // namespace

std::unique_ptr<TVarnelMainForm> FenetreSansInterface()
{
    OublieDerniereConfiguration();
    OptionsFenetre options;
    options.port = std::make_unique<PortMemoire>();
    options.seulementCheminPort = true;
    auto fenetre = std::make_unique<TVarnelMainForm>(std::move(options));
    ModeAcquisition = 1;
    ModeSynchro = 3;
    VoieSynchro = AucuneVoieSynchro;
    DureeAcq = 1;
    PeriodeEch = 1.0 / 64;
    IndexVitesse = 0;
    return fenetre;
}

std::unique_ptr<TVarnelMainForm> FenetreSurSimulateur(SimulateurZelmo &sim)
{
    OublieDerniereConfiguration();
    OptionsFenetre options;
    options.cheminPort = sim.peripherique();
    options.seulementCheminPort = true;
    ModeAcquisition = 1;
    ModeSynchro = 3;
    DureeAcq = 1;
    PeriodeEch = 1.0 / 64;
    IndexVitesse = 0;
    auto fenetre = std::make_unique<TVarnelMainForm>(std::move(options));
    fenetre->show();
    TVarnelMainForm *f = fenetre.get();
    Attend([f] { return !f->premiereFois && f->moteur().lien.ZelmoPresent && f->moteur().NbreVoie > 0; });
    return fenetre;
}

void BrancheVoies(TVarnelMainForm &fenetre, const QList<QPair<int, QString>> &voies)
{
    for (int v = 0; v < 4; ++v)
        Graphe->voie(v).active = false;
    for (const auto &[v, nom] : voies) {
        Tcourbe &c = Graphe->voie(v);
        c.active = true;
        c.indexCapsule = 4;
        c.nom = nom;
    }
    fenetre.moteur().NbreVoie = int(voies.size());
}
