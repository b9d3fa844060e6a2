// varnel2 [--demo] [--port PATH] [--screenshot FILE] [configuration file]
#include "InterfaceDemo.h"
#include "link/MoteurAcquisition.h"
#include "shell/DialoguesFenetre.h"
#include "shell/InstanceUnique.h"
#include "shell/TraductionsQt.h"
#include "shell/VarnelMainForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QIcon>
#include <QTimer>

#include <cstdio>

namespace {

// Saves the window once the interface is found and its capsules read (or after a while),
// then quits: 0 when saved with the interface found, 2 when saved without it, 1 when not saved.
void CaptureEtQuitte(TVarnelMainForm &fenetre, const QString &fichier)
{
    auto *attente = new QTimer(&fenetre);
    const QDeadlineTimer limite(30000);
    auto pret = std::make_shared<int>(0);
    QObject::connect(attente, &QTimer::timeout, &fenetre, [&fenetre, fichier, limite, attente, pret] {
        TMoteurAcquisition &m = fenetre.moteur();
        const bool trouve = m.lien.ZelmoPresent && m.NbreVoie > 0 && !fenetre.premiereFois;
        // A few live readings after the capsules are known, so the read-outs show values.
        if (trouve)
            ++*pret;
        if (*pret < 8 && !limite.hasExpired())
            return;
        attente->stop();
        if (!fenetre.grab().save(fichier)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(fichier));
            QApplication::exit(1);
            return;
        }
        std::printf("%s\n", qPrintable(fichier));
        if (!trouve)
            std::fprintf(stderr, "varnel2: interface or capsules not found before the screenshot\n");
        QApplication::exit(trouve ? 0 : 2);
    });
    attente->start(250);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Preferences go to the configuration folder "Varnel2", as they went under Software\Varnel2.
    QApplication::setApplicationName(QStringLiteral("Varnel2"));
    QApplication::setApplicationDisplayName(QStringLiteral("Varnel II"));
    // The desktop entry installed with the program: its icon in task bars.
    QGuiApplication::setDesktopFileName(QStringLiteral("varnel2"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icone/varnel2.png")));
    QFont fonte = QApplication::font();
    fonte.setFamilies({QStringLiteral("Calibri"), QStringLiteral("Carlito")});
    QApplication::setFont(fonte);
    ChargeTraductionsQt(app);

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Acquisition avec l'interface Zelmo Varnel II"));
    options.addHelpOption();
    options.addOption({QStringLiteral("demo"), QStringLiteral("Utilise l'interface émulée (zelmo-sim)")});
    options.addOption({QStringLiteral("port"), QStringLiteral("Périphérique série essayé en premier"),
                       QStringLiteral("chemin")});
    options.addOption({QStringLiteral("screenshot"),
                       QStringLiteral("Enregistre une image de la fenêtre une fois l'interface trouvée, puis quitte"),
                       QStringLiteral("fichier")});
    options.addPositionalArgument(QStringLiteral("configuration"), QStringLiteral("Fichier de configuration (.P2)"));
    options.process(app);

    TInstanceUnique instance;
    if (!instance.demarre())
        return 0; // the running copy comes forward

    TInterfaceDemo demo;
    DialoguesFenetre boites;
    TVarnelMainForm::Options reglages;
    reglages.dialogues = &boites;
    reglages.arguments = options.positionalArguments();
    reglages.cheminPort = options.value(QStringLiteral("port"));
    if (options.isSet(QStringLiteral("demo"))) {
        QString erreur;
        if (!demo.demarre(&erreur)) {
            std::fprintf(stderr, "varnel2: %s\n", qPrintable(erreur));
            return 1;
        }
        reglages.cheminPort = demo.peripherique();
        reglages.seulementCheminPort = true;
    }

    TVarnelMainForm fenetre(std::move(reglages));
    QObject::connect(&instance, &TInstanceUnique::activationDemandee, &fenetre, [&fenetre] {
        if (fenetre.isMinimized())
            fenetre.showNormal();
        fenetre.raise();
        fenetre.activateWindow();
    });
    QObject::connect(&instance, &TInstanceUnique::chargementDemande, &fenetre,
                     &TVarnelMainForm::ChargeConfigPressePapiers);
    fenetre.show();
    if (options.isSet(QStringLiteral("screenshot")))
        CaptureEtQuitte(fenetre, options.value(QStringLiteral("screenshot")));
    return app.exec();
}
