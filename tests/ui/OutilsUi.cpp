#include "OutilsUi.h"

#include "graph/Graphe.h"
#include "link/PortMemoire.h"
#include "platform/Dossiers.h"
#include "simulateur_zelmo.h"

#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QToolBar>

namespace {

// Each window starts from the defaults, not from the set-up the previous one left at close.
void OublieDerniereConfiguration()
{
    QFile::remove(DossierAppli() + QStringLiteral("varnel.P2"));
}

} // namespace

std::unique_ptr<TVarnelMainForm> FenetreSansInterface(TDialogues *dialogues)
{
    OublieDerniereConfiguration();
    OptionsFenetre options;
    options.port = std::make_unique<PortMemoire>();
    options.seulementCheminPort = true;
    options.dialogues = dialogues;
    auto fenetre = std::make_unique<TVarnelMainForm>(std::move(options));
    // The preferences of an earlier test may have chosen long duration or another speed.
    fenetre->reglages() = TreglagesAcquisition();
    return fenetre;
}

std::unique_ptr<TVarnelMainForm> FenetreSurPeripherique(const QString &chemin, TDialogues *dialogues,
                                                        bool derniereConfiguration)
{
    if (!derniereConfiguration)
        OublieDerniereConfiguration();
    OptionsFenetre options;
    options.cheminPort = chemin;
    options.seulementCheminPort = true;
    options.dialogues = dialogues;
    auto fenetre = std::make_unique<TVarnelMainForm>(std::move(options));
    fenetre->show();
    TVarnelMainForm *f = fenetre.get();
    Attend([f] { return !f->premiereFois; });
    return fenetre;
}

std::unique_ptr<TVarnelMainForm> FenetreSurSimulateur(SimulateurZelmo &sim, TDialogues *dialogues,
                                                      bool derniereConfiguration, const QString &chemin)
{
    auto fenetre = FenetreSurPeripherique(chemin.isEmpty() ? sim.peripherique() : chemin, dialogues,
                                          derniereConfiguration);
    TVarnelMainForm *f = fenetre.get();
    Attend([f] { return f->moteur().lien.ZelmoPresent && f->moteur().NbreVoie > 0; });
    return fenetre;
}

void TapeCaracteres(QWidget *champ, const QString &texte)
{
    for (const QChar c : texte) {
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(champ, &appui);
        QKeyEvent relache(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(champ, &relache);
    }
}

void BrancheVoies(TVarnelMainForm &fenetre, const QList<QPair<int, QString>> &voies)
{
    for (int v = 0; v < 4; ++v)
        fenetre.graphe().voie(v).active = false;
    for (const auto &[v, nom] : voies) {
        Tcourbe &c = fenetre.graphe().voie(v);
        c.active = true;
        c.indexCapsule = 4;
        c.nom = nom;
    }
    fenetre.moteur().NbreVoie = int(voies.size());
}

const QByteArray FenetreSurSimulateurTest::scenario = "[interface]\nmodel = graphic\n"
                                                     "[socket0]\nfamily = 0\nrecognition = 80\ninput = sine 512 300 5\n"
                                                     "[socket1]\nfamily = 0\nrecognition = 179\ninput = 215\n";

void FenetreSurSimulateurTest::SetUp()
{
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    fenetre = FenetreSurSimulateur(sim, &dialogues);
    ASSERT_TRUE(fenetre->moteur().lien.ZelmoPresent);
    QObject::connect(fenetre.get(), &TVarnelMainForm::statutChange, fenetre.get(),
                     [this](int panneau, const QString &texte) {
                         if (panneau == 2)
                             statuts << texte;
                     });
}

void FenetreSurSimulateurTest::TearDown()
{
    if (fenetre)
        fenetre->close();
}

void FenetreSurSimulateurTest::clique(QAction *action)
{
    QWidget *bouton = fenetre->ToolBar1->widgetForAction(action);
    ASSERT_TRUE(bouton && bouton->isEnabled()) << qPrintable(action->text());
    QTest::mouseClick(bouton, Qt::LeftButton);
}

bool FenetreSurSimulateurTest::acquisitionFinie()
{
    return Attend([this] { return statuts.contains(QStringLiteral("Acquisition terminée")); });
}

FenetreSurScenario::FenetreSurScenario(const QByteArray &scenario, const QStringList &arguments)
    : sim(arguments, scenario)
{
}

FenetreSurScenario::~FenetreSurScenario()
{
    if (fenetre)
        fenetre->close();
}

::testing::AssertionResult FenetreSurScenario::demarre()
{
    if (!sim.demarre())
        return ::testing::AssertionFailure() << qPrintable(sim.erreur());
    fenetre = FenetreSurSimulateur(sim, &dialogues);
    QObject::connect(fenetre.get(), &TVarnelMainForm::statutChange, fenetre.get(),
                     [this](int panneau, const QString &texte) {
                         if (panneau == 2)
                             statuts << texte;
                     });
    if (!fenetre->moteur().lien.ZelmoPresent || fenetre->moteur().NbreVoie == 0)
        return ::testing::AssertionFailure() << "interface or capsules not found";
    return ::testing::AssertionSuccess();
}

void FenetreSurScenario::clique(QAction *action)
{
    QWidget *bouton = fenetre->ToolBar1->widgetForAction(action);
    ASSERT_TRUE(bouton && bouton->isEnabled()) << qPrintable(action->text());
    QTest::mouseClick(bouton, Qt::LeftButton);
}

bool FenetreSurScenario::attendStatut(const QString &texte, int ms)
{
    return Attend([&] { return statuts.contains(texte); }, ms);
}
