#pragma once

#include <QStandardPaths>
#include <QString>

// Path of a standard folder with a trailing "/"; empty when the system has none.
QString DossierSpecial(QStandardPaths::StandardLocation dossier);

// "Tabulor/" under the user's documents and application-data folders, shared
// with Tabulor. Computed on first use and created when missing (a folder that
// cannot be created is not reported).
const QString &DossierDocuments();
const QString &DossierAppli();

// What the two above compute, for a given base folder ("" stays "").
QString DossierTabulor(const QString &base);
