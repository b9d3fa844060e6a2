#pragma once
// The engine with its memory read against zelmo-sim: a scenario with pages, a detection that
// finds the interface and reads its directory, and a recording double of the memory panel.

#include "VueEnregistreuse.h"
#include "link/GrapheSimple.h"
#include "link/MemoireInterface.h"
#include "link/MoteurAcquisition.h"
#include "link/VueMemoire.h"
#include "model/Reveil.h"
#include "simulateur_zelmo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

struct VueMemoireEnregistreuse : VueMemoire {
    int nbrePages = 0, pageMontree = 0;
    QString date, remarque;
    void montrePages(int n, int page) override
    {
        nbrePages = n;
        pageMontree = page;
    }
    void setDatePage(const QString &texte) override { date = texte; }
    void setRemarquePage(const QString &texte) override { remarque = texte; }
};

template <typename Condition>
bool Attend(Condition condition, int ms = 8000)
{
    const QDeadlineTimer fin(ms);
    while (!condition() && !fin.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

struct BancMemoire {
    explicit BancMemoire(const QByteArray &scenario, QStringList arguments = {QStringLiteral("--fast")})
        : sim(std::move(arguments), scenario)
    {
    }

    // Starts the emulator and runs the detection; false when the interface is not found.
    bool demarre()
    {
        if (!sim.demarre())
            return false;
        moteur.session.enumerePorts = [this] { return QStringList{sim.peripherique()}; };
        moteur.Timer.setInterval(50); // the window sets it per mode; ticks here need not wait a second
        memoire.horloge = [] { return QDateTime(QDate(2026, 6, 1), QTime(9, 0)); };
        memoire.delaiRepertoireMs = 400;
        moteur.etatAcq = eaAttenteSynchro; // so that pageLue() waits for a page, not the start
        moteur.session.DetecteInterface();
        return moteur.lien.ZelmoPresent;
    }

    // The page shown has been read to its end (or given up).
    bool pageLue(int ms = 8000)
    {
        return Attend([this] { return moteur.etatAcq == eaTerminee && moteur.lien.etatAvail == eaNone; }, ms);
    }

    Tvoie &voie(int v) { return graphe.voie(v); }
    int points() { return graphe.NbreAff(); }

    SimulateurZelmo sim;
    TreglagesAcquisition reglages;
    VueEnregistreuse vue;
    GrapheSimple graphe{reglages};
    TMoteurAcquisition moteur{vue, graphe, reglages};
    TReveil reveil;
    VueMemoireEnregistreuse panneau;
    TmemoireInterface &memoire = moteur.ajouteModule<TmemoireInterface>(graphe.g, reveil, panneau);
};
