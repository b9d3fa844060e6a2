#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// Faults injected into the device's replies, written COMMAND[#N]:KIND[=VALUE]:
//   ZRECO:drop=5        the 5th byte of every ZRECO reply is lost
//   ZRECO#2:corrupt=3   the 3rd byte of the second ZRECO reply is inverted
//   ZMEMO:truncate=40   only the first 40 bytes of the reply are sent
//   *:delay=300         every reply leaves 300 ms late
//   ZVERSION:silent     no reply at all
//   ZRESUL!:hangup=100  the line is hung up once 100 bytes of the reply are out
// "*" stands for every command; bytes are counted from 1 over the whole reply, streams included.
// The single word "foreign" makes the device answer every command like something that is not a Varnel.
enum class TypeDefaut { Perte, Corruption, Troncature, Retard, Silence, Raccroche };

struct DefautInjecte {
    QByteArray commande;       // "*" for every command
    int occurrence = 0;        // 0: every reply to that command
    TypeDefaut type = TypeDefaut::Silence;
    int valeur = 0;
};

struct ListeDefauts {
    QList<DefautInjecte> defauts;
    bool etranger = false;
};

bool lisDefaut(const QString &texte, ListeDefauts *liste, QString *erreur);

// The faults that strike one reply, applied to its bytes as they are produced.
class SuiviReponse {
public:
    SuiviReponse() = default;
    explicit SuiviReponse(QList<DefautInjecte> defauts) : m_defauts(std::move(defauts)) {}

    bool active() const { return !m_defauts.isEmpty(); }
    bool silencieuse() const;
    double retard() const;                   // seconds
    QByteArray filtre(const QByteArray &octets);
    bool raccroche() const { return m_raccroche; }   // the hang-up point was reached by the last filtre
    QString description() const;

private:
    QList<DefautInjecte> m_defauts;
    qint64 m_compte = 0;
    bool m_raccroche = false;
    bool m_fini = false;
};

class InjecteurDefauts {
public:
    explicit InjecteurDefauts(ListeDefauts liste = {}) : m_liste(std::move(liste)) {}

    bool etranger() const { return m_liste.etranger; }
    // Counts one more reply to that command and returns the faults that strike it.
    SuiviReponse pourReponse(const QByteArray &commande);

private:
    ListeDefauts m_liste;
    QHash<QByteArray, int> m_compteurs;
    int m_compteurGlobal = 0;
};
