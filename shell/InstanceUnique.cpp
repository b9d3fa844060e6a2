#include "shell/InstanceUnique.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
const QByteArray messageActive = "ACTIVE\n";
const QByteArray messageCharge = "CHARGE\n";
constexpr int delaiMs = 1000;
} // namespace

TInstanceUnique::TInstanceUnique(QString nom, QObject *parent) : QObject(parent), m_nom(std::move(nom)) {}

TInstanceUnique::~TInstanceUnique() = default;

QString TInstanceUnique::nomParDefaut()
{
    const QString env = qEnvironmentVariable("VARNEL_INSTANCE");
    return env.isEmpty() ? QStringLiteral("Varnel") : env;
}

QString TInstanceUnique::chemin(const QString &nom)
{
    // The runtime folder belongs to the user alone (mode 0700).
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dossier.isEmpty())
        dossier = QDir::tempPath();
    QString propre = nom;
    propre.replace(u'/', u'_');
    return dossier + QStringLiteral("/varnel2-") + propre;
}

bool TInstanceUnique::envoie(const QByteArray &message)
{
    QLocalSocket socket;
    socket.connectToServer(chemin(m_nom));
    if (!socket.waitForConnected(delaiMs))
        return false;
    socket.write(message);
    if (!socket.waitForBytesWritten(delaiMs))
        return false;
    // The answer tells that a live program took the message, not a stale socket.
    return socket.waitForReadyRead(delaiMs) && socket.readAll().startsWith("OK");
}

bool TInstanceUnique::demarre()
{
    if (envoie(messageActive))
        return false;
    const QString c = chemin(m_nom);
    QLocalServer::removeServer(c); // left by a copy that did not end cleanly
    m_serveur = new QLocalServer(this);
    m_serveur->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_serveur->listen(c))
        return true; // no socket: this copy still runs, alone as far as it knows
    connect(m_serveur, &QLocalServer::newConnection, this, &TInstanceUnique::surConnexion);
    return true;
}

bool TInstanceUnique::demandeChargement()
{
    return envoie(messageCharge);
}

void TInstanceUnique::surConnexion()
{
    while (QLocalSocket *socket = m_serveur->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // One short line; anything longer or unknown is dropped.
            if (socket->bytesAvailable() > 64) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const QByteArray ligne = socket->readLine(64);
            socket->write("OK\n");
            socket->flush();
            socket->disconnectFromServer();
            if (ligne == messageActive)
                emit activationDemandee();
            else if (ligne == messageCharge)
                emit chargementDemande();
        });
    }
}
