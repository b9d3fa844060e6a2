#pragma once
// The window's data export: "Copier" puts the page on the clipboard as tab-separated text,
// "Enregistrer données" saves it as a text file for a spreadsheet.

#include <QObject>
#include <QString>

#include <functional>

class TVarnelMainForm;

class TExportFenetre : public QObject
{
    Q_OBJECT
public:
    // Connects the window's "Copier" and "Enregistrer données"; lives as long as the window.
    explicit TExportFenetre(TVarnelMainForm &fenetre);

    void ClipSaveBtnClick();
    void FileSaveBtnClick();
    // The export of the page: to the file when `nomFichier` is given, else to the clipboard.
    // Nothing when the graph shows no curve.
    void EnvoieDonnees(const QString &nomFichier);

    // Asks the file to save to, starting in `dossier`; empty when the user gives up. Tests
    // answer without a dialog.
    std::function<QString(const QString &dossier)> choisitFichier;

private:
    TVarnelMainForm &m_fenetre;
};

// The name with ".txt" added when it has no extension.
QString AvecExtensionTxt(const QString &nomFichier);
