#pragma once

#include "model/Prefixes.h"

#include <QString>
#include <QtGlobal>

#include <array>

// Marker of dimensionless units that still deserve their own name.
enum TuniteSansDim { tuVide, tuDegre, tuRadian, tuDecibel };

// Order of the SI base quantities in Tunite::Dimension.
enum IndiceDimension {
    dimLongueur, dimMasse, dimTemps, dimCourant, dimTemperature, dimQuantite, dimIntensite
};
constexpr int NombreDimensions = 7;

// A unit of measure: its symbol as typed, its SI dimension, its power of ten against the
// coherent SI unit, and the display fields of the quantity that carries it.
class Tunite
{
public:
    Tunite();
    virtual ~Tunite() = default;
    Tunite(const Tunite &) = default;
    Tunite &operator=(const Tunite &) = default;

    // Empties symbol and name, power 0, no dimension, display factor 1; the voltmeter layout
    // fields are kept.
    void Init();
    void setUniteComplet(const QString &symbole, qint8 puissance, qint8 longueur, qint8 masse,
                         qint8 temps, qint8 courant, qint8 temperature, qint8 quantite,
                         qint8 intensite);
    // Copies symbol, power, marker and dimension (not the name nor the display factor).
    void RecopieUnite(const Tunite &u);

    const QString &nomUnite() const { return FnomUnite; }
    // Parses a unit text ("mV", "km/h", "m/s²", "J/kg.K", "1E-3 m"); never fails, the parts
    // it does not understand are ignored.
    void setNomUnite(const QString &texte);

    // Symbol with an SI prefix for a value expressed in units of 10^puissValeur.
    QString NomAff(int puissValeur) const;
    // Axis title for a display factor (a power of ten): "U/mV", "c(mol/l)".
    QString NomAxe(double exposant) const;
    // Value with its unit and an automatic prefix: "12.34 mV"; empty for valeurAbsente.
    QString formatUnite(double nombre) const;
    // nom=value with unit.
    virtual QString NomValeurUnite(double nombre) const;

    TuniteSansDim SansDim = tuVide;
    std::array<qint8, NombreDimensions> Dimension{};
    qint32 Puissance = 0;
    double exposantAff = 1.0;
    qint32 nbreAvantVirgule = 0;
    bool withVirgule = false;
    QString nom;

protected:
    QString FnomUnite;

private:
    void multiplie(const Tunite &u);
    void eleve(int n);
    void inverse();
    bool dimensionNulle() const;
    QString nomPrefixe(const QString &symbole, int n, bool detectePrefixe) const;
};

// The built-in units, searched in this order from the first entry.
constexpr int NombreUnitesSI = 32;
constexpr int NombreUnitesSpeciales = 8;
const std::array<Tunite, NombreUnitesSI> &UnitesSI();
// Units recognised by their whole name only (L, rad, °C, bar, dB, °, %, tr/min).
const std::array<Tunite, NombreUnitesSpeciales> &UnitesSpeciales();
// The second, entry 15 of UnitesSI.
const Tunite &UniteSeconde();
