#pragma once

#include <QString>

// The short message boxes of the core. The window installs an implementation with widgets;
// without one, questions are answered "No" and errors go to stderr.
class TDialogues
{
public:
    virtual ~TDialogues() = default;
    // Yes/No question; true when the user answered Yes.
    virtual bool confirme(const QString &texte);
    // Error box with one OK button.
    virtual void afficheErreur(const QString &texte);
};

// Installs the process-wide implementation (not owned; nullptr restores the default one)
// and returns the previous one.
TDialogues *installeDialogues(TDialogues *dialogues);
TDialogues &dialogues();

bool Confirme(const QString &texte);
void AfficheErreur(const QString &texte);
