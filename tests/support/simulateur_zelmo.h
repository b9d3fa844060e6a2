#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs the emulated interface (zelmo-sim) for a test:
//
//   SimulateurZelmo sim({"--fast"}, scenarioText);   // empty scenario: the built-in interface
//   ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
//   port.setPortName(sim.peripherique());            // a /dev/pts/N path
//   ... exchange ...
//   sim.arrete();
//   EXPECT_EQ(sim.commandesRecues(), (QList<QByteArray>{"ZVERSION", "ZIDENT"}));
//
// Every run writes a transcript; the accessors read it (also while the emulator runs).
// The emulator stops with the object, and by itself if the test process dies.
class SimulateurZelmo {
public:
    explicit SimulateurZelmo(QStringList arguments = {}, QByteArray scenario = {});
    ~SimulateurZelmo();
    SimulateurZelmo(const SimulateurZelmo &) = delete;
    SimulateurZelmo &operator=(const SimulateurZelmo &) = delete;

    // Starts it and waits for its device path; false with erreur() when it fails.
    bool demarre(int delaiMs = 10000);
    // SIGTERM, then waits for the exit (kills it after 5 s).
    void arrete();
    // SIGKILL at once: the line vanishes as when the cable is pulled, nothing is closed cleanly.
    void tue();
    // Waits for it to end by itself (a hang-up fault ends it); true once it has.
    bool attendFin(int delaiMs = 5000);
    // Replaces the live inputs file: [socketN] sections with input, input2, frequency, family,
    // recognition. Every command that reaches the emulator afterwards sees the new values.
    bool changeEntrees(const QByteArray &texte);

    QString peripherique() const { return m_peripherique; }
    // For a kill from another thread while the test's own thread is busy.
    qint64 pid() const { return m_processus.processId(); }
    QString erreur() const { return m_erreur; }
    int codeSortie() const { return m_processus.exitCode(); }

    QByteArray transcription() const;            // the transcript file as written
    QByteArray octetsRecus() const;              // every byte the program wrote, in order
    QByteArray octetsEnvoyes() const;            // every byte the emulator put on the line
    // What the program wrote, cut into commands: the text before each CR, or "+" for a repeat.
    QList<QByteArray> commandesRecues() const;
    QStringList notes() const;                   // what the emulator made of it (refused commands...)
    // The bytes the emulator sent after the last command line holding `commande`, until the
    // program wrote again.
    QByteArray reponseALaDerniere(const QByteArray &commande) const;

private:
    QByteArray octets(const char *sorte) const;

    QStringList m_arguments;
    QByteArray m_scenario;
    QTemporaryDir m_dossier;
    QProcess m_processus;
    QString m_peripherique;
    QString m_erreur;
};
