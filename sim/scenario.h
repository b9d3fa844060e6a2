#pragma once

#include "signal_entree.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <limits>

enum class ModeleZelmo { Graphique, Numerique, Rando, Micro, MicroUsb };

// One of the four analogue sockets and the capsule plugged into it.
struct DouilleSimulee {
    int famille = 0;
    int reconnaissance = 0;                      // 0: no capsule
    std::array<GenerateurSignal, 2> entrees;     // raw readings of its first (0..3) and second (4..7) input
    double frequence = 0;                        // pulses per second on its logic input, 0: none
    double retrait = std::numeric_limits<double>::infinity(); // pulled out at this time (s), then empty

    // A capsule is in the socket at time t.
    bool presente(double t) const { return reconnaissance != 0 && t < retrait; }
    bool retiree(double t) const { return t >= retrait; }
};

enum class MouvementFourche { Chute, Oscillation, Vitesse };

// What passes through the optical fork, as a position in metres from the moment counting starts.
struct FourcheSimulee {
    double pas = 0.0018;
    MouvementFourche mouvement = MouvementFourche::Chute;
    double hauteur = 0.5;      // fall: drop, m
    double delai = 0.5;        // fall: still before the drop, s
    double amplitude = 0.05;   // oscillation, m
    double periode = 1.0;      // oscillation, s
    double vitesse = 0.2;      // constant speed, m/s

    double position(double t) const;
};

struct ReveilSimule {
    std::array<int, 6> champs = {0, 0, 0, 0, 0, 0};  // day, hour, minute, delta day, delta hour, delta minute
    int nombre = 0;
};

// One recording of the autonomous memory: its directory entry and the source of its samples.
struct PageSimulee {
    int exercice = 0;                              // 0 generic, 1 heart rate, 2 fall, 3 respiration, 6 dosage
    int jour = 1, mois = 1, heure = 0, minute = 0;
    QList<int> entrees;                            // input codes recorded
    int drapeaux = 0;
    int indicePeriode = 10;
    int echantillons = 0;                          // directory position 13, in the exercise's unit
    std::array<int, 4> familles = {0, 0, 0, 0};
    std::array<int, 4> reconnaissances = {0, 0, 0, 0};
    std::array<int, 16> plages = {};               // directory positions 22..37
    std::array<GenerateurSignal, 8> signaux;       // generic and dosage pages, per input code
    GenerateurSignal cardiaque = GenerateurSignal::constante(72);    // beats per minute
    GenerateurSignal respiration = GenerateurSignal::constante(20);  // breaths per minute
};

// The memory holds 32 pages; a scenario may give more to play a directory longer than that.
constexpr int PagesScenarioMax = 40;

struct ScenarioZelmo {
    ModeleZelmo modele = ModeleZelmo::Graphique;
    QByteArray ligneVersion;                       // reply to ZVERSION, without line end
    QByteArray ligneIdent;                         // reply to ZIDENT
    std::array<int, 8> donneesFront = {};          // edge block at the head of a recognition
    std::array<DouilleSimulee, 4> douilles;
    GenerateurSignal rythmeCardiaque = GenerateurSignal::constante(72);
    GenerateurSignal distanceRadar = GenerateurSignal::constante(1.0);
    FourcheSimulee fourche;
    ReveilSimule reveil;
    QList<PageSimulee> pages;
    QStringList defauts;                           // fault texts, read by defauts.h
};

// Reads a scenario; sections left out keep the defaults above and sockets not given are empty.
bool lisScenario(const QByteArray &texte, ScenarioZelmo *scenario, QString *erreur);

// Applies the [socket0] .. [socket3] sections of a live inputs file (--inputs) onto the sockets:
// the keys given replace their values, the others keep theirs. Any other section is an error;
// false leaves the sockets as they were.
bool lisEntreesVivantes(const QByteArray &texte, std::array<DouilleSimulee, 4> *douilles, QString *erreur);

// The built-in scenario, as the text of a scenario file.
QByteArray texteScenarioParDefaut();
ScenarioZelmo scenarioParDefaut();
