#pragma once
// The exchange with the analysis program Tabulor: the page goes on the clipboard and a macro
// asks Tabulor to read it; Tabulor's own macros (load or save a configuration, come forward)
// are answered here. No widgets: the window's side comes through VueEchange, the boxes
// through the context's TDialogues.

#include "export/InfoPage.h"
#include "export/TexteExport.h"
#include "export/VueEchange.h"
#include "platform/Conversation.h"
#include "platform/EcritureFichier.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TDialogues;
class TdonneesGraphe;

// What Tabulor is asked to do with the clipboard.
enum Tenvoi {
    eAdd,    // "CLIP|ADD": a new page of the open file
    eLoad,   // "CLIP|LOAD": a new file
    ePlus,   // "CLIP|PLUS": rows added to the current page
    eAddCol, // "CLIP|ADDCOL": columns added to the current page
};

// The state the exchange reads, handed in by whoever owns it.
struct TcontexteEchange {
    TdonneesGraphe &graphe;
    const TmodeAcquisition &ModeAcquisition;
    const double &CoeffInterp;
    TinfoPage &infoPage;
    TDialogues &dialogues;
};

class TEchangeTabulor : public QObject
{
public:
    static const QString ServiceTabulor; // "Tabulor"
    static const QString Sujet;          // "ServeurDDE", for both directions

    // `service`: this program's service name, by default the executable's name cut before
    // its first dot. The server listens once ServeurDDE.ecoute() is called.
    TEchangeTabulor(TcontexteEchange contexte, VueEchange &vue, const QString &service = NomService(),
                    QObject *parent = nullptr);
    static QString NomService();
    // The "Path" preference of Tabulor (see docs/export.md); empty when none is set.
    static QString LitCheminTabulor();

    TClientConversation ClientDDE;
    TServeurConversation ServeurDDE;
    QString cheminTabulor = LitCheminTabulor();
    // Starts Tabulor, never through a shell; tests replace it.
    std::function<bool(const QString &chemin)> lanceTabulor;
    // After a start, Tabulor has this long to answer; then one more wait before giving up.
    int attenteLancementMs = 2000;
    int attenteNouvelEssaiMs = 1000;
    // Decimal mark (and so separator) of the CSV pages: the user's.
    QLocale localeTableur = QLocale::system();
    // Writes the files; tests put a failing one here.
    std::unique_ptr<TecritureFichier> ecriture = std::make_unique<TecritureFichier>();
    // After a page has reached its file, the clipboard or Tabulor (a memory page is then saved).
    std::function<void()> apresExport;

    // Hands the clipboard to Tabulor; false when it could not be reached or refused. When
    // Tabulor cannot be reached and `avecTableur` is set, the user may open the page (as CSV)
    // in the desktop's spreadsheet instead.
    bool Execute(Tenvoi Ordre, bool avecTableur = false);
    // The page as export text: to the file when `nomFichier` is given (in `format`), else to
    // the clipboard, and to Tabulor when `DDE`. Nothing when the graph has no curve.
    void EnvoieDonnees(bool DDE, const QString &nomFichier, TformatExport format = feTexte);
    // Rows `debut` to `fin` appended to Tabulor's page ("CLIP|PLUS"); from 0, a whole transfer.
    void AjouteDonnees(int debut, int fin);
    // A macro from another program. The answer is OK when the macro was carried out; its
    // message boxes and the loading of a configuration come after the answer.
    TServeurConversation::Reponse ServeurDDEExecuteMacro(const QString &macro);

private:
    bool connecteTabulor();
    bool attendTabulor(int ms);
    void proposeTableur();
    TServeurConversation::Reponse chargeConfig(const QString &parametre);
    TServeurConversation::Reponse enregistreConfig(const QString &parametre);

    TcontexteEchange m_contexte;
    VueEchange &m_vue;
    bool m_enCours = false;
};
