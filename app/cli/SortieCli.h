#pragma once
// The page as varnel2-cli writes it: the export text of "Enregistrer données", CSV, or JSON
// lines; to a file written aside then renamed, or to standard output.

#include "OptionsCli.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TdonneesGraphe;

// The bytes of the page in `format`. The active inputs are named as every export names them
// (the graph keeps the names). The text is the file "Enregistrer données" writes; CSV has the
// names, units and meanings lines, "." as decimal mark and "," between cells, with a byte-order
// mark in a file as the window writes it; JSON lines hold one object per point, keyed by the
// column names.
QByteArray ComposePage(TdonneesGraphe &graphe, TmodeAcquisition mode, double coeffInterp, TformatSortie format,
                       bool versFichier);

// Why `chemin` could not be written, as the window says it ("dossier introuvable", "accès
// refusé"...); nothing when it can be. Checked before an acquisition starts.
std::optional<QString> ObstacleSortie(const QString &chemin);

// Writes the page; false with the message to show when it could not.
bool EcritPage(const QString &chemin, const QByteArray &octets, QString &erreur);

// "Impossible d'enregistrer FICHIER : raison".
QString TexteEchecEnregistrement(const QString &chemin, const QString &raison);
