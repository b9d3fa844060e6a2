#pragma once

#include "appareil.h"
#include "scenario.h"

#include <gtest/gtest.h>

// Drives the device without a line: bytes in at a given time, the bytes it produced out.
class BancAppareil {
public:
    explicit BancAppareil(const QByteArray &scenario, QStringList defauts = {}, bool rapide = true)
    {
        ScenarioZelmo sc;
        QString erreur;
        EXPECT_TRUE(lisScenario(scenario, &sc, &erreur)) << qPrintable(erreur);
        ListeDefauts liste;
        for (const QString &d : defauts)
            EXPECT_TRUE(lisDefaut(d, &liste, &erreur)) << qPrintable(erreur);
        appareil = std::make_unique<AppareilZelmo>(sc, liste, rapide);
        appareil->setJournal([this](double, const QString &texte) { notes.append(texte); });
    }

    // Sends the bytes at t, lets the device run until t, and takes every byte it produced.
    QByteArray echange(const QByteArray &octets, double t = 0)
    {
        appareil->recoit(octets, t);
        return avance(t);
    }

    QByteArray avance(double t)
    {
        appareil->avance(t);
        QByteArray sortie;
        for (const Emission &e : appareil->emissions())
            sortie += e.octets;
        appareil->emissions().clear();
        return sortie;
    }

    std::unique_ptr<AppareilZelmo> appareil;
    QStringList notes;
};

inline QByteArray hex(const char *texte)
{
    return QByteArray::fromHex(texte);
}
