// zelmo-sim: the emulated Zelmo Varnel II. See docs/simulator.md.
#include "appareil.h"
#include "entrees_vivantes.h"
#include "ligne_pty.h"
#include "options.h"
#include "scenario.h"
#include "serveur.h"
#include "transcription.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int tubeArret[2] = {-1, -1};

void surSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(tubeArret[1], &c, 1);
}

int echec(const QString &message)
{
    std::fprintf(stderr, "zelmo-sim: %s\n", qPrintable(message));
    return 2;
}

bool installeSignaux()
{
    if (::pipe(tubeArret) != 0)
        return false;
    for (const int fd : tubeArret)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = surSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    OptionsSimulateur options;
    QString erreur, aide;
    if (!lisOptions(QCoreApplication::arguments(), &options, &erreur, &aide))
        return echec(erreur);
    if (options.aide) {
        std::fputs(qPrintable(aide), stdout);
        return 0;
    }
    if (options.afficheScenario) {
        std::fputs(texteScenarioParDefaut().constData(), stdout);
        return 0;
    }

    ScenarioZelmo scenario;
    if (options.scenario.isEmpty()) {
        scenario = scenarioParDefaut();
    } else {
        QFile fichier(options.scenario);
        if (!fichier.open(QIODevice::ReadOnly))
            return echec(QStringLiteral("cannot read %1: %2").arg(options.scenario, fichier.errorString()));
        if (!lisScenario(fichier.readAll(), &scenario, &erreur))
            return echec(QStringLiteral("%1: %2").arg(options.scenario, erreur));
    }
    ListeDefauts defauts;
    for (const QString &texte : scenario.defauts + options.defauts)
        if (!lisDefaut(texte, &defauts, &erreur))
            return echec(erreur);

    Transcription transcription;
    if (!options.journal.isEmpty() && !transcription.ouvre(options.journal, &erreur))
        return echec(erreur);
    if (!installeSignaux())
        return echec(QStringLiteral("cannot make the signal pipe"));

    LignePty ligne;
    if (!ligne.ouvre(&erreur))
        return echec(QStringLiteral("cannot open a pseudo-terminal: %1").arg(erreur));
    const QByteArray chemin = QFile::encodeName(ligne.chemin());
    if (!options.lien.isEmpty()) {
        const QByteArray lien = QFile::encodeName(options.lien);
        const QFileInfo info(options.lien);
        if (info.exists() && !info.isSymLink())
            return echec(QStringLiteral("%1 exists and is not a symbolic link").arg(options.lien));
        ::unlink(lien.constData());
        if (::symlink(chemin.constData(), lien.constData()) != 0)
            return echec(QStringLiteral("cannot make the link %1").arg(options.lien));
    }
    std::printf("%s\n", chemin.constData());
    std::fflush(stdout);

    AppareilZelmo appareil(scenario, defauts, options.rapide);
    OptionsServeur optionsServeur;
    optionsServeur.rapide = options.rapide;
    optionsServeur.fdArret = tubeArret[0];
    optionsServeur.fdEntree = options.quitteFinEntree ? STDIN_FILENO : -1;
    EntreesVivantes entrees(options.entrees);
    if (!options.entrees.isEmpty())
        optionsServeur.entrees = &entrees;
    serveLigne(appareil, ligne, transcription, optionsServeur);

    if (!options.lien.isEmpty() && QFileInfo(options.lien).symLinkTarget() == QFileInfo(ligne.chemin()).absoluteFilePath())
        ::unlink(QFile::encodeName(options.lien).constData());
    return 0;
}
