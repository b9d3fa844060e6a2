#pragma once
// The program's message boxes: a Yes/No question and an error with one OK button, over the
// active window. Installed by the program once its application object exists.

#include "model/Dialogues.h"

class DialoguesFenetre : public TDialogues
{
public:
    bool confirme(const QString &texte) override;
    void afficheErreur(const QString &texte) override;
};
