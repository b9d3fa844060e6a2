#pragma once
// One running copy per user. The first copy listens on a local socket in the user's runtime
// folder (reachable by that user only); a later copy asks it to come forward and ends.
// The same socket carries the request to load the configuration named on the clipboard.

#include <QObject>
#include <QString>

class QLocalServer;

class TInstanceUnique : public QObject
{
    Q_OBJECT
public:
    // The instance name is "Varnel", or the environment's VARNEL_INSTANCE when set (tests and
    // a second development copy use their own).
    explicit TInstanceUnique(QString nom = nomParDefaut(), QObject *parent = nullptr);
    ~TInstanceUnique() override;
    static QString nomParDefaut();
    // Socket path for an instance name.
    static QString chemin(const QString &nom);

    // True when this copy may go on (it now answers later copies); false when a running copy
    // answered and was asked to come forward.
    bool demarre();
    // Asks the running copy to load the configuration named on the clipboard; false when none
    // answers.
    bool demandeChargement();

signals:
    void activationDemandee();
    void chargementDemande();

private:
    bool envoie(const QByteArray &message);
    void surConnexion();

    QString m_nom;
    QLocalServer *m_serveur = nullptr;
};
