#include "export/TexteExport.h"

#include "graph/DonneesGraphe.h"
#include "graph/ReglagesGraphe.h"
#include "model/Capsule.h"
#include "model/FormatNombre.h"
#include "model/Numerique.h"
#include "platform/CodePageAnsi.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString tab = QStringLiteral("\t");
const QString finLigne = QStringLiteral("\r\n");

bool absent(double v)
{
    return v == valeurAbsente || !std::isfinite(v);
}

bool estLettre(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// A text inside a cell: a TAB or a line break in it would shift the columns or the rows.
QString cellule(QString texte)
{
    for (QChar &c : texte)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return texte;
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
    QString nom() const { return voie ? cellule(voie->nom) : QStringLiteral("num"); }
    QString unite() const { return voie ? cellule(voie->nomUnite()) : QString(); }
    QString signification() const { return voie ? cellule(voie->SignifEtComment()) : QString(); }
};

// First column, active inputs, then the calculated channel when active.
std::vector<Colonne> colonnes(const TdonneesGraphe &g, int mode, double coeffInterp, bool &avecCalcul)
{
    std::vector<Colonne> c;
    if (mode == 2)
        c.push_back({});
    else
        c.push_back({&g.voie(mode == 0 ? voieX : voieTemps)});
    // The interface converts its inputs one after the other: input k is read k × coeffInterp
    // of a period after input 0.
    auto decalage = [&](int k) { return mode == 1 ? k * coeffInterp : 0.0; };
    for (int i = 0; i < 4; ++i)
        if (g.voie(i).active)
            c.push_back({&g.voie(i), decalage(i)});
    avecCalcul = g.voie(voieCalculee).active;
    if (avecCalcul)
        c.push_back({&g.voie(voieCalculee), decalage(voieCalculee)});
    return c;
}

template <typename Champ>
QString ligneEnTete(const std::vector<Colonne> &c, bool avecCalcul, Champ champ)
{
    QString s;
    for (size_t i = 0; i < c.size(); ++i) {
        s += champ(c[i]);
        if (!(avecCalcul && i + 1 == c.size()))
            s += tab;
    }
    return s + finLigne;
}

void ajouteConstantes(QString &s, const std::vector<TconstantePage> &constantes)
{
    QString noms, unites, valeurs;
    for (const TconstantePage &k : constantes) {
        if (absent(k.valeur))
            continue;
        noms += cellule(k.nom) + tab;
        unites += cellule(k.unite) + tab;
        valeurs += ReelVersTexte(k.valeur) + tab;
    }
    if (!noms.isEmpty())
        s += finLigne + noms + finLigne + unites + finLigne + valeurs + finLigne;
}

void ajouteReperes(QString &s, const std::vector<Trepere> &reperes)
{
    if (reperes.empty())
        return;
    s += QStringLiteral("&%1 REPERE").arg(reperes.size()) + finLigne;
    for (const Trepere &r : reperes)
        s += ReelVersTexte(r.Valeur) + tab + cellule(r.Text) + finLigne;
}

// The graph's display settings as the analysis program reads them: "&<count> <keyword>"
// headings, one value a line.
void ajouteReglages(QString &s, const TdonneesGraphe &g)
{
    std::vector<const Tcourbe *> visibles;
    for (int i : {0, 1, 2, 3, int(voieCalculee)})
        if (g.voie(i).Yvisible)
            visibles.push_back(&g.voie(i));
    const auto rubrique = [&s](size_t n, const char *mot) {
        s += QStringLiteral("&%1 %2").arg(n).arg(QLatin1String(mot)) + finLigne;
    };
    const auto parCourbe = [&](const char *mot, const std::function<QString(const Tcourbe &)> &valeur) {
        rubrique(visibles.size(), mot);
        for (const Tcourbe *c : visibles)
            s += valeur(*c) + finLigne;
    };
    const int nbreCourbe = std::max(0, int(g.NbreCourbe));
    rubrique(size_t(nbreCourbe), "NOMX");
    const Tcourbe &x = g.voie(std::clamp(g.voieAbscisse, 0, NombreVoiesGraphe - 1));
    for (int i = 0; i < nbreCourbe; ++i)
        s += cellule(x.nom) + finLigne;
    parCourbe("NOMY", [](const Tcourbe &c) { return cellule(c.nom); });
    rubrique(1, "LOGX");
    s += QStringLiteral("0") + finLigne;
    if (g.AnalyseurLogique) {
        rubrique(1, "AnalLogique");
        s += QStringLiteral("1") + finLigne;
    }
    rubrique(1, "DIMPOINT");
    s += QString::number(DimPoint) + finLigne;
    rubrique(1, "GRILLE");
    s += QString::number(g.quadrillage ? 1 : 0) + finLigne;
    parCourbe("LOGY", [](const Tcourbe &) { return QStringLiteral("0"); });
    // The analysis program reads colours as 0x00BBGGRR.
    parCourbe("COULEUR", [](const Tcourbe &c) {
        const Tcouleur rgb = c.couleur;
        return QString::number(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    });
    parCourbe("MOTIF", [](const Tcourbe &c) { return QString::number(int(c.Motif)); });
    const QString ligne = !g.traceLigne ? QStringLiteral("1") : g.traceMotif ? QStringLiteral("3") : QStringLiteral("2");
    parCourbe("LIGNE", [&ligne](const Tcourbe &) { return ligne; });
}

QString tableau(const TdonneesGraphe &g, int mode, double coeffInterp)
{
    bool avecCalcul = false;
    const std::vector<Colonne> c = colonnes(g, mode, coeffInterp, avecCalcul);
    QString s = ligneEnTete(c, avecCalcul, [](const Colonne &k) { return k.nom(); })
        + ligneEnTete(c, avecCalcul, [](const Colonne &k) { return k.unite(); })
        + ligneEnTete(c, avecCalcul, [](const Colonne &k) { return k.signification(); });
    const int n = g.nombreAff();
    QString ligne;
    for (int j = 0; j < n; ++j) {
        ligne.clear();
        bool complete = true;
        for (const Colonne &k : c) {
            const double v = k.valeur(j);
            if (absent(v)) {
                complete = false;
                break;
            }
            ligne += ReelVersTexte(v) + tab;
        }
        if (complete)
            s += ligne + finLigne;
    }
    return s;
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

QString TexteExport(const TdonneesGraphe &g, int mode, double coeffInterp,
                    const std::vector<TconstantePage> &constantes)
{
    QString s = tableau(g, mode, coeffInterp);
    ajouteConstantes(s, constantes);
    ajouteReperes(s, g.ListeRepere);
    return s;
}

QString TexteExportTabulor(const TdonneesGraphe &g, int mode, double coeffInterp,
                           const std::vector<TconstantePage> &constantes, const TenTeteTabulor &entete)
{
    QString s = cellule(entete.cheminProgramme) + finLigne
        + (entete.nouvellePage ? QString() : QStringLiteral("Acquisition par Zelmo varnel 2")) + finLigne
        + cellule(entete.commentaire) + finLigne + tableau(g, mode, coeffInterp);
    ajouteConstantes(s, constantes);
    if (!entete.nouvellePage)
        ajouteReglages(s, g);
    ajouteReperes(s, g.ListeRepere);
    return s;
}

bool EcritTexteExport(const QString &chemin, const QString &texte, QString &erreur)
{
    // Written aside and renamed, so a failure leaves the previous file whole.
    QSaveFile fichier(chemin);
    const QByteArray octets = CodePageAnsi::encode(texte);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() || !fichier.commit()) {
        erreur = fichier.errorString();
        return false;
    }
    return true;
}
