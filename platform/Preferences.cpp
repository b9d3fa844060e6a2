#include "platform/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

#include <cstring>
#include <optional>

// Each value is written in the form of an exported registry value:
//   name=dword:0000001e      name="text"      name=hex:9a,99,99,99,99,99,b9,3f
namespace {

const QLatin1String prefixeEntier("dword:");
const QLatin1String prefixeBinaire("hex:");

QString chaineVersTexte(const QString &chaine)
{
    QString texte = QStringLiteral("\"");
    for (QChar c : chaine) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            texte += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\r'))
            texte += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            texte += QLatin1String("\\n");
        else
            texte += c;
    }
    return texte + QLatin1Char('"');
}

std::optional<QString> texteVersChaine(const QString &texte)
{
    if (texte.size() < 2 || !texte.startsWith(QLatin1Char('"')) || !texte.endsWith(QLatin1Char('"')))
        return std::nullopt;
    QString chaine;
    for (qsizetype i = 1; i < texte.size() - 1; ++i) {
        QChar c = texte.at(i);
        if (c == QLatin1Char('"'))
            return std::nullopt;
        if (c == QLatin1Char('\\')) {
            if (++i >= texte.size() - 1)
                return std::nullopt;
            c = texte.at(i);
            if (c == QLatin1Char('r'))
                c = QLatin1Char('\r');
            else if (c == QLatin1Char('n'))
                c = QLatin1Char('\n');
            else if (c != QLatin1Char('\\') && c != QLatin1Char('"'))
                return std::nullopt;
        }
        chaine += c;
    }
    return chaine;
}

std::optional<quint32> texteVersEntier(const QString &texte)
{
    if (!texte.startsWith(prefixeEntier, Qt::CaseInsensitive))
        return std::nullopt;
    const QString chiffres = texte.mid(prefixeEntier.size());
    bool ok = false;
    const quint32 valeur = chiffres.toUInt(&ok, 16);
    if (!ok || chiffres.isEmpty() || chiffres.size() > 8 || chiffres.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return valeur;
}

std::optional<QByteArray> texteVersOctets(const QString &texte)
{
    if (!texte.startsWith(prefixeBinaire, Qt::CaseInsensitive))
        return std::nullopt;
    QByteArray octets;
    const QString liste = texte.mid(prefixeBinaire.size()).trimmed();
    if (liste.isEmpty())
        return octets;
    for (const QString &paire : liste.split(QLatin1Char(','))) {
        const QString p = paire.trimmed();
        bool ok = false;
        const uint o = p.toUInt(&ok, 16);
        if (!ok || p.size() > 2 || p.startsWith(QLatin1Char('+')))
            return std::nullopt;
        octets.append(char(o));
    }
    return octets;
}

QString octetsVersTexte(const QByteArray &octets)
{
    QStringList paires;
    for (char o : octets)
        paires << QStringLiteral("%1").arg(uint(quint8(o)), 2, 16, QLatin1Char('0'));
    return prefixeBinaire + paires.join(QLatin1Char(','));
}

} // namespace

TPreferences::TPreferences(const QString &chemin)
{
    m_fichier.setChemin(chemin);
    m_fichier.setCodage(TFichierIni::Codage::Utf8SansBom);
}

QString TPreferences::cheminParDefaut()
{
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return dossier.isEmpty() ? QString() : dossier + QStringLiteral("/preferences.ini");
}

void TPreferences::ouvre()
{
    if (!m_fichier.charge(m_fichier.chemin()))
        throw ErreurPreference("préférences illisibles");
    // Strings may hold any character: keep the file in UTF-8.
    m_fichier.setCodage(TFichierIni::Codage::Utf8SansBom);
}

void TPreferences::enregistre() const
{
    if (chemin().isEmpty())
        throw ErreurPreference("pas de dossier de configuration");
    QDir().mkpath(QFileInfo(chemin()).absolutePath());
    if (!m_fichier.enregistre())
        throw ErreurPreference("préférences non enregistrées");
}

TPreferences::TypeValeur TPreferences::type(const QString &section, const QString &nom) const
{
    if (!m_fichier.valeurExiste(section, nom))
        return TypeValeur::Absente;
    const QString texte = m_fichier.litTexte(section, nom);
    if (texteVersEntier(texte))
        return TypeValeur::Entier;
    if (texteVersChaine(texte))
        return TypeValeur::Chaine;
    if (texteVersOctets(texte))
        return TypeValeur::Binaire;
    return TypeValeur::Illisible;
}

void TPreferences::echec(const QString &section, const QString &nom, const char *attendu)
{
    throw ErreurPreference(QStringLiteral("%1\\%2 : %3 attendu").arg(section, nom, QLatin1String(attendu)).toStdString());
}

qint32 TPreferences::litEntier(const QString &section, const QString &nom, qint32 defaut) const
{
    if (!m_fichier.valeurExiste(section, nom))
        return defaut;
    const QString texte = m_fichier.litTexte(section, nom);
    if (const auto entier = texteVersEntier(texte))
        return qint32(*entier);
    if (const auto chaine = texteVersChaine(texte))
        return TFichierIni::texteVersEntier(*chaine).value_or(defaut);
    echec(section, nom, "entier");
}

bool TPreferences::litBooleen(const QString &section, const QString &nom, bool defaut) const
{
    return litEntier(section, nom, defaut ? 1 : 0) != 0;
}

double TPreferences::litReel(const QString &section, const QString &nom, double defaut) const
{
    if (!m_fichier.valeurExiste(section, nom))
        return defaut;
    const auto octets = texteVersOctets(m_fichier.litTexte(section, nom));
    if (!octets || octets->size() != int(sizeof(double)))
        echec(section, nom, "réel");
    return qFromLittleEndian<double>(octets->constData());
}

QString TPreferences::litChaine(const QString &section, const QString &nom, const QString &defaut) const
{
    if (!m_fichier.valeurExiste(section, nom))
        return defaut;
    const auto chaine = texteVersChaine(m_fichier.litTexte(section, nom));
    if (!chaine)
        echec(section, nom, "texte");
    return *chaine;
}

void TPreferences::ecritEntier(const QString &section, const QString &nom, qint32 valeur)
{
    if (type(section, nom) == TypeValeur::Chaine)
        m_fichier.ecritTexte(section, nom, chaineVersTexte(QString::number(valeur)));
    else
        m_fichier.ecritTexte(section, nom, prefixeEntier + QStringLiteral("%1").arg(quint32(valeur), 8, 16, QLatin1Char('0')));
}

void TPreferences::ecritBooleen(const QString &section, const QString &nom, bool valeur)
{
    ecritChaine(section, nom, valeur ? QStringLiteral("1") : QStringLiteral("0"));
}

void TPreferences::ecritReel(const QString &section, const QString &nom, double valeur)
{
    QByteArray octets(sizeof(double), '\0');
    qToLittleEndian(valeur, octets.data());
    m_fichier.ecritTexte(section, nom, octetsVersTexte(octets));
}

void TPreferences::ecritChaine(const QString &section, const QString &nom, const QString &valeur)
{
    m_fichier.ecritTexte(section, nom, chaineVersTexte(valeur));
}
