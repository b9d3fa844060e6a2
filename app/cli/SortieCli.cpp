#include "SortieCli.h"

#include "export/TexteExport.h"
#include "graph/DonneesGraphe.h"
#include "model/Capsule.h"
#include "model/FormatNombre.h"
#include "platform/EcritureFichier.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace {

QString ChaineJson(const QString &texte)
{
    QString r = QStringLiteral("\"");
    for (const QChar c : texte) {
        switch (c.unicode()) {
        case '"': r += QStringLiteral("\\\""); break;
        case '\\': r += QStringLiteral("\\\\"); break;
        case '\n': r += QStringLiteral("\\n"); break;
        case '\r': r += QStringLiteral("\\r"); break;
        case '\t': r += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                r += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                r += c;
        }
    }
    return r + u'"';
}

QByteArray LignesJson(const TdonneesGraphe &g, TmodeAcquisition mode, double coeffInterp)
{
    const TtableauExport t = TableauExport(g, mode, coeffInterp);
    std::vector<QString> cles;
    for (const QString &nom : t.noms)
        cles.push_back(ChaineJson(nom) + u':');
    QString texte;
    for (const std::vector<double> &ligne : t.lignes) {
        texte += u'{';
        for (size_t k = 0; k < ligne.size(); ++k) {
            if (k > 0)
                texte += u',';
            texte += cles[k] + ReelVersTexte(ligne[k]);
        }
        texte += QStringLiteral("}\n");
    }
    return texte.toUtf8();
}

} // namespace

QByteArray ComposePage(TdonneesGraphe &graphe, TmodeAcquisition mode, double coeffInterp, TformatSortie format,
                       bool versFichier)
{
    NormaliseNoms(graphe, TableCapsules());
    switch (format) {
    case TformatSortie::Texte:
        return OctetsFichier(TexteExport(graphe, mode, coeffInterp), feTexte);
    case TformatSortie::Csv: {
        const QString texte = TexteTableur(graphe, mode, coeffInterp, {}, QLocale::c());
        return versFichier ? OctetsFichier(texte, feTableur) : texte.toUtf8();
    }
    case TformatSortie::Json:
        break;
    }
    return LignesJson(graphe, mode, coeffInterp);
}

std::optional<QString> ObstacleSortie(const QString &chemin)
{
    const QFileInfo fichier(chemin);
    const QFileInfo dossier(fichier.absolutePath());
    TresultatEcriture r;
    if (!dossier.isDir())
        r.cause = ceDossierIntrouvable;
    else if (fichier.isDir())
        r.cause = ceEstUnDossier;
    // The page is written beside the file, then takes its place: the folder must take it.
    else if ((fichier.exists() && !fichier.isWritable()) || !dossier.isWritable())
        r.cause = ceAccesRefuse;
    if (r.reussi())
        return std::nullopt;
    return r.texte();
}

bool EcritPage(const QString &chemin, const QByteArray &octets, QString &erreur)
{
    if (chemin.isEmpty()) {
        const bool ecrit = std::fwrite(octets.constData(), 1, size_t(octets.size()), stdout) == size_t(octets.size())
                           && std::fflush(stdout) == 0;
        if (!ecrit)
            erreur = QStringLiteral("Impossible d'écrire la page sur la sortie standard");
        return ecrit;
    }
    TecritureFichier ecriture;
    const TresultatEcriture r = ecriture.ecrit(chemin, octets);
    if (!r.reussi())
        erreur = TexteEchecEnregistrement(chemin, r.texte());
    return r.reussi();
}

QString TexteEchecEnregistrement(const QString &chemin, const QString &raison)
{
    return QStringLiteral("Impossible d'enregistrer %1 : %2").arg(QDir::toNativeSeparators(chemin), raison);
}
