#include "shell/DialoguesFenetre.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

bool DialoguesFenetre::confirme(const QString &texte)
{
    QMessageBox boite(QMessageBox::Question, QApplication::applicationDisplayName(), texte, QMessageBox::NoButton,
                      QApplication::activeWindow());
    QPushButton *oui = boite.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    boite.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    boite.setDefaultButton(oui);
    boite.exec();
    return boite.clickedButton() == oui;
}

void DialoguesFenetre::afficheErreur(const QString &texte)
{
    QMessageBox boite(QMessageBox::Warning, QApplication::applicationDisplayName(), texte, QMessageBox::NoButton,
                      QApplication::activeWindow());
    boite.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    boite.exec();
}
