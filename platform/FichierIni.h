#pragma once

#include "platform/IndexNoms.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// INI-structured text held in memory: "[Section]" lines and "Key=Value" lines.
// Sections and keys match without regard to case. Rewriting keeps every line in
// place (comments included), changes existing keys where they stand and appends
// new keys at the end of their section, new sections at the end of the text.
//
// Text without byte-order mark is read as Windows-1252, the code page of the
// files shared with Windows machines, unless it is well-formed UTF-8 with
// non-ASCII content (what a Linux editor writes); a text with a BOM is UTF-8 or
// UTF-16. Saving keeps the encoding found; a new container writes Windows-1252.
//
// Nothing here throws: a missing file is an empty container, unreadable values
// give the caller's default.
class TFichierIni
{
public:
    enum class Codage { Ansi, Utf8SansBom, Utf8, Utf16LE, Utf16BE };

    // Files larger than this are not loaded (the container stays empty).
    static constexpr qint64 tailleMaxi = 64 * 1024 * 1024;

    TFichierIni() = default;
    // Loads the file when it exists; `chemin` is where `enregistre` writes.
    explicit TFichierIni(const QString &chemin);

    static TFichierIni depuisOctets(const QByteArray &contenu);

    // False when the file exists but cannot be read; the container is then empty.
    bool charge(const QString &chemin);
    void chargeOctets(const QByteArray &contenu);
    QByteArray versOctets() const;
    // Atomic write to `chemin()`: the old file stays whole when writing fails.
    bool enregistre() const;
    bool enregistreSous(const QString &chemin);

    const QString &chemin() const { return m_chemin; }
    void setChemin(const QString &chemin) { m_chemin = chemin; }
    Codage codage() const { return m_codage; }
    void setCodage(Codage codage) { m_codage = codage; }

    QStringList sections() const;
    // Each section's name as the text writes it, without a copy; a name the text holds twice comes twice.
    template <class F>
    void pourChaqueNomSection(const F &f) const
    {
        for (const Section &s : m_sections)
            f(nom(s));
    }
    QStringList cles(const QString &section) const;
    bool sectionExiste(const QString &section) const;
    bool valeurExiste(const QString &section, const QString &cle) const;
    void effaceSection(const QString &section);
    void effaceCle(const QString &section, const QString &cle);

    QString litTexte(const QString &section, const QString &cle, const QString &defaut = {}) const;
    // The value as bytes of the 8-bit code page (Windows-1252).
    QByteArray litOctets(const QString &section, const QString &cle, const QByteArray &defaut = {}) const;
    // Decimal, or hexadecimal after "0x" or "$"; anything else gives the default.
    int litEntier(const QString &section, const QString &cle, int defaut) const;
    // An integer, non-zero is true.
    bool litBooleen(const QString &section, const QString &cle, bool defaut) const;
    // "." or "," as decimal mark; anything else gives the default.
    double litReel(const QString &section, const QString &cle, double defaut) const;

    // Line breaks in written names and values become blanks: a value cannot add lines.
    void ecritTexte(const QString &section, const QString &cle, const QString &valeur);
    void ecritOctets(const QString &section, const QString &cle, const QByteArray &valeur);
    void ecritEntier(const QString &section, const QString &cle, int valeur);
    void ecritBooleen(const QString &section, const QString &cle, bool valeur);
    // Up to 15 significant digits, "." as decimal mark, "E" exponent outside 1E-5 .. 1E15.
    void ecritReel(const QString &section, const QString &cle, double valeur);

    static std::optional<int> texteVersEntier(QStringView texte);
    static std::optional<double> texteVersReel(QStringView texte);
    static QString reelVersTexte(double valeur);

private:
    // A line is a slice of the text read, with no copy of its own, until it is written.
    struct Ligne
    {
        QString propre;       // the line's own text once written; null: a slice of m_texte
        qsizetype debut = 0;  // where the line starts in m_texte or in propre
        qsizetype taille = 0;
        // Within the line: the key (none for comments, blank and stray lines) and its value;
        // a section's header holds its name as the key.
        qsizetype debutCle = 0;
        qsizetype tailleCle = 0;
        qsizetype debutValeur = 0;
        qsizetype tailleValeur = 0;
    };
    struct Section
    {
        Ligne entete;
        std::vector<Ligne> lignes;
        IndexNoms index; // key -> first line holding it
    };

    QStringView vue(const Ligne &l) const
    {
        return (l.propre.isNull() ? QStringView(m_texte) : QStringView(l.propre)).sliced(l.debut, l.taille);
    }
    QStringView cle(const Ligne &l) const { return vue(l).sliced(l.debutCle, l.tailleCle); }
    QStringView valeur(const Ligne &l) const { return vue(l).sliced(l.debutValeur, l.tailleValeur); }
    QStringView nom(const Section &s) const { return cle(s.entete); }

    static Ligne ligneEcrite(QStringView cle, const QString &texte);
    int chercheSection(QStringView nom) const;
    int chercheCle(const Section &s, QStringView cle) const;
    int chercheCle(const Section &s, QStringView cle, size_t h) const; // h: the name's hash
    const Ligne *trouve(const QString &section, QStringView cle) const;
    void oublieDerniereSection() const { m_indexDerniereSection = -1; }
    Section &sectionPourEcrire(const QString &section);
    // `positions` is a buffer the caller may reuse from one section to the next.
    void indexe(Section &section, std::vector<int> &positions) const;
    void reindexeSections();
    void decoupe();

    QString m_chemin;
    Codage m_codage = Codage::Ansi;
    QString m_finLigne = QStringLiteral("\r\n");
    QString m_texte; // as read, decoded: what the lines not written since are slices of
    std::vector<Ligne> m_preambule; // lines before the first section
    std::vector<Section> m_sections;
    IndexNoms m_indexSections;
    // The section last read, by its very text: reading its keys one after another hashes its
    // name once. Forgotten whenever sections move.
    mutable QString m_derniereSection;
    mutable int m_indexDerniereSection = -1;
};
