#pragma once
// What the channel-settings tests share: a window on four capsules of the emulated interface,
// and the modal dialogs driven from inside their own event loop.

#include "OutilsUi.h"

#include "channels/PanneauVoies.h"
#include "graph/Graphe.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs `action` on the next modal dialog of type D once it is up (looked for every 20 ms, for
// 10 s at most, without blocking what opens it); `action` must close it: a dialog left open is a
// failure, and is closed so that the test goes on.
template <typename D>
void Pendant(const std::function<void(D &)> &action, int essais = 500)
{
    QTimer::singleShot(essais == 500 ? 0 : 20, [action, essais] {
        D *d = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!d) {
            if (essais > 0)
                Pendant<D>(action, essais - 1);
            else
                ADD_FAILURE() << "no " << D::staticMetaObject.className();
            return;
        }
        action(*d);
        if (d->isVisible()) {
            ADD_FAILURE() << D::staticMetaObject.className() << " stayed open";
            d->reject();
        }
    });
}

// pH-metre (slot 16) at raw 300 on socket 0, +-2 V voltmeter (slot 8) at 520 on socket 1,
// +-20 hPa relative pressure (slot 22, second range on input 6) on socket 2, CO2 with two
// software ranges (slot 56) on socket 3.
inline const QByteArray scenarioVoies = "[interface]\nmodel = graphic\n"
                                        "[socket0]\nfamily = 0\nrecognition = 152\ninput = 300\n"
                                        "[socket1]\nfamily = 0\nrecognition = 70\ninput = 520\n"
                                        "[socket2]\nfamily = 0\nrecognition = 206\ninput = 512\ninput2 = 768\n"
                                        "[socket3]\nfamily = 1\nrecognition = 75\ninput = 400\n";

class VoiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
        fenetre = FenetreSurSimulateur(sim, &dialogues);
        ASSERT_TRUE(fenetre->moteur().lien.ZelmoPresent);
        ASSERT_TRUE(Attend([this] { return fenetre->moteur().NbreVoie == 4; }));
    }
    void TearDown() override
    {
        if (fenetre)
            fenetre->close();
    }

    Tcourbe &voie(int v) { return fenetre->graphe().voie(v); }
    // A click on the channel's panel, as the user opens its settings.
    void cliqueVoie(int v) { QTest::mouseClick(fenetre->PanelVoies->boite(v), Qt::LeftButton); }
    // Sets socket v's first input to a raw reading.
    void entree(int v, int brut)
    {
        ASSERT_TRUE(sim.changeEntrees(QStringLiteral("[socket%1]\ninput = %2\n").arg(v).arg(brut).toLatin1()));
    }

    // Saves the set-up with its channels under `fichier`, closes the program, and starts it
    // again on a fresh emulator with that file named on its command line, as a teacher does
    // from one lab to the next; back once its capsules are found.
    void redemarreAvec(const QString &fichier)
    {
        fenetre->choisitFichierP2 = [fichier](bool) { return fichier; };
        fenetre->SaveConfigClick();
        fenetre->close();
        fenetre.reset();
        autre = std::make_unique<SimulateurZelmo>(QStringList{QStringLiteral("--fast")}, scenarioVoies);
        ASSERT_TRUE(autre->demarre()) << qPrintable(autre->erreur());
        OptionsFenetre options;
        options.cheminPort = autre->peripherique();
        options.seulementCheminPort = true;
        options.dialogues = &dialogues;
        options.arguments = QStringList{fichier};
        fenetre = std::make_unique<TVarnelMainForm>(std::move(options));
        fenetre->show();
        ASSERT_TRUE(Attend([&] { return !fenetre->premiereFois && fenetre->moteur().NbreVoie == 4; }));
    }

    SimulateurZelmo sim{{QStringLiteral("--fast")}, scenarioVoies};
    std::unique_ptr<SimulateurZelmo> autre;
    DialoguesEnregistres dialogues;
    std::unique_ptr<TVarnelMainForm> fenetre;
};
