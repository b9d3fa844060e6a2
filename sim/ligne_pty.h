#pragma once

#include <QString>

// The device's end of a pseudo-terminal. The slave side is put in raw mode at 9600 baud and
// kept open by us as well, so the master stays usable while the program closes and reopens it.
class LignePty {
public:
    LignePty() = default;
    LignePty(const LignePty &) = delete;
    LignePty &operator=(const LignePty &) = delete;
    ~LignePty() { ferme(); }

    bool ouvre(QString *erreur);
    void ferme();                       // hangs the line up
    // Waits (at most msMax) until the program has read what was sent, as a device unplugged
    // after its last byte went out: a pty drops unread bytes when it is hung up.
    void attendLecture(int msMax) const;

    QString chemin() const { return m_chemin; }
    int maitre() const { return m_maitre; }
    // The speed the program set on its end (the master sees the slave's settings); 0 if unknown.
    int vitessePort() const;

private:
    int m_maitre = -1;
    int m_esclave = -1;
    QString m_chemin;
};
