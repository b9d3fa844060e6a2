#pragma once
// One time acquisition of varnel2-cli on a detected interface: the sockets, trigger, duration
// and number of points of the command line applied with the parameter panel's rules, the
// acquisition started as "Acquisition" starts it, and the page taken when it is complete, when
// the user stops it (Ctrl+C, as "Arrêt") or when the line is lost.

#include "OptionsCli.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

class TsessionCli;
class VueConsole;

class TacquisitionCli {
public:
    TacquisitionCli(TsessionCli &session, const OptionsCli &options, VueConsole &vue);

    // Checks the capsules against the command line and applies the sweep. csSucces, or the code
    // with `erreur`.
    TcodeSortie Prepare(QString &erreur);
    // Runs the acquisition to its end; the page is then in page().
    TcodeSortie Execute();
    const QByteArray &page() const { return m_page; }
    // "Acquisition terminée : 1000 points en 0.352 s" and the like.
    QString Bilan() const;

private:
    enum class Fin { EnCours, Complete, Arretee, Perdue, Interrompue };

    void Lance();
    void Termine(Fin fin);
    void SurMessage(const QString &texte);
    void Surveille();

    TsessionCli &m_session;
    const OptionsCli &m_options;
    VueConsole &m_vue;
    bool m_lancee = false;
    Fin m_fin = Fin::EnCours;
    QByteArray m_page;
    int m_points = 0;
    int m_voulus = 0;
    QElapsedTimer m_chrono;
    qint64 m_debutNs = -1;
    qint64 m_finFluxNs = -1;
};
