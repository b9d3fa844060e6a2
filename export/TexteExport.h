#pragma once
// The page as tab-separated text: what "Copier" puts on the clipboard and "Enregistrer
// données" writes to a file. Lines end with CR LF, numbers are written with "." and 7
// significant digits, and a row with a missing value is left out. The same page as CSV for
// spreadsheets.

#include "link/Reglages.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QLocale;
class TdonneesGraphe;
class TecritureFichier;
class TtableCapsules;

// The two files of "Enregistrer données": the text for the analysis program, CSV for
// spreadsheets.
enum TformatExport { feTexte, feTableur };

// One constant of the page information; valeurAbsente when its row has no value.
struct TconstantePage {
    QString nom;
    QString unite;
    double valeur;
};

// Names the active inputs so that the analysis program and spreadsheets tell them apart: an
// empty name becomes "F" (capsule with UseEF0) or "V", a name that does not begin with a
// letter gets that letter in front, and equal names get their socket number appended. The
// channels keep the new names.
void NormaliseNoms(TdonneesGraphe &graphe, const TtableCapsules &capsules);

// Names, units and meanings lines, the rows of the displayed points, then the constants
// and the markers. The first column is the keyboard values in keyboard mode, a running
// number point by point, time otherwise. In time mode the inputs converted after the first
// are brought back to its sampling instants (coeffInterp: delay between two inputs as a
// fraction of the period); the graph's values are left as they are.
QString TexteExport(const TdonneesGraphe &graphe, TmodeAcquisition modeAcquisition, double coeffInterp,
                    const std::vector<TconstantePage> &constantes = {});

// The columns and rows of that table as numbers: names and units of the columns, then each row
// the export text keeps (realigned in time mode, none with a missing value).
struct TtableauExport {
    std::vector<QString> noms;
    std::vector<QString> unites;
    std::vector<std::vector<double>> lignes;
};
TtableauExport TableauExport(const TdonneesGraphe &graphe, TmodeAcquisition modeAcquisition, double coeffInterp);

// The same lines, cells and rows as CSV (see TmiseEnPage::tableur), numbers with the locale's
// decimal mark.
QString TexteTableur(const TdonneesGraphe &graphe, TmodeAcquisition modeAcquisition, double coeffInterp,
                     const std::vector<TconstantePage> &constantes, const QLocale &locale);

// What the analysis program gets on top of the table: the program's path, the title line
// (empty when the page is added to an open file) and the page's comment before it; for a new
// file, the graph's display settings after the constants.
struct TenTeteTabulor {
    QString cheminProgramme;
    bool nouvellePage = false;
    QString commentaire;
};
QString TexteExportTabulor(const TdonneesGraphe &graphe, TmodeAcquisition modeAcquisition, double coeffInterp,
                           const std::vector<TconstantePage> &constantes, const TenTeteTabulor &entete);

// Rows `debut` to `fin` of a long acquisition, to append to the analysis program's page:
// the names, units and meanings lines with time first, then the rows realigned as in mode 1.
// A row is left out when an input's value is missing; a missing calculated value leaves its
// cell empty and keeps the row.
QString TexteAjoutTabulor(const TdonneesGraphe &graphe, int debut, int fin, double coeffInterp);

// The bytes of the file: the text in the symbol encoding of the program's 8-bit files (θ stays
// θ for the analysis program), CSV in UTF-8 with a byte-order mark.
QByteArray OctetsFichier(const QString &texte, TformatExport format);

// Creates or replaces the file; on failure it is left as it was and `raison` says why in French
// ("dossier introuvable", "accès refusé", "disque plein"...).
bool EcritFichierExport(const QString &chemin, const QString &texte, TformatExport format,
                        TecritureFichier &ecriture, QString &raison);
