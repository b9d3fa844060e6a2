#include "ini_simple.h"

const EntreeIni *SectionIni::cherche(const QString &cle) const
{
    for (auto it = entrees.crbegin(); it != entrees.crend(); ++it)
        if (it->cle.compare(cle, Qt::CaseInsensitive) == 0)
            return &*it;
    return nullptr;
}

static QString sansCommentaire(const QString &ligne)
{
    // A comment starts a line or follows a blank: values such as signal specs never hold ';' or '#'.
    for (int i = 0; i < ligne.size(); ++i) {
        const QChar c = ligne.at(i);
        if ((c == u';' || c == u'#') && (i == 0 || ligne.at(i - 1).isSpace()))
            return ligne.left(i);
    }
    return ligne;
}

bool FichierIni::lis(const QByteArray &texte, QString *erreur)
{
    m_sections.clear();
    QByteArray brut = texte;
    if (brut.startsWith("\xEF\xBB\xBF"))
        brut.remove(0, 3);
    const QStringList lignes = QString::fromUtf8(brut).split(u'\n');
    for (int n = 0; n < lignes.size(); ++n) {
        const int numero = n + 1;
        const QString ligne = sansCommentaire(lignes.at(n)).trimmed();
        if (ligne.isEmpty())
            continue;
        if (ligne.startsWith(u'[')) {
            if (!ligne.endsWith(u']') || ligne.size() < 3) {
                *erreur = QStringLiteral("line %1: malformed section header").arg(numero);
                return false;
            }
            m_sections.append({ligne.mid(1, ligne.size() - 2).trimmed(), numero, {}});
            continue;
        }
        const int egal = ligne.indexOf(u'=');
        if (egal <= 0) {
            *erreur = QStringLiteral("line %1: expected key = value").arg(numero);
            return false;
        }
        if (m_sections.isEmpty()) {
            *erreur = QStringLiteral("line %1: key outside any section").arg(numero);
            return false;
        }
        m_sections.last().entrees.append({ligne.left(egal).trimmed(), ligne.mid(egal + 1).trimmed(), numero});
    }
    return true;
}
