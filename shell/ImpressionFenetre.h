#pragma once
// The graph out of the window: "Imprimer" on the default printer (a PDF in the documents
// folder when the machine has none), "Copier gr." as a 640 × 400 image on the clipboard, and
// "Enregistrer le graphe…" as a PNG, SVG or PDF file of any size.

#include "platform/EcritureFichier.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QPrinter;
class Tgraphe;
class TVarnelMainForm;

enum TformatGraphe { fgPng, fgSvg, fgPdf };

// What the save dialogs give: the file, the format of the filter it was chosen under, the
// size in pixels.
struct TchoixGraphe {
    QString chemin; // empty: the user gave up
    TformatGraphe format = fgPng;
    QSize taille;
};

// One page on `printer`, in black only when it prints in shades of grey; false when the job
// cannot start.
bool Print(Tgraphe &graphe, QPrinter &printer);

// The format of a file by its extension, else `filtre`'s; the name with the format's
// extension when it has none of the three.
TformatGraphe FormatDuGraphe(const QString &nomFichier, TformatGraphe filtre);
QString AvecExtensionGraphe(const QString &nomFichier, TformatGraphe format);

class TImpressionFenetre : public QObject
{
    Q_OBJECT
public:
    // Connects "Imprimer" and "Copier gr." and adds "Enregistrer le graphe…" to the file menu;
    // lives as long as the window.
    explicit TImpressionFenetre(TVarnelMainForm &fenetre);

    void ImprimerBtnClick();
    void CopierGrBtnClick();
    void EnregistrerGrapheClick();
    // The graph in `chemin`, whole or not at all; an error box says why it could not be.
    bool EnregistreGraphe(const QString &chemin, TformatGraphe format, QSize taille);

    QAction *EnregistrerGrapheItem = nullptr;

    // Whether the machine has a default printer. Tests answer.
    std::function<bool()> imprimanteDisponible;
    // Asks the file, its format and size, starting in `dossier`. Tests answer without a dialog.
    std::function<TchoixGraphe(const QString &dossier, const TchoixGraphe &propose)> choisitFichier;
    // Tests put a failing one here.
    std::unique_ptr<TecritureFichier> ecriture;

private:
    void imprimeEnPdf();
    bool ecrit(const QString &chemin, const QByteArray &octets);

    TVarnelMainForm &m_fenetre;
    TchoixGraphe m_dernier;
};
