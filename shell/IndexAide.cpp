#include "shell/IndexAide.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

const QString TIndexAide::fichierIndex = QStringLiteral(":/aide/aide.json");

namespace {

// Pages are named relative to the index file; a name may carry an anchor.
QUrl PageDe(const QUrl &base, const QString &nom)
{
    return base.resolved(QUrl(nom));
}

QList<EntreeSommaire> LitSommaire(const QJsonArray &tableau, const QUrl &base)
{
    QList<EntreeSommaire> entrees;
    for (const QJsonValue &v : tableau) {
        const QJsonObject o = v.toObject();
        EntreeSommaire e;
        e.titre = o.value(QStringLiteral("titre")).toString();
        e.page = PageDe(base, o.value(QStringLiteral("page")).toString());
        e.sous = LitSommaire(o.value(QStringLiteral("sous")).toArray(), base);
        entrees << e;
    }
    return entrees;
}

QUrl UrlDeFichier(const QString &fichier)
{
    if (fichier.startsWith(QStringLiteral(":/")))
        return QUrl(QStringLiteral("qrc") + fichier);
    return QUrl::fromLocalFile(QFileInfo(fichier).absoluteFilePath());
}

} // namespace

TIndexAide TIndexAide::charge(const QString &fichier, QString *erreur)
{
    TIndexAide aide;
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erreur)
            *erreur = f.errorString();
        return aide;
    }
    QJsonParseError analyse;
    const QJsonDocument document = QJsonDocument::fromJson(f.readAll(), &analyse);
    if (!document.isObject()) {
        if (erreur)
            *erreur = analyse.errorString();
        return aide;
    }
    const QJsonObject racine = document.object();
    const QUrl base = UrlDeFichier(fichier);
    aide.m_sommaire = PageDe(base, racine.value(QStringLiteral("accueil")).toString());
    aide.m_entrees = LitSommaire(racine.value(QStringLiteral("sommaire")).toArray(), base);

    const QJsonObject contextes = racine.value(QStringLiteral("contextes")).toObject();
    for (auto it = contextes.begin(); it != contextes.end(); ++it) {
        bool ok = false;
        const int numero = it.key().toInt(&ok);
        if (ok)
            aide.m_contextes.insert(numero, PageDe(base, it.value().toString()));
    }
    const QJsonObject motsCles = racine.value(QStringLiteral("motsCles")).toObject();
    for (auto it = motsCles.begin(); it != motsCles.end(); ++it)
        aide.m_motsCles.insert(it.key().toLower(), PageDe(base, it.value().toString()));

    const QJsonObject index = racine.value(QStringLiteral("index")).toObject();
    for (auto it = index.begin(); it != index.end(); ++it)
        aide.m_index.append({it.key(), PageDe(base, it.value().toString())});
    QCollator ordre{QLocale(QLocale::French)};
    ordre.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(aide.m_index.begin(), aide.m_index.end(),
              [&ordre](const auto &a, const auto &b) { return ordre.compare(a.first, b.first) < 0; });
    return aide;
}

QUrl TIndexAide::pageContexte(int contexte) const
{
    return m_contextes.value(contexte);
}

QUrl TIndexAide::pageMotCle(const QString &motCle) const
{
    const QString cle = motCle.trimmed().toLower();
    if (const auto it = m_motsCles.constFind(cle); it != m_motsCles.cend())
        return *it;
    for (const auto &[mot, page] : m_index)
        if (mot.toLower() == cle)
            return page;
    return {};
}
