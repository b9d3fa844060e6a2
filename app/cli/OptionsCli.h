#pragma once
// The command line of varnel2-cli: the command, its options, and what a mistake in them says.

#include "link/Reglages.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the program returns; --help and the README list them.
enum TcodeSortie {
    csSucces = 0,
    csUsage = 1,        // unknown command or option, a value outside the rules
    csNonTrouve = 2,    // no interface found
    csConfig = 3,       // the .P2 file is missing or unreadable
    csSortie = 4,       // the output file cannot be written
    csIncomplete = 5,   // line lost or stream stopped short: the points received are written
    csImpossible = 6,   // no capsule, a socket asked for without one, a mode the capsules impose
    csArret = 130,      // stopped by Ctrl+C (as "Arrêt"): the points received are written
};

enum class TcommandeCli { Aide, Detecte, Acquiert };
enum class TformatSortie { Texte, Csv, Json };
// The triggers a command line may ask; the interface's edge needs a synchro capsule.
enum class TdeclenchementCli { Espace, Relaxe, Front, Seuil };

struct OptionsCli {
    TcommandeCli commande = TcommandeCli::Aide;
    QString port;                 // --port: the device searched
    bool demo = false;            // --demo: the emulated interface
    QString config;               // --config: a .P2 set-up
    std::optional<double> duree;  // --duration, seconds
    std::optional<int> points;    // --points
    std::optional<std::array<bool, 4>> voies; // --sockets
    std::optional<TdeclenchementCli> declenchement; // --trigger; else the one the capsules set
    QString sortie;               // --out; empty: standard output
    TformatSortie format = TformatSortie::Texte;
    int indexVitesse = 0;         // --speed, index of TableBauds
};

// The command line without the program's name. On a mistake, `erreur` says it in French and
// nothing is returned.
std::optional<OptionsCli> LitOptionsCli(const QStringList &arguments, QString &erreur);

// The text of --help: commands, options and exit codes.
QString TexteAideCli();
