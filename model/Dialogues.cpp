#include "model/Dialogues.h"

#include <cstdio>

namespace {

TDialogues dialoguesParDefaut;
TDialogues *dialoguesCourants = &dialoguesParDefaut;

} // namespace

bool TDialogues::confirme(const QString &texte)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(texte));
    return false;
}

void TDialogues::afficheErreur(const QString &texte)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(texte));
}

TDialogues *installeDialogues(TDialogues *dialogues)
{
    TDialogues *precedent = dialoguesCourants;
    dialoguesCourants = dialogues ? dialogues : &dialoguesParDefaut;
    return precedent;
}

TDialogues &dialogues()
{
    return *dialoguesCourants;
}

bool Confirme(const QString &texte)
{
    return dialoguesCourants->confirme(texte);
}

void AfficheErreur(const QString &texte)
{
    dialoguesCourants->afficheErreur(texte);
}
