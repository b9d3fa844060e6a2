#include "transcription.h"

#include <algorithm>

bool Transcription::ouvre(const QString &chemin, QString *erreur)
{
    m_fichier.setFileName(chemin);
    if (!m_fichier.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *erreur = QStringLiteral("cannot write the transcript %1: %2").arg(chemin, m_fichier.errorString());
        return false;
    }
    return true;
}

void Transcription::ecrit(double t, const char *sorte, const QByteArray &octets)
{
    if (!m_fichier.isOpen())
        return;
    m_fichier.write(QByteArray::number(t, 'f', 6) + ' ' + sorte + ' ' + echappe(octets) + '\n');
}

QByteArray Transcription::echappe(const QByteArray &octets)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray texte;
    texte.reserve(octets.size() * 2);
    for (const char c : octets) {
        const uchar u = uchar(c);
        if (c == '\\')
            texte += "\\\\";
        else if (c == '\r')
            texte += "\\r";
        else if (c == '\n')
            texte += "\\n";
        else if (c == '\t')
            texte += "\\t";
        else if (u >= 0x20 && u < 0x7F)
            texte += c;
        else
            texte += QByteArray("\\x") + hex[u >> 4] + hex[u & 15];
    }
    return texte;
}

QByteArray Transcription::desechappe(const QByteArray &texte)
{
    QByteArray octets;
    for (int i = 0; i < texte.size(); ++i) {
        if (texte.at(i) != '\\' || i + 1 >= texte.size()) {
            octets += texte.at(i);
            continue;
        }
        const char s = texte.at(++i);
        if (s == 'r')
            octets += '\r';
        else if (s == 'n')
            octets += '\n';
        else if (s == 't')
            octets += '\t';
        else if (s == 'x' && i + 2 < texte.size()) {
            octets += char(texte.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else
            octets += s;
    }
    return octets;
}

namespace {
void retire(QList<Transcription::Ligne> &lignes, int nombre)
{
    for (qsizetype i = lignes.size() - 1; i >= 0; --i)
        if (lignes[i].sorte == "TX") {
            lignes[i].octets.chop(std::clamp(nombre, 0, int(lignes[i].octets.size())));
            if (lignes[i].octets.isEmpty())
                lignes.removeAt(i);
            return;
        }
}
} // namespace

QList<Transcription::Ligne> Transcription::analyse(const QByteArray &texte)
{
    QList<Ligne> lignes;
    for (const QByteArray &brute : texte.split('\n')) {
        const int premier = brute.indexOf(' ');
        const int second = premier < 0 ? -1 : brute.indexOf(' ', premier + 1);
        if (second < 0)
            continue;
        Ligne l;
        l.instant = brute.left(premier).toDouble();
        l.sorte = brute.mid(premier + 1, second - premier - 1);
        l.octets = desechappe(brute.mid(second + 1));
        if (l.sorte == "UNSENT") {
            retire(lignes, l.octets.toInt());
            continue;
        }
        lignes.append(l);
    }
    return lignes;
}
