#pragma once
// Why a serial device cannot be opened, and what the user can do about it: the device's
// permissions (which group may open it) and the lock file by which another program holds it.

#include <QString>
#include <QStringList>

// A lock file "LCK..ttyUSB0" in one of the usual lock folders: the convention shared by UUCP,
// lockdev, minicom and Qt. Its first line is the holder's process number.
struct VerrouPort {
    qint64 pid = 0;    // 0: no lock file, or one whose process has ended
    QString programme; // the holder's name, empty when unknown
};

// "LCK.." and the device path without "/dev/", '/' made '_': "LCK..ttyUSB0", "LCK..pts_3".
QString NomFichierVerrou(const QString &chemin);
// The folders searched for lock files, in the order serial programs use them.
QStringList DossiersVerrous();
// The live holder named by a lock file of the device (under its path as given or its real
// path); a lock file whose process has ended is ignored, as every program ignores it.
VerrouPort LitVerrouPort(const QString &chemin, const QStringList &dossiers = DossiersVerrous());

struct RefusPort {
    enum class Cause { Aucune, AccesRefuse, Occupe };
    Cause cause = Cause::Aucune;
    // AccesRefuse: the group that owns the device, whether that group may read and write it,
    // and whether the account is already a member (a session opened before it was added).
    QString groupe;
    bool groupePermet = false;
    bool dejaMembre = false;
    // Occupe: the holder, when a lock file names it.
    VerrouPort verrou;
};

// After an open refused for permission: access refused to this account, or a device held by
// another program (its lock file, or an exclusive open).
RefusPort DiagnostiqueRefus(const QString &chemin);
// The account the program runs under.
QString CompteUtilisateur();
// What the "non trouvé" panel says about a refused device; `nomPort` as the user reads it.
QString TexteRefus(const QString &nomPort, const RefusPort &refus, const QString &compte);
