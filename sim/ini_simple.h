#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A small INI reader for scenario files: sections keep their order, a key may repeat
// (the fault list uses that), and every entry remembers its line so messages can point at it.
// Section and key names are compared without regard to case.
struct EntreeIni {
    QString cle;
    QString valeur;
    int ligne = 0;
};

struct SectionIni {
    QString nom;
    int ligne = 0;
    QList<EntreeIni> entrees;

    const EntreeIni *cherche(const QString &cle) const;   // last entry of that key, or null
};

class FichierIni {
public:
    // Parses the text; returns false and sets erreur ("line N: ...") on a malformed line.
    bool lis(const QByteArray &texte, QString *erreur);

    const QList<SectionIni> &sections() const { return m_sections; }

private:
    QList<SectionIni> m_sections;
};
