#pragma once
// What the window tests share: waiting on the event loop, message boxes answered without a
// screen, and windows with or without the emulated interface.

#include "Attente.h"
#include "DialoguesEnregistres.h"
#include "shell/VarnelMainForm.h"
#include "simulateur_zelmo.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <memory>

// A window on no line at all: the sweep and display rules on channels set by hand. Its boxes
// go to `dialogues` when given.
std::unique_ptr<TVarnelMainForm> FenetreSansInterface(TDialogues *dialogues = nullptr);
// A window searching only `chemin`; shown, and back once its first detection is over, found or
// not. It starts from the defaults unless `derniereConfiguration`: then from the set-up the last
// window saved. Its boxes go to `dialogues` when given.
std::unique_ptr<TVarnelMainForm> FenetreSurPeripherique(const QString &chemin, TDialogues *dialogues = nullptr,
                                                        bool derniereConfiguration = false);
// A window on the emulator's device only (or on `chemin`, a link to it); shown, and back once
// the capsules are read.
std::unique_ptr<TVarnelMainForm> FenetreSurSimulateur(SimulateurZelmo &sim, TDialogues *dialogues = nullptr,
                                                      bool derniereConfiguration = false, const QString &chemin = {});

// Typed characters, one key press and release each, characters outside ASCII included (which
// QTest::keyClicks cannot type).
void TapeCaracteres(QWidget *champ, const QString &texte);

// Makes sockets active as after a recognition: capsule index and name of each.
void BrancheVoies(TVarnelMainForm &fenetre, const QList<QPair<int, QString>> &voies);

// A window on the emulator (fast, a sine on socket 0 and a constant on socket 1) with every text
// of status panel 2 recorded, for tests that drive it as a user would.
class FenetreSurSimulateurTest : public ::testing::Test
{
protected:
    static const QByteArray scenario;

    void SetUp() override;
    void TearDown() override;
    // Clicks the tool button of an action, as the user does.
    void clique(QAction *action);
    bool acquisitionFinie();

    SimulateurZelmo sim{{QStringLiteral("--fast")}, scenario};
    DialoguesEnregistres dialogues;
    std::unique_ptr<TVarnelMainForm> fenetre;
    QStringList statuts;
};

// A window on the emulator playing `scenario` (fast unless other arguments are given), every
// text of status panel 2 recorded; for tests that need an interface of their own.
class FenetreSurScenario
{
public:
    explicit FenetreSurScenario(const QByteArray &scenario, const QStringList &arguments = {QStringLiteral("--fast")});
    ~FenetreSurScenario();
    // Starts the emulator, then the window once it has read the capsules.
    ::testing::AssertionResult demarre();
    // Clicks the tool button of an action, as the user does.
    void clique(QAction *action);
    // Waits until status panel 2 has shown `texte`.
    bool attendStatut(const QString &texte, int ms = 10000);

    SimulateurZelmo sim;
    DialoguesEnregistres dialogues;
    std::unique_ptr<TVarnelMainForm> fenetre;
    QStringList statuts;
};

// Runs `action` on the modal dialog `dialogue()` returns once `pret` holds for it (shown, by
// default), without blocking what opens it; a dialog that never gets there is a failure.
template <typename D>
void QuandPret(std::function<D *()> dialogue, std::function<void(D *)> action,
               std::function<bool(D *)> pret = [](D *d) { return d->isVisible(); }, int essais = 500)
{
    QTimer::singleShot(20, [dialogue, action, pret, essais] {
        D *d = dialogue();
        if (d && pret(d))
            action(d);
        else if (essais > 0)
            QuandPret<D>(dialogue, action, pret, essais - 1);
        else
            ADD_FAILURE() << "the dialog did not open";
    });
}
