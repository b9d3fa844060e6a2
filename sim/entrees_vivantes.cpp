#include "entrees_vivantes.h"

#include "appareil.h"
#include "transcription.h"

#include <QFile>

#include <sys/stat.h>

bool EntreesVivantes::Signature::operator==(const Signature &autre) const
{
    return peripherique == autre.peripherique && inode == autre.inode && taille == autre.taille
        && secondes == autre.secondes && nanosecondes == autre.nanosecondes;
}

void EntreesVivantes::verifie(AppareilZelmo &appareil, Transcription &transcription, double t)
{
    struct stat etat {};
    if (::stat(QFile::encodeName(m_chemin).constData(), &etat) != 0)
        return;
    const Signature vue{etat.st_dev, etat.st_ino, etat.st_size, etat.st_mtim.tv_sec, etat.st_mtim.tv_nsec};
    if (vue == m_lue)
        return;
    m_lue = vue;
    QFile fichier(m_chemin);
    QString erreur;
    if (!fichier.open(QIODevice::ReadOnly))
        erreur = fichier.errorString();
    else if (lisEntreesVivantes(fichier.readAll(), &appareil.douilles(), &erreur))
        transcription.note(t, QStringLiteral("inputs file read"));
    if (!erreur.isEmpty())
        transcription.note(t, QStringLiteral("inputs file refused, values kept: %1").arg(erreur));
}
