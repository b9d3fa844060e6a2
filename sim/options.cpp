/*
 * Turns the command line into OptionsSimulateur with QCommandLineParser. It returns an error text
 * instead of exiting, so the caller chooses how to report it.
 */
#include "options.h"

#include <QCommandLineParser>

bool lisOptions(const QStringList &arguments, OptionsSimulateur *options, QString *erreur, QString *texteAide)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Emulated Zelmo Varnel II on a pseudo-terminal. Prints the device path on its first line,\n"
        "then serves until SIGTERM or SIGINT."));
    // Help is declared as an ordinary option and only recorded in options->aide; showing texteAide
    // is up to the caller.
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption scenario(QStringLiteral("scenario"), QStringLiteral("Read the interface from this scenario file."),
                                      QStringLiteral("file"));
    const QCommandLineOption rapide(QStringLiteral("fast"), QStringLiteral("Do not pace bytes or wait for timed acquisitions."));
    const QCommandLineOption journal(QStringLiteral("log"), QStringLiteral("Write a transcript of every byte in and out."),
                                     QStringLiteral("file"));
    const QCommandLineOption lien(QStringLiteral("link"), QStringLiteral("Make a symbolic link to the device (removed at exit)."),
                                  QStringLiteral("path"));
    const QCommandLineOption entrees(QStringLiteral("inputs"),
                                     QStringLiteral("Re-read the sockets' inputs from this file whenever it changes."),
                                     QStringLiteral("file"));
    const QCommandLineOption defaut(QStringLiteral("fault"),
                                    QStringLiteral("Inject a fault: COMMAND[#N]:KIND[=VALUE] or foreign (repeatable)."),
                                    QStringLiteral("fault"));
    const QCommandLineOption finEntree(QStringLiteral("quit-on-stdin-eof"), QStringLiteral("Stop when standard input ends."));
    const QCommandLineOption afficheScenario(QStringLiteral("print-scenario"),
                                             QStringLiteral("Print the built-in scenario and exit."));
    p.addOptions({aide, scenario, rapide, journal, lien, entrees, defaut, finEntree, afficheScenario});
    *texteAide = p.helpText();
    // On failure options is left untouched, since its fields are written only after both checks
    // pass.
    if (!p.parse(arguments)) {
        *erreur = p.errorText();
        return false;
    }
    // The emulator takes no positional arguments; only the first stray one is named in the
    // message.
    if (!p.positionalArguments().isEmpty()) {
        *erreur = QStringLiteral("unexpected argument %1").arg(p.positionalArguments().first());
        return false;
    }
    options->aide = p.isSet(aide);
    // value returns an empty string for an option not given, which for scenario means the built-in
    // one.
    options->scenario = p.value(scenario);
    options->rapide = p.isSet(rapide);
    options->journal = p.value(journal);
    options->lien = p.value(lien);
    options->entrees = p.value(entrees);
    // Every --fault given is kept, in command-line order.
    options->defauts = p.values(defaut);
    options->quitteFinEntree = p.isSet(finEntree);
    options->afficheScenario = p.isSet(afficheScenario);
    return true;
}
