#pragma once
// The engine's view in a terminal: what the window would show in its status bar and progress
// bar goes to standard error (a bar on a terminal, plain lines otherwise); error boxes become
// messages; questions are answered "No".

#include "link/VueMuette.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <functional>

class VueConsole : public VueMuette {
public:
    explicit VueConsole(std::FILE *flux = stderr);

    // Progress is shown only while an acquisition runs.
    void montreProgression(bool montre);
    // Each new text of status panel 2 (messages) is handed here first.
    std::function<void(const QString &)> surMessage;
    QString dernierMessage() const { return m_message; }

    void setStatut(int panneau, const QString &texte) override;
    void setProgression(int valeur) override;
    void setProgressionMax(int maximum) override;
    void afficheErreur(const QString &texte) override;

    // A line of its own on standard error (after the bar, if one is drawn).
    void ecritLigne(const QString &texte);

private:
    void dessine(int valeur);

    std::FILE *m_flux;
    bool m_terminal;
    bool m_progression = false;
    bool m_barreOuverte = false;
    int m_maximum = 0;
    int m_dernier = -1;
    QString m_message;
    QElapsedTimer m_depuisLigne;
};
