#pragma once
// Configuration files ".P2": the acquisition set-up (mode, sweep, trigger, display options,
// frequency limits, keyboard variable, calculated channel, page constant) and, optionally,
// the capsule and name expected on each of the four channels. No widgets: the window hands
// in the state to read or write and the few steps that belong to it.

#include "platform/NomFichierP2.h"

#include <QString>

#include <functional>

class TFichierIni;
class TdonneesGraphe;
class Tvoie;
struct TreglagesAcquisition;

// What a configuration reads and writes: the acquisition settings, the graph's own data and
// display settings, and the few other fields below.
struct TcibleConfig {
    TreglagesAcquisition &reglages;
    TdonneesGraphe &graphe;
    bool &monocoupTemporaire;
    bool &ConfigChargeGlb;
    double &FreqMin;
    double &FreqMax;
    bool &CapteurVolt;           // preference "Capteur voltmètre"
    QString &FichierConfig;

    // Sections kept by their own modules (page information, calculated channel); without
    // them the file's sections stay as they are.
    std::function<void(TFichierIni &)> ecritConstante{};
    std::function<void(TFichierIni &)> ecritVoieCalc{};
    std::function<void(const TFichierIni &)> litVoieCalc{};
    // Shows which capsules the file expects (only after a file chosen by the user).
    std::function<void()> montreVerification{};
    // Clears the page and brings the sweep fields up to date after a reading.
    std::function<void()> apresLecture{};
};

// Writes the set-up into the file, over its current content; the channel sections only with
// avecVoies. False when the file could not be written (nobody is told).
bool EcritConfig(const QString &nomFichier, bool avecVoies, TcibleConfig &cible);

// Reads a set-up, found whatever the case of its extension (FichierConfig is then the file
// read). A missing file changes nothing but FichierConfig. Values that do not
// convert take their defaults; a value out of its range ends the reading there and the rest
// keeps its current value. avecVoies: the file was chosen by the user or another program.
// False when the file does not exist.
bool LitConfig(const QString &nomFichier, bool avecVoies, TcibleConfig &cible);
// The same on a file's content already loaded (FichierConfig is left as it is).
void LitConfig(const TFichierIni &fichier, bool avecVoies, TcibleConfig &cible);

// Line of the configuration-check dialog for one channel.
QString TexteVerification(const Tvoie &voie);
