#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QTimer>

// Placeholder window until the main window lands: it proves the build and the run script.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnel II"));
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({QStringLiteral("demo"), QStringLiteral("Interface émulée")});
    options.addOption({QStringLiteral("screenshot"), QStringLiteral("Enregistre une capture de la fenêtre puis quitte"),
                       QStringLiteral("fichier")});
    options.process(app);

    QLabel window(QStringLiteral("Varnel II"));
    window.setWindowTitle(QStringLiteral("Varnel II"));
    window.resize(550, 380);
    window.show();
    if (options.isSet(QStringLiteral("screenshot"))) {
        const QString file = options.value(QStringLiteral("screenshot"));
        QTimer::singleShot(500, &window, [&] {
            window.grab().save(file);
            QApplication::quit();
        });
    }
    return app.exec();
}
