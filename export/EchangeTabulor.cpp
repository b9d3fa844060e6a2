#include "export/EchangeTabulor.h"

#include "graph/DonneesGraphe.h"
#include "model/Capsule.h"
#include "model/Dialogues.h"
#include "platform/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

namespace {

const QString impossibleDeLancer = QStringLiteral("Impossible de lancer Tabulor");
const QString miseEnForme = QStringLiteral("Mise en forme des données");

// Busy cursor for the time of a scope.
class Occupe
{
public:
    explicit Occupe(VueEchange &vue) : m_vue(vue) { m_vue.setCurseurOccupe(true); }
    ~Occupe() { m_vue.setCurseurOccupe(false); }
    Occupe(const Occupe &) = delete;
    Occupe &operator=(const Occupe &) = delete;

private:
    VueEchange &m_vue;
};

} // namespace

const QString TEchangeTabulor::ServiceTabulor = QStringLiteral("Tabulor");
const QString TEchangeTabulor::Sujet = QStringLiteral("ServeurDDE");

TEchangeTabulor::TEchangeTabulor(TcontexteEchange contexte, VueEchange &vue, const QString &service, QObject *parent)
    : QObject(parent), ServeurDDE(service, Sujet), m_contexte(contexte), m_vue(vue)
{
    ClientDDE.setLien(ServiceTabulor, Sujet);
    lanceTabulor = [](const QString &chemin) { return QProcess::startDetached(chemin, {}); };
    ServeurDDE.surMacro = [this](const QString &macro) { return ServeurDDEExecuteMacro(macro); };
}

QString TEchangeTabulor::NomService()
{
    const QString nom = QFileInfo(QCoreApplication::applicationFilePath()).fileName().section(u'.', 0, 0);
    return nom.isEmpty() ? QStringLiteral("varnel2") : nom;
}

QString TEchangeTabulor::LitCheminTabulor()
{
    // The registry keys Software\TabulorJunior and Software\Tabulor become the preference
    // files of those programs; the user's own setting is kept with this program's preferences.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const struct {
        QString fichier;
        QString section;
    } lieux[] = {
        {config + QStringLiteral("/TabulorJunior/preferences.ini"), QStringLiteral("TabulorJunior")},
        {config + QStringLiteral("/Tabulor/preferences.ini"), QStringLiteral("Tabulor")},
        {TPreferences::cheminParDefaut(), QStringLiteral("Tabulor")},
    };
    for (const auto &lieu : lieux) {
        TPreferences preferences(lieu.fichier);
        try {
            preferences.ouvre();
            const QString chemin = preferences.litChaine(lieu.section, QStringLiteral("Path"), {});
            if (!chemin.isEmpty())
                return chemin;
        } catch (const ErreurPreference &) {
            // not readable there: the next place decides
        }
    }
    return {};
}

bool TEchangeTabulor::attendTabulor(int ms)
{
    if (ClientDDE.ouvre())
        return true;
    // The window keeps repainting and serving the clipboard meanwhile; the user's clicks wait.
    QEventLoop boucle;
    QTimer essai;
    bool ouvert = false;
    connect(&essai, &QTimer::timeout, &boucle, [&] {
        if (ClientDDE.ouvre()) {
            ouvert = true;
            boucle.quit();
        }
    });
    QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
    essai.start(100);
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
    return ouvert;
}

bool TEchangeTabulor::connecteTabulor()
{
    ClientDDE.setLien(ServiceTabulor, Sujet);
    if (ClientDDE.ouvre())
        return true;
    // Tabulor runs when its conversation answers; otherwise it is started from its path.
    if (!cheminTabulor.isEmpty() && lanceTabulor && lanceTabulor(cheminTabulor) && attendTabulor(attenteLancementMs))
        return true;
    return attendTabulor(attenteNouvelEssaiMs);
}

bool TEchangeTabulor::Execute(Tenvoi Ordre, bool avecTableur)
{
    static const char *const macros[] = {"CLIP|ADD", "CLIP|LOAD", "CLIP|PLUS", "CLIP|ADDCOL"};
    if (int(Ordre) < eAdd || int(Ordre) > eAddCol || m_enCours)
        return false;
    m_enCours = true;
    TClientConversation::Resultat resultat = TClientConversation::Resultat::Injoignable;
    {
        Occupe occupe(m_vue);
        if (connecteTabulor())
            resultat = ClientDDE.executeMacro(QString::fromLatin1(macros[Ordre]));
        ClientDDE.ferme();
    }
    m_enCours = false;
    switch (resultat) {
    case TClientConversation::Resultat::Ok:
        return true;
    case TClientConversation::Resultat::Refuse:
        m_contexte.dialogues.AfficheErreur(QStringLiteral("Transfert non exécuté"));
        return false;
    case TClientConversation::Resultat::Injoignable:
        if (avecTableur)
            proposeTableur();
        else
            m_contexte.dialogues.AfficheErreur(impossibleDeLancer);
        return false;
    }
    return false;
}

void TEchangeTabulor::proposeTableur()
{
    if (!m_contexte.dialogues.Confirme(impossibleDeLancer + QStringLiteral("\nOuvrir la page dans le tableur ?")))
        return;
    const QByteArray octets = OctetsFichier(TexteTableur(m_contexte.graphe, m_contexte.ModeAcquisition,
                                                         m_contexte.CoeffInterp,
                                                         m_contexte.infoPage.constantesExportees(), localeTableur),
                                            feTableur);
    // Kept after the program ends: the spreadsheet reads it when it is ready.
    QTemporaryFile fichier(QDir::tempPath() + QStringLiteral("/Varnel-page-XXXXXX.csv"));
    fichier.setAutoRemove(false);
    if (!fichier.open() || fichier.write(octets) != octets.size() || !fichier.flush()) {
        m_contexte.dialogues.AfficheErreur(
            QStringLiteral("Impossible d'écrire la page : %1").arg(fichier.errorString()));
        fichier.remove();
        return;
    }
    fichier.close();
    if (!m_vue.ouvreDansTableur(fichier.fileName()))
        m_contexte.dialogues.AfficheErreur(
            QStringLiteral("Aucun tableur n'a ouvert %1").arg(QDir::toNativeSeparators(fichier.fileName())));
}

void TEchangeTabulor::EnvoieDonnees(bool DDE, const QString &nomFichier, TformatExport format)
{
    TdonneesGraphe &g = m_contexte.graphe;
    if (g.NbreCourbe == 0)
        return;
    const TmodeAcquisition mode = m_contexte.ModeAcquisition;
    const double coeff = m_contexte.CoeffInterp;
    TinfoPage &info = m_contexte.infoPage;
    QString texte;
    {
        Occupe occupe(m_vue);
        if (mode == maTemps)
            m_vue.setStatut(miseEnForme);
        NormaliseNoms(g, TableCapsules());
        const std::vector<TconstantePage> constantes = info.constantesExportees();
        if (DDE)
            texte = TexteExportTabulor(g, mode, coeff, constantes,
                                       {QCoreApplication::applicationFilePath(), info.nouvellePage, info.commentaire});
        else if (!nomFichier.isEmpty() && format == feTableur)
            texte = TexteTableur(g, mode, coeff, constantes, localeTableur);
        else
            texte = TexteExport(g, mode, coeff, constantes);
    }
    bool arrive = true;
    if (!nomFichier.isEmpty()) {
        QString raison;
        arrive = EcritFichierExport(nomFichier, texte, format, *ecriture, raison);
        if (!arrive)
            m_contexte.dialogues.AfficheErreur(
                QStringLiteral("Impossible d'enregistrer %1 : %2").arg(QDir::toNativeSeparators(nomFichier), raison));
    } else {
        m_vue.metPressePapiers(texte);
        if (DDE)
            arrive = Execute(info.nouvellePage ? eAdd : eLoad, true);
    }
    // The next transfer adds a page to the file this one started.
    info.nouvellePage = true;
    if (arrive && apresExport)
        apresExport();
}

void TEchangeTabulor::AjouteDonnees(int debut, int fin)
{
    if (debut == 0) {
        EnvoieDonnees(true, {});
        return;
    }
    {
        Occupe occupe(m_vue);
        m_vue.setStatut(miseEnForme);
        m_vue.metPressePapiers(TexteAjoutTabulor(m_contexte.graphe, debut, fin, m_contexte.CoeffInterp));
    }
    Execute(ePlus);
}
