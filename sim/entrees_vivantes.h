#pragma once

#include <QString>

#include <sys/types.h>

class AppareilZelmo;
class Transcription;

// The inputs file of --inputs: [socketN] sections whose input, input2, frequency, family and
// recognition replace the scenario's while the device runs. It is looked at before every
// command the program sends and while streams run, so a command that arrives after the file
// was replaced or rewritten sees the new values. A missing file changes nothing; a file with an
// error is noted in the transcript and leaves the values as they were.
class EntreesVivantes {
public:
    explicit EntreesVivantes(QString chemin) : m_chemin(std::move(chemin)) {}

    void verifie(AppareilZelmo &appareil, Transcription &transcription, double t);

private:
    struct Signature {
        dev_t peripherique = 0;
        ino_t inode = 0;
        off_t taille = -1;
        long long secondes = 0;
        long long nanosecondes = 0;
        bool operator==(const Signature &autre) const;
    };

    QString m_chemin;
    Signature m_lue;     // the version last read; taille -1: none
};
