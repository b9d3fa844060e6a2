#include "simulateur_zelmo.h"

#include "transcription.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSaveFile>

SimulateurZelmo::SimulateurZelmo(QStringList arguments, QByteArray scenario)
    : m_arguments(std::move(arguments)), m_scenario(std::move(scenario))
{
}

SimulateurZelmo::~SimulateurZelmo()
{
    arrete();
}

bool SimulateurZelmo::demarre(int delaiMs)
{
    if (!m_dossier.isValid()) {
        m_erreur = QStringLiteral("no temporary folder");
        return false;
    }
    QStringList arguments = m_arguments;
    arguments << QStringLiteral("--log") << m_dossier.filePath(QStringLiteral("transcript.log"))
              << QStringLiteral("--quit-on-stdin-eof")
              << QStringLiteral("--inputs") << m_dossier.filePath(QStringLiteral("inputs.ini"));
    if (!m_scenario.isEmpty()) {
        QFile fichier(m_dossier.filePath(QStringLiteral("scenario.ini")));
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(m_scenario) != m_scenario.size()) {
            m_erreur = QStringLiteral("cannot write the scenario");
            return false;
        }
        arguments << QStringLiteral("--scenario") << fichier.fileName();
    }
    m_processus.setProcessChannelMode(QProcess::SeparateChannels);
    m_processus.start(QStringLiteral(ZELMO_SIM_PATH), arguments);
    if (!m_processus.waitForStarted(delaiMs)) {
        m_erreur = QStringLiteral("zelmo-sim did not start: %1").arg(m_processus.errorString());
        return false;
    }
    const QDeadlineTimer echeance(delaiMs);
    while (!m_processus.canReadLine()) {
        if (m_processus.state() == QProcess::NotRunning || echeance.hasExpired()
            || !m_processus.waitForReadyRead(int(std::max<qint64>(1, echeance.remainingTime())))) {
            if (m_processus.canReadLine())
                break;
            m_erreur = QStringLiteral("zelmo-sim gave no device: %1")
                           .arg(QString::fromLocal8Bit(m_processus.readAllStandardError()).trimmed());
            arrete();
            return false;
        }
    }
    m_peripherique = QString::fromLocal8Bit(m_processus.readLine()).trimmed();
    return true;
}

void SimulateurZelmo::arrete()
{
    if (m_processus.state() == QProcess::NotRunning)
        return;
    m_processus.terminate();
    if (!m_processus.waitForFinished(5000)) {
        m_processus.kill();
        m_processus.waitForFinished(5000);
    }
}

void SimulateurZelmo::tue()
{
    if (m_processus.state() == QProcess::NotRunning)
        return;
    m_processus.kill();
    m_processus.waitForFinished(5000);
}

bool SimulateurZelmo::attendFin(int delaiMs)
{
    return m_processus.state() == QProcess::NotRunning || m_processus.waitForFinished(delaiMs);
}

bool SimulateurZelmo::changeEntrees(const QByteArray &texte)
{
    // Replaced in one step, so the emulator never reads half a file.
    QSaveFile fichier(m_dossier.filePath(QStringLiteral("inputs.ini")));
    return fichier.open(QIODevice::WriteOnly) && fichier.write(texte) == texte.size() && fichier.commit();
}

QByteArray SimulateurZelmo::transcription() const
{
    QFile fichier(m_dossier.filePath(QStringLiteral("transcript.log")));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

QByteArray SimulateurZelmo::octets(const char *sorte) const
{
    QByteArray tout;
    for (const Transcription::Ligne &ligne : Transcription::analyse(transcription()))
        if (ligne.sorte == sorte)
            tout += ligne.octets;
    return tout;
}

QByteArray SimulateurZelmo::octetsRecus() const
{
    return octets("RX");
}

QByteArray SimulateurZelmo::octetsEnvoyes() const
{
    return octets("TX");
}

QList<QByteArray> SimulateurZelmo::commandesRecues() const
{
    QList<QByteArray> commandes;
    QByteArray courante;
    for (const char c : octetsRecus()) {
        if (c == '+' && courante.isEmpty())
            commandes.append("+");
        else if (c == '\r') {
            commandes.append(courante);
            courante.clear();
        } else
            courante += c;
    }
    if (!courante.isEmpty())
        commandes.append(courante);
    return commandes;
}

QByteArray SimulateurZelmo::reponseALaDerniere(const QByteArray &commande) const
{
    QByteArray reponse;
    bool dedans = false;
    for (const Transcription::Ligne &ligne : Transcription::analyse(transcription())) {
        if (ligne.sorte == "RX") {
            dedans = ligne.octets.contains(commande);
            if (dedans)
                reponse.clear();
        } else if (dedans && ligne.sorte == "TX") {
            reponse += ligne.octets;
        }
    }
    return reponse;
}

QStringList SimulateurZelmo::notes() const
{
    QStringList notes;
    for (const Transcription::Ligne &ligne : Transcription::analyse(transcription()))
        if (ligne.sorte == "NOTE")
            notes.append(QString::fromUtf8(ligne.octets));
    return notes;
}
