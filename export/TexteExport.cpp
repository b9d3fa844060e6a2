#include "export/TexteExport.h"

#include "export/MiseEnPage.h"
#include "graph/DonneesGraphe.h"
#include "model/Capsule.h"
#include "model/Numerique.h"
#include "model/Symbole.h"
#include "platform/EcritureFichier.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

bool absent(double v)
{
    return v == valeurAbsente || !std::isfinite(v);
}

bool estLettre(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// One column of the table: a channel's displayed values, moved `decalage` of a period back
// towards the previous point, or the row number.
struct Colonne {
    const Tcourbe *voie = nullptr; // nullptr: running number
    double decalage = 0;

    double valeur(int j) const
    {
        if (!voie)
            return j;
        const Vecteur &v = voie->vecteurAff;
        if (j == 0 || decalage == 0 || absent(v[j]) || absent(v[j - 1]))
            return v[j];
        return decalage * v[j - 1] + (1 - decalage) * v[j];
    }
    QString nom() const { return voie ? voie->nom : QStringLiteral("num"); }
    QString unite() const { return voie ? voie->nomUnite() : QString(); }
    QString signification() const { return voie ? voie->SignifEtComment() : QString(); }
};

// First column, active inputs, then the calculated channel when active.
std::vector<Colonne> colonnes(const TdonneesGraphe &g, TmodeAcquisition mode, double coeffInterp, bool &avecCalcul)
{
    std::vector<Colonne> c;
    if (mode == maPoint)
        c.push_back({});
    else
        c.push_back({&g.voie(mode == maClavier ? voieX : voieTemps)});
    // The interface converts its inputs one after the other: input k is read k × coeffInterp
    // of a period after input 0.
    auto decalage = [&](int k) { return mode == maTemps ? k * coeffInterp : 0.0; };
    for (int i = 0; i < 4; ++i)
        if (g.voie(i).active)
            c.push_back({&g.voie(i), decalage(i)});
    avecCalcul = g.voie(voieCalculee).active;
    if (avecCalcul)
        c.push_back({&g.voie(voieCalculee), decalage(voieCalculee)});
    return c;
}

// A line of texts; one alone on its line.
void ligne(TmiseEnPage &p, const QString &texte)
{
    p.cellule(texte);
    p.finLigne(false);
}

template <typename Champ>
void ligneEnTete(TmiseEnPage &p, const std::vector<Colonne> &c, bool avecCalcul, Champ champ)
{
    for (const Colonne &k : c)
        p.cellule(champ(k));
    // The calculated channel's name, unit and meaning close their line without TAB.
    p.finLigne(!avecCalcul);
}

void ajouteConstantes(TmiseEnPage &p, const std::vector<TconstantePage> &constantes)
{
    std::vector<const TconstantePage *> presentes;
    for (const TconstantePage &k : constantes)
        if (!absent(k.valeur))
            presentes.push_back(&k);
    if (presentes.empty())
        return;
    p.finLigne();
    for (const TconstantePage *k : presentes)
        p.cellule(k->nom);
    p.finLigne();
    for (const TconstantePage *k : presentes)
        p.cellule(k->unite);
    p.finLigne();
    for (const TconstantePage *k : presentes)
        p.nombre(k->valeur);
    p.finLigne();
}

void ajouteReperes(TmiseEnPage &p, const std::vector<Trepere> &reperes)
{
    if (reperes.empty())
        return;
    ligne(p, QStringLiteral("&%1 REPERE").arg(reperes.size()));
    for (const Trepere &r : reperes) {
        p.nombre(r.Valeur);
        p.cellule(r.Text);
        p.finLigne(false);
    }
}

// The graph's display settings as the analysis program reads them: "&<count> <keyword>"
// headings, one value a line.
void ajouteReglages(TmiseEnPage &p, const TdonneesGraphe &g)
{
    std::vector<const Tcourbe *> visibles;
    for (int i : {0, 1, 2, 3, int(voieCalculee)})
        if (g.voie(i).Yvisible)
            visibles.push_back(&g.voie(i));
    const auto rubrique = [&p](size_t n, const char *mot) {
        ligne(p, QStringLiteral("&%1 %2").arg(n).arg(QLatin1String(mot)));
    };
    const auto parCourbe = [&](const char *mot, const std::function<QString(const Tcourbe &)> &valeur) {
        rubrique(visibles.size(), mot);
        for (const Tcourbe *c : visibles)
            ligne(p, valeur(*c));
    };
    const int nbreCourbe = std::max(0, int(g.NbreCourbe));
    rubrique(size_t(nbreCourbe), "NOMX");
    const Tcourbe &x = g.voie(std::clamp(g.voieAbscisse, 0, NombreVoiesGraphe - 1));
    for (int i = 0; i < nbreCourbe; ++i)
        ligne(p, x.nom);
    parCourbe("NOMY", [](const Tcourbe &c) { return c.nom; });
    rubrique(1, "LOGX");
    ligne(p, QStringLiteral("0"));
    if (g.AnalyseurLogique) {
        rubrique(1, "AnalLogique");
        ligne(p, QStringLiteral("1"));
    }
    rubrique(1, "DIMPOINT");
    ligne(p, QString::number(g.DimPoint));
    rubrique(1, "GRILLE");
    ligne(p, QString::number(g.quadrillage ? 1 : 0));
    parCourbe("LOGY", [](const Tcourbe &) { return QStringLiteral("0"); });
    // The analysis program reads colours as 0x00BBGGRR.
    parCourbe("COULEUR", [](const Tcourbe &c) { return QString::number(CouleurWindows(c.couleur)); });
    parCourbe("MOTIF", [](const Tcourbe &c) { return QString::number(int(c.Motif)); });
    const QString trace = !g.traceLigne ? QStringLiteral("1") : g.traceMotif ? QStringLiteral("3") : QStringLiteral("2");
    parCourbe("LIGNE", [&trace](const Tcourbe &) { return trace; });
}

// Row j of the first valeurs.size() columns; false as soon as one of them is missing.
bool valeursPresentes(const std::vector<Colonne> &c, int j, std::vector<double> &valeurs)
{
    for (size_t k = 0; k < valeurs.size(); ++k) {
        valeurs[k] = c[k].valeur(j);
        if (absent(valeurs[k]))
            return false;
    }
    return true;
}

void entetes(TmiseEnPage &p, const std::vector<Colonne> &c, bool avecCalcul)
{
    ligneEnTete(p, c, avecCalcul, [](const Colonne &k) { return k.nom(); });
    ligneEnTete(p, c, avecCalcul, [](const Colonne &k) { return k.unite(); });
    ligneEnTete(p, c, avecCalcul, [](const Colonne &k) { return k.signification(); });
}

void tableau(TmiseEnPage &p, const TdonneesGraphe &g, TmodeAcquisition mode, double coeffInterp)
{
    bool avecCalcul = false;
    const std::vector<Colonne> c = colonnes(g, mode, coeffInterp, avecCalcul);
    entetes(p, c, avecCalcul);
    const int n = g.nombreAff();
    std::vector<double> valeurs(c.size());
    for (int j = 0; j < n; ++j) {
        if (!valeursPresentes(c, j, valeurs))
            continue;
        for (double v : valeurs)
            p.nombre(v);
        p.finLigne();
    }
}

QString page(TmiseEnPage p, const TdonneesGraphe &g, TmodeAcquisition mode, double coeffInterp,
             const std::vector<TconstantePage> &constantes)
{
    tableau(p, g, mode, coeffInterp);
    ajouteConstantes(p, constantes);
    ajouteReperes(p, g.ListeRepere);
    return std::move(p).resultat();
}

} // namespace

void NormaliseNoms(TdonneesGraphe &g, const TtableCapsules &capsules)
{
    std::vector<Tcourbe *> actives;
    std::vector<int> sockets;
    for (int i = 0; i < 4; ++i) {
        Tcourbe &v = g.voie(i);
        if (!v.active)
            continue;
        actives.push_back(&v);
        sockets.push_back(i);
        const QString lettre = capsules[v.indexCapsule].UseEF0 ? QStringLiteral("F") : QStringLiteral("V");
        if (v.nom.isEmpty())
            v.nom = lettre;
        else if (!estLettre(v.nom.at(0)))
            v.nom.prepend(lettre);
    }
    // Pair by pair, each renaming seen by the next pairs: three inputs named V give V0, V1, V.
    for (size_t i = 0; i < actives.size(); ++i)
        for (size_t j = i + 1; j < actives.size(); ++j)
            if (actives[i]->nom == actives[j]->nom) {
                actives[i]->nom += QString::number(sockets[i]);
                actives[j]->nom += QString::number(sockets[j]);
            }
}

QString TexteExport(const TdonneesGraphe &g, TmodeAcquisition mode, double coeffInterp,
                    const std::vector<TconstantePage> &constantes)
{
    return page(TmiseEnPage::texte(), g, mode, coeffInterp, constantes);
}

TtableauExport TableauExport(const TdonneesGraphe &g, TmodeAcquisition mode, double coeffInterp)
{
    bool avecCalcul = false;
    const std::vector<Colonne> c = colonnes(g, mode, coeffInterp, avecCalcul);
    TtableauExport t;
    for (const Colonne &k : c) {
        t.noms.push_back(k.nom());
        t.unites.push_back(k.unite());
    }
    const int n = g.nombreAff();
    std::vector<double> valeurs(c.size());
    for (int j = 0; j < n; ++j)
        if (valeursPresentes(c, j, valeurs))
            t.lignes.push_back(valeurs);
    return t;
}

QString TexteTableur(const TdonneesGraphe &g, TmodeAcquisition mode, double coeffInterp,
                     const std::vector<TconstantePage> &constantes, const QLocale &locale)
{
    return page(TmiseEnPage::tableur(locale), g, mode, coeffInterp, constantes);
}

QString TexteExportTabulor(const TdonneesGraphe &g, TmodeAcquisition mode, double coeffInterp,
                           const std::vector<TconstantePage> &constantes, const TenTeteTabulor &entete)
{
    TmiseEnPage p = TmiseEnPage::texte();
    ligne(p, entete.cheminProgramme);
    ligne(p, entete.nouvellePage ? QString() : QStringLiteral("Acquisition par Zelmo varnel 2"));
    ligne(p, entete.commentaire);
    tableau(p, g, mode, coeffInterp);
    ajouteConstantes(p, constantes);
    if (!entete.nouvellePage)
        ajouteReglages(p, g);
    ajouteReperes(p, g.ListeRepere);
    return std::move(p).resultat();
}

QString TexteAjoutTabulor(const TdonneesGraphe &g, int debut, int fin, double coeffInterp)
{
    TmiseEnPage p = TmiseEnPage::texte();
    bool avecCalcul = false;
    const std::vector<Colonne> c = colonnes(g, maTemps, coeffInterp, avecCalcul);
    entetes(p, c, avecCalcul);
    const size_t nbreMesures = avecCalcul ? c.size() - 1 : c.size();
    std::vector<double> valeurs(nbreMesures);
    for (int j = std::max(debut, 0); j <= std::min(fin, g.nombreAff() - 1); ++j) {
        if (!valeursPresentes(c, j, valeurs))
            continue;
        for (double v : valeurs)
            p.nombre(v);
        if (avecCalcul) {
            const double v = c.back().valeur(j);
            if (absent(v))
                p.cellule(QString());
            else
                p.nombre(v);
        }
        p.finLigne(!avecCalcul);
    }
    return std::move(p).resultat();
}

QByteArray OctetsFichier(const QString &texte, TformatExport format)
{
    if (format == feTableur)
        return QByteArrayLiteral("\xEF\xBB\xBF") + texte.toUtf8();
    return EncodeSymboleTexte(texte);
}

bool EcritFichierExport(const QString &chemin, const QString &texte, TformatExport format,
                        TecritureFichier &ecriture, QString &raison)
{
    const TresultatEcriture r = ecriture.ecrit(chemin, OctetsFichier(texte, format));
    raison = r.texte();
    return r.reussi();
}
