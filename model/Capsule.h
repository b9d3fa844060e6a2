#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <bitset>

class TFichierIni;

// 0 when no capsule is plugged, 1..72 a slot of the capsule table.
using IndiceCapsule = int;
constexpr int NbreCapsules = 72;

// Slots whose role is fixed whatever their definition says.
namespace RoleCapsule {
constexpr IndiceCapsule Cardiaque = 1;
constexpr IndiceCapsule SynchroAnalogique = 2;
constexpr IndiceCapsule Synchro = 3;
constexpr IndiceCapsule FourcheOptique = 24;
constexpr IndiceCapsule Stimulation = 33;
constexpr IndiceCapsule Oxymetre = 41;
} // namespace RoleCapsule

// A plug-in sensor: what it measures and how its raw 10-bit reading (0 and 1024)
// maps to a physical value on each of its ranges.
class Tcapsule
{
public:
    // Fills the capsule from section "Capsule<index>"; never fails: a section that
    // is missing, not "Défini" or without "Reco" leaves the capsule undefined.
    void Load(const TFichierIni &fichier, int index);

    bool DoubleCalibre = false;
    bool UseEF0 = false;
    bool Defini = false;
    bool AvecCapteur = false;
    QString nomUniteC;
    QString nomC;
    bool Etalonnage = false;
    QString SignifC;
    QString SignifCBis;
    QString CapteurC;
    QString CapteurCBis;
    QString TitreC;
    QString TitreCBis;
    double Valeur0 = 0;
    double valeur1024 = 1;
    double valeur0Bis = 0;
    double valeur1024Bis = 1;
    QString NumeroDravonix;
    int ValeurRecon = 0;
    int Gamme = 0;
    bool doubleCalibreCapteur = false;

private:
    void LitChamps(const TFichierIni &fichier, const QString &section);
};

class TtableCapsules
{
public:
    // Every slot undefined.
    TtableCapsules() = default;

    // Replaces all 72 slots: a slot the text does not define becomes undefined.
    void Charge(const TFichierIni &definitions);
    void ChargeIntegree();
    // A missing or unreadable file leaves the table as it is and gives false.
    bool ChargeFichier(const QString &chemin);

    // 0 and indices out of 1..72 give an undefined capsule.
    const Tcapsule &operator[](IndiceCapsule indice) const;
    // Unit exactly "V".
    bool EstCapsuleTension(IndiceCapsule indice) const;
    // Among the defined capsules within 2 of `reco`, the last of family `gamme`,
    // else the first of any family; 0 when none.
    IndiceCapsule Cherche(int reco, int gamme) const;

private:
    std::array<Tcapsule, NbreCapsules + 1> m_capsules{}; // slot 0 stays undefined
    std::bitset<256> m_tension;
};

// The built-in definition text (Windows-1252), also a template for a .CAP file.
QByteArray DefinitionsCapsulesIntegrees();

// The .CAP file that replaces the built-in table: the executable's path with its
// extension replaced by ".CAP"; an existing file whose extension differs only in
// case is taken too.
QString CheminFichierCap(const QString &executable);

// The table installed with the program, in the system configuration folder (/etc/varnel2 for
// a package), found from the executable's folder so that an installed tree can be moved.
QString CheminCapInstalle(const QString &executable);

// Replaces the table with the .CAP file beside the executable, or else with the installed
// one; false when neither could be read (the table is unchanged).
bool ChargeFichiersCap(TtableCapsules &table, const QString &executable);

// The process-wide table, built on first use from the built-in text, then from the .CAP
// files of ChargeFichiersCap.
const TtableCapsules &TableCapsules();
