#include "platform/Dossiers.h"

#include <QDir>

QString DossierSpecial(QStandardPaths::StandardLocation dossier)
{
    QString chemin = QStandardPaths::writableLocation(dossier);
    if (chemin.isEmpty())
        return {};
    if (!chemin.endsWith(QLatin1Char('/')))
        chemin += QLatin1Char('/');
    return chemin;
}

QString DossierTabulor(const QString &base)
{
    if (base.isEmpty())
        return {};
    QString chemin = base;
    if (!chemin.endsWith(QLatin1Char('/')))
        chemin += QLatin1Char('/');
    chemin += QStringLiteral("Tabulor/");
    QDir().mkpath(chemin);
    return chemin;
}

const QString &DossierDocuments()
{
    static const QString chemin = DossierTabulor(DossierSpecial(QStandardPaths::DocumentsLocation));
    return chemin;
}

const QString &DossierAppli()
{
    // The generic data folder is the one other programs (Tabulor) find without knowing our name.
    static const QString chemin = DossierTabulor(DossierSpecial(QStandardPaths::GenericDataLocation));
    return chemin;
}
