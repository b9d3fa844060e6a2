#pragma once
// What the window tests share: waiting on the event loop, message boxes answered without a
// screen, and windows with or without the emulated interface.

#include "model/Dialogues.h"
#include "shell/VarnelMainForm.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

#include <memory>

class SimulateurZelmo;

template <typename Condition>
bool Attend(Condition condition, int ms = 10000)
{
    const QDeadlineTimer fin(ms);
    while (!condition() && !fin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Boxes recorded instead of shown; questions get `reponse`.
class DialoguesEnregistres : public TDialogues
{
public:
    DialoguesEnregistres() { precedent = installeDialogues(this); }
    ~DialoguesEnregistres() override { installeDialogues(precedent); }
    bool confirme(const QString &texte) override
    {
        questions << texte;
        return reponse;
    }
    void afficheErreur(const QString &texte) override { erreurs << texte; }

    QStringList questions, erreurs;
    bool reponse = false;

private:
    TDialogues *precedent = nullptr;
};

// A window on no line at all: the sweep and display rules on channels set by hand.
std::unique_ptr<TVarnelMainForm> FenetreSansInterface();
// A window on the emulator's device only; shown, and back once the capsules are read.
std::unique_ptr<TVarnelMainForm> FenetreSurSimulateur(SimulateurZelmo &sim);

// Makes sockets active as after a recognition: capsule index and name of each.
void BrancheVoies(TVarnelMainForm &fenetre, const QList<QPair<int, QString>> &voies);
