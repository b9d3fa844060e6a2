// Serial ports as a Linux user meets them, in the real window: a device refused to this
// account, a device another program holds, and an adapter plugged in (or pulled out and plugged
// back) while the "non trouvé" panel is shown.
#include "OutilsUi.h"

#include "PortsRefuses.h"
#include "link/AccesPort.h"
#include "link/Reglages.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QByteArray Scenario = "[interface]\nmodel = graphic\n"
                            "[socket0]\nfamily = 0\nrecognition = 80\ninput = 300\n";

// A window that searches the devices `ports` lists, or only `peripherique`; shown, and back
// once its first search is over.
std::unique_ptr<TVarnelMainForm> Fenetre(const QString &peripherique, const QStringList *ports = nullptr)
{
    OptionsFenetre options;
    options.cheminPort = peripherique;
    options.seulementCheminPort = ports == nullptr;
    auto fenetre = std::make_unique<TVarnelMainForm>(std::move(options));
    fenetre->reglages() = TreglagesAcquisition();
    if (ports)
        fenetre->moteur().session.enumerePorts = [ports] { return *ports; };
    fenetre->show();
    TVarnelMainForm *f = fenetre.get();
    Attend([f] { return !f->premiereFois; });
    return fenetre;
}

bool Trouvee(TVarnelMainForm &f)
{
    return f.moteur().lien.ZelmoPresent && f.moteur().NbreVoie > 0 && !f.PanelAbsent->isVisible();
}

QString Aide(TVarnelMainForm &f)
{
    return f.AideAbsentLabel->isVisible() ? f.AideAbsentLabel->text() : QString();
}

} // namespace

TEST(PortsSerie, AccesRefuseDitLaCommandeQuiAjouteLeCompteAuGroupe)
{
    SimulateurZelmo sim({QStringLiteral("--fast")}, Scenario);
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    const PeripheriqueRefuse refuse(sim.peripherique());
    if (!refuse.impossible.isEmpty())
        GTEST_SKIP() << qPrintable(refuse.impossible);
    const QString &groupe = refuse.groupe;

    auto fenetre = Fenetre(sim.peripherique());
    EXPECT_TRUE(fenetre->PanelAbsent->isVisible());
    const QString compte = CompteUtilisateur();
    EXPECT_EQ(Aide(*fenetre),
              QStringLiteral("Accès refusé à %1 : le compte « %2 » n'est pas dans le groupe « %3 » qui peut "
                             "l'ouvrir. Un administrateur l'y ajoute par la commande\n"
                             "    sudo usermod -aG %3 %2\n"
                             "puis fermez la session et ouvrez-la de nouveau.")
                  .arg(sim.peripherique(), compte, groupe));
    // The panel shows the whole text beside its buttons.
    EXPECT_TRUE(fenetre->PanelAbsent->geometry().contains(fenetre->AideAbsentLabel->geometry()));
    EXPECT_GE(fenetre->AideAbsentLabel->height(), fenetre->AideAbsentLabel->heightForWidth(fenetre->AideAbsentLabel->width()));
    EXPECT_TRUE(sim.commandesRecues().isEmpty());
}

TEST(PortsSerie, PeripheriqueTenuDitQuelProgrammeLeTient)
{
    SimulateurZelmo sim({QStringLiteral("--fast")}, Scenario);
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    const QString dossier = DossierVerrousEcrivable();
    if (dossier.isEmpty())
        GTEST_SKIP() << "no lock folder is writable here";
    const ProcessusTemoin detenteur;
    const FichierTemporaire verrou{dossier + QLatin1Char('/') + NomFichierVerrou(sim.peripherique())};
    QFile f(verrou.chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(VerrouUucp(detenteur.pid()));
    f.close();

    auto fenetre = Fenetre(sim.peripherique());
    EXPECT_TRUE(fenetre->PanelAbsent->isVisible());
    EXPECT_EQ(Aide(*fenetre), QStringLiteral("%1 est utilisé par le programme « sleep » (processus %2). Fermez-le, "
                                             "puis cliquez ci-dessous.")
                                  .arg(sim.peripherique())
                                  .arg(detenteur.pid()));
    EXPECT_TRUE(sim.commandesRecues().isEmpty());

    // The other program closes: "Vérifier puis cliquer ici" finds the interface.
    QFile::remove(verrou.chemin);
    fenetre->ComBtn->click();
    EXPECT_TRUE(Attend([&] { return Trouvee(*fenetre); }));
}

TEST(PortsSerie, UnAdaptateurBrancheEstEssayeSansClic)
{
    QStringList ports;
    auto fenetre = Fenetre({}, &ports);
    ASSERT_TRUE(fenetre->PanelAbsent->isVisible());
    EXPECT_TRUE(Aide(*fenetre).startsWith(QStringLiteral("Aucun port série")));

    SimulateurZelmo premier({QStringLiteral("--fast")}, Scenario);
    ASSERT_TRUE(premier.demarre()) << qPrintable(premier.erreur());
    ports << premier.peripherique();
    ASSERT_TRUE(Attend([&] { return Trouvee(*fenetre); }));
    EXPECT_TRUE(premier.commandesRecues().contains("ZRECO"));

    // Pulled out: the line vanishes. Plugged back, it comes under another name.
    premier.tue();
    ports.clear();
    ASSERT_TRUE(Attend([&] { return fenetre->PanelAbsent->isVisible(); }));
    SimulateurZelmo second({QStringLiteral("--fast")}, Scenario);
    ASSERT_TRUE(second.demarre()) << qPrintable(second.erreur());
    ports << second.peripherique();
    ASSERT_TRUE(Attend([&] { return Trouvee(*fenetre); }));
    EXPECT_TRUE(second.commandesRecues().contains("ZRECO"));
    EXPECT_FALSE(fenetre->ComBtn->isVisible());
}
