// varnel2-cli detect|acquire [options]: the acquisition engine without a window (see --help).
#include "AcquisitionCli.h"
#include "OptionsCli.h"
#include "SessionCli.h"
#include "SortieCli.h"
#include "VueConsole.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

int Erreur(VueConsole &vue, TcodeSortie code, const QString &message)
{
    vue.ecritLigne(QStringLiteral("varnel2-cli : ") + message);
    return code;
}

int Detecte(const OptionsCli &options, VueConsole &vue)
{
    TsessionCli session(options, vue);
    QString erreur;
    if (const TcodeSortie code = session.Detecte(erreur); code != csSucces)
        return Erreur(vue, code, erreur);
    const QByteArray texte = session.Description().toUtf8();
    session.Ferme();
    std::fwrite(texte.constData(), 1, size_t(texte.size()), stdout);
    return csSucces;
}

int Acquiert(const OptionsCli &options, VueConsole &vue)
{
    // Nothing is measured for a page that could not be kept.
    if (!options.sortie.isEmpty())
        if (const auto raison = ObstacleSortie(options.sortie))
            return Erreur(vue, csSortie, TexteEchecEnregistrement(options.sortie, *raison));
    TsessionCli session(options, vue);
    QString erreur;
    if (const TcodeSortie code = session.LitConfiguration(erreur); code != csSucces)
        return Erreur(vue, code, erreur);
    // Keyboard, point-by-point and long-duration set-ups are run as time acquisitions here.
    session.reglages.ModeAcquisition = maTemps;
    if (const TcodeSortie code = session.Detecte(erreur); code != csSucces)
        return Erreur(vue, code, erreur);
    TacquisitionCli acquisition(session, options, vue);
    if (const TcodeSortie code = acquisition.Prepare(erreur); code != csSucces) {
        session.Ferme();
        return Erreur(vue, code, erreur);
    }
    const TcodeSortie code = acquisition.Execute();
    session.Ferme();
    if (const QString bilan = acquisition.Bilan(); !bilan.isEmpty())
        vue.ecritLigne(bilan);
    if (!EcritPage(options.sortie, acquisition.page(), erreur))
        return Erreur(vue, csSortie, erreur);
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Varnel2"));
    VueConsole vue;
    QString erreur;
    const auto options = LitOptionsCli(app.arguments().mid(1), erreur);
    if (!options)
        return Erreur(vue, csUsage, erreur);
    switch (options->commande) {
    case TcommandeCli::Aide: {
        const QByteArray aide = TexteAideCli().toUtf8();
        std::fwrite(aide.constData(), 1, size_t(aide.size()), stdout);
        return csSucces;
    }
    case TcommandeCli::Detecte: return Detecte(*options, vue);
    case TcommandeCli::Acquiert: return Acquiert(*options, vue);
    }
    return csUsage;
}
