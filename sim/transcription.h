#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// The transcript (--log): one line per event, "SECONDS KIND DATA", where KIND is RX (bytes from
// the program), TX (bytes put on the line, logged just before the write), UNSENT (how many of
// the last TX bytes a full line refused) or NOTE (what the device made of it). Bytes are
// written as text: printable ASCII as is, "\\" for a backslash, \r \n \t, and \xHH for the rest.
class Transcription {
public:
    struct Ligne {
        double instant = 0;
        QByteArray sorte;     // "RX", "TX" or "NOTE"
        QByteArray octets;    // unescaped bytes; UTF-8 text for a note
    };

    bool ouvre(const QString &chemin, QString *erreur);
    bool estOuverte() const { return m_fichier.isOpen(); }

    void recu(double t, const QByteArray &octets) { ecrit(t, "RX", octets); }
    void envoye(double t, const QByteArray &octets) { ecrit(t, "TX", octets); }
    void nonEnvoyes(double t, int nombre) { ecrit(t, "UNSENT", QByteArray::number(nombre)); }
    void note(double t, const QString &texte) { ecrit(t, "NOTE", texte.toUtf8()); }

    static QByteArray echappe(const QByteArray &octets);
    static QByteArray desechappe(const QByteArray &texte);
    // The lines in order; the bytes an UNSENT line withdraws are taken off the TX before it.
    static QList<Ligne> analyse(const QByteArray &texte);

private:
    void ecrit(double t, const char *sorte, const QByteArray &octets);

    QFile m_fichier;
};
