#pragma once

#include "platform/FichierIni.h"

#include <QString>

#include <stdexcept>

// A value that cannot be read as asked, or a store that cannot be opened or saved.
class ErreurPreference : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The user's preferences, one file in the user's configuration folder. Sections
// and names match without regard to case, and every value keeps the type it
// was written with, as in a registry: a 32-bit integer, a string or bytes.
//
// Reads and writes go in blocks that end at the first error: a missing value
// gives the caller's default, a value of another type throws ErreurPreference,
// so one try block can read everything up to the first bad value:
//
//     TPreferences p;
//     try { p.ouvre(); a = p.litEntier(...); b = p.litReel(...); ... }
//     catch (const ErreurPreference &) {}   // the rest keeps its defaults
//
// Writes stay in memory until `enregistre`.
class TPreferences
{
public:
    enum class TypeValeur { Absente, Entier, Chaine, Binaire, Illisible };

    explicit TPreferences(const QString &chemin = cheminParDefaut());
    // preferences.ini in the application's configuration folder.
    static QString cheminParDefaut();
    const QString &chemin() const { return m_fichier.chemin(); }

    // A missing file is an empty store; a file that exists but cannot be read throws.
    void ouvre();
    // Creates the folder when needed; throws when the file cannot be written.
    void enregistre() const;

    TypeValeur type(const QString &section, const QString &nom) const;
    bool existe(const QString &section, const QString &nom) const { return type(section, nom) != TypeValeur::Absente; }

    // An integer, or a string holding one (a string that is no number gives the default).
    qint32 litEntier(const QString &section, const QString &nom, qint32 defaut) const;
    // Read as an integer; non-zero is true.
    bool litBooleen(const QString &section, const QString &nom, bool defaut) const;
    // Only 8 bytes of binary, an IEEE double, little-endian.
    double litReel(const QString &section, const QString &nom, double defaut) const;
    QString litChaine(const QString &section, const QString &nom, const QString &defaut) const;

    // An integer, or its decimal text when the value is already a string.
    void ecritEntier(const QString &section, const QString &nom, qint32 valeur);
    // The string "1" or "0".
    void ecritBooleen(const QString &section, const QString &nom, bool valeur);
    void ecritReel(const QString &section, const QString &nom, double valeur);
    void ecritChaine(const QString &section, const QString &nom, const QString &valeur);

private:
    [[noreturn]] static void echec(const QString &section, const QString &nom, const char *attendu);

    TFichierIni m_fichier;
};
