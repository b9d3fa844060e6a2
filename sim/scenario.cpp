/*
 * Reads a scenario text in INI form into ScenarioZelmo, and re-reads socket sections from the live
 * inputs file. lisScenario first applies the interface defaults, then walks the sections in file
 * order and stops at the first error a Lecteur records. Page sections are only gathered at first
 * and are read once every socket is known, because each page's signals start as copies of the
 * socket inputs. The built-in scenario is itself such a text and goes through the same path.
 */
#include "scenario.h"

#include "ini_simple.h"

#include <QMap>

#include <cmath>

double FourcheSimulee::position(double t) const
{
    switch (mouvement) {
    case MouvementFourche::Chute: {
        // Still until delai, then a free fall from rest capped at hauteur: with delai 0.5 and
        // hauteur 0.5, t = 0.8 gives 0.441 m, and t = 0.85 would give 0.60, so it stays at 0.5.
        if (t <= delai)
            return 0;
        const double dt = t - delai;
        return std::min(0.5 * 9.81 * dt * dt, hauteur);
    }
    case MouvementFourche::Oscillation:
        // periode is read with a floor of 1e-3, so a period from a scenario never divides by zero;
        // Vitesse and any other value fall through to the linear case below.
        return amplitude * std::sin(2 * 3.14159265358979323846 * t / periode);
    case MouvementFourche::Vitesse:
        break;
    }
    return vitesse * t;
}

namespace {

// Each row ties a model key to its enum value, the start of its version line, its default firmware
// and its ident reply.
struct ModeleConnu {
    const char *nom;
    ModeleZelmo modele;
    const char *debutVersion;
    const char *firmware;
    const char *ident;
};

const ModeleConnu modelesConnus[] = {
    {"graphic", ModeleZelmo::Graphique, "Zelmo Varnel 2+ -V", "2.26", "Graphique"},
    {"numeric", ModeleZelmo::Numerique, "Zelmo Varnel 2+-V", "1.28", "Numerique"},
    {"rando", ModeleZelmo::Rando, "Zelmo Varnel 2+ -V", "1.07", "Rando"},
    {"micro", ModeleZelmo::Micro, "Zelmo Varnel -V", "1.23", "micro"},
    {"micro-usb", ModeleZelmo::MicroUsb, "Zelmo Varnel -V", "1.23", "micro USB"},
};

// Reads the values of one section, remembering the first error with its line.
class Lecteur {
public:
    // The error string is shared with the caller, who must clear it beforehand; any non-empty text
    // counts as failure.
    explicit Lecteur(QString *erreur) : m_erreur(erreur) {}

    bool echec() const { return !m_erreur->isEmpty(); }

    // Only the first problem is kept, so the message points at the earliest bad line.
    void signale(const EntreeIni &e, const QString &message)
    {
        if (!echec())
            *m_erreur = QStringLiteral("line %1 (%2): %3").arg(e.ligne).arg(e.cle, message);
    }

    // On failure returns minimum, so callers can store the result without checking and let the
    // recorded error stop the read.
    int entier(const EntreeIni &e, int minimum, int maximum)
    {
        bool ok = false;
        const int v = e.valeur.toInt(&ok);
        if (!ok || v < minimum || v > maximum) {
            signale(e, QStringLiteral("expected a whole number from %1 to %2").arg(minimum).arg(maximum));
            return minimum;
        }
        return v;
    }

    double reel(const EntreeIni &e, double minimum)
    {
        bool ok = false;
        const double v = e.valeur.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < minimum) {
            signale(e, QStringLiteral("expected a number not below %1").arg(minimum));
            return minimum;
        }
        return v;
    }

    // On a wrong count or a bad word returns minCompte copies of minimum, so callers that index
    // the fixed count, as effort with two or wakeup with seven, stay inside the list.
    QList<int> entiers(const EntreeIni &e, int minCompte, int maxCompte, int minimum, int maximum)
    {
        QList<int> valeurs;
        const QStringList mots = e.valeur.split(u' ', Qt::SkipEmptyParts);
        if (mots.size() < minCompte || mots.size() > maxCompte) {
            signale(e, minCompte == maxCompte ? QStringLiteral("expected %1 numbers").arg(minCompte)
                                              : QStringLiteral("expected %1 to %2 numbers").arg(minCompte).arg(maxCompte));
            return QList<int>(minCompte, minimum);
        }
        for (const QString &mot : mots) {
            bool ok = false;
            const int v = mot.toInt(&ok);
            if (!ok || v < minimum || v > maximum) {
                signale(e, QStringLiteral("\"%1\" is not a whole number from %2 to %3").arg(mot).arg(minimum).arg(maximum));
                return QList<int>(minCompte, minimum);
            }
            valeurs.append(v);
        }
        return valeurs;
    }

    // The generator is returned even when its text is rejected; the recorded error alone marks the
    // failure.
    GenerateurSignal signal(const EntreeIni &e)
    {
        GenerateurSignal g;
        QString message;
        if (!g.lis(e.valeur, &message))
            signale(e, message);
        return g;
    }

private:
    QString *m_erreur;
};

// A case-insensitive prefix followed by a number: socket2 gives 2, while socket alone or socketx
// gives -1.
int numeroSection(const QString &nom, const QString &prefixe)
{
    if (!nom.startsWith(prefixe, Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    const int n = nom.mid(prefixe.size()).toInt(&ok);
    return ok ? n : -1;
}

// Copies as many values as both sides hold; entries past the end of the list keep their earlier
// values.
template <size_t N>
void copie(std::array<int, N> &cible, const QList<int> &valeurs)
{
    for (size_t i = 0; i < N && i < size_t(valeurs.size()); ++i)
        cible[i] = valeurs.at(int(i));
}

// Called once with an empty section to set the defaults, then again for an [interface] section.
void lisInterface(const SectionIni &s, ScenarioZelmo *sc, Lecteur &l)
{
    const ModeleConnu *modele = &modelesConnus[0];
    QByteArray firmware = modele->firmware;
    // Tracked so that a firmware key applies to whichever model is chosen, whether it comes before
    // or after the model key.
    bool firmwareDonne = false;
    for (const EntreeIni &e : s.entrees) {
        const QString cle = e.cle.toLower();
        if (cle == u"model") {
            // Model names are matched on the exact value, case included, unlike the keys.
            modele = nullptr;
            for (const ModeleConnu &m : modelesConnus)
                if (e.valeur == QLatin1String(m.nom))
                    modele = &m;
            if (!modele) {
                l.signale(e, QStringLiteral("model is graphic, numeric, rando, micro or micro-usb"));
                // Returning here is needed: modele is null and the code after the loop would
                // dereference it.
                return;
            }
        } else if (cle == u"firmware") {
            // Only the length is checked, so any four characters are accepted.
            if (e.valeur.size() != 4) {
                l.signale(e, QStringLiteral("the firmware version has four characters, as 2.26"));
                return;
            }
            firmware = e.valeur.toLatin1();
            firmwareDonne = true;
        } else if (cle == u"version") {
            sc->ligneVersion = e.valeur.toLatin1();
        } else if (cle == u"ident") {
            sc->ligneIdent = e.valeur.toLatin1();
        } else if (cle == u"edge-data") {
            copie(sc->donneesFront, l.entiers(e, 8, 8, 0, 255));
        } else {
            l.signale(e, QStringLiteral("unknown key"));
        }
    }
    // Without a firmware key, the chosen model's own firmware replaces the one taken from the
    // first row.
    if (!firmwareDonne)
        firmware = modele->firmware;
    sc->modele = modele->modele;
    // An explicit version or ident entry wins over the line built from the model.
    if (!s.cherche(QStringLiteral("version")))
        sc->ligneVersion = QByteArray(modele->debutVersion) + firmware;
    if (!s.cherche(QStringLiteral("ident")))
        sc->ligneIdent = modele->ident;
}

// Only the keys present are changed, which lets lisEntreesVivantes apply a partial section on top
// of the current values.
void lisDouille(const SectionIni &s, DouilleSimulee *d, Lecteur &l)
{
    for (const EntreeIni &e : s.entrees) {
        const QString cle = e.cle.toLower();
        if (cle == u"family")
            d->famille = l.entier(e, 0, 255);
        else if (cle == u"recognition")
            d->reconnaissance = l.entier(e, 0, 255);
        else if (cle == u"input")
            d->entrees[0] = l.signal(e);
        else if (cle == u"input2")
            d->entrees[1] = l.signal(e);
        else if (cle == u"frequency")
            d->frequence = l.reel(e, 0);
        else if (cle == u"unplug")
            d->retrait = l.reel(e, 0);
        else
            l.signale(e, QStringLiteral("unknown key"));
    }
}

void lisFourche(const SectionIni &s, FourcheSimulee *f, Lecteur &l)
{
    for (const EntreeIni &e : s.entrees) {
        const QString cle = e.cle.toLower();
        if (cle == u"pitch")
            f->pas = l.reel(e, 1e-6);
        else if (cle == u"motion") {
            if (e.valeur == u"fall")
                f->mouvement = MouvementFourche::Chute;
            else if (e.valeur == u"oscillation")
                f->mouvement = MouvementFourche::Oscillation;
            else if (e.valeur == u"speed")
                f->mouvement = MouvementFourche::Vitesse;
            else
                l.signale(e, QStringLiteral("motion is fall, oscillation or speed"));
        } else if (cle == u"height")
            f->hauteur = l.reel(e, 0);
        else if (cle == u"delay")
            f->delai = l.reel(e, 0);
        else if (cle == u"amplitude")
            f->amplitude = l.reel(e, 0);
        else if (cle == u"period")
            f->periode = l.reel(e, 1e-3);
        else if (cle == u"speed") {
            bool ok = false;
            // speed has no floor, so it may be negative and the position then decreases.
            f->vitesse = e.valeur.toDouble(&ok);
            if (!ok)
                l.signale(e, QStringLiteral("expected a number"));
        } else
            l.signale(e, QStringLiteral("unknown key"));
    }
}

void lisPage(const SectionIni &s, PageSimulee *p, Lecteur &l)
{
    // Tracks an explicit inputs key, so the default based on the exercise applies only without
    // one.
    bool entreesDonnees = false;
    for (const EntreeIni &e : s.entrees) {
        const QString cle = e.cle.toLower();
        if (cle == u"exercise")
            p->exercice = l.entier(e, 0, 255);
        else if (cle == u"date") {
            // "DD/MM HH:MM"
            const QStringList mots = QString(e.valeur).replace(u'/', u' ').replace(u':', u' ').split(u' ', Qt::SkipEmptyParts);
            // Slashes and colons become spaces, so 05/03 14:30 gives 5, 3, 14 and 30; any mix of
            // the three separators is accepted.
            bool ok = mots.size() == 4;
            int v[4] = {0, 0, 0, 0};
            for (int i = 0; ok && i < 4; ++i)
                v[i] = mots.at(i).toInt(&ok);
            // The range checks allow day 31 in any month; a bad date leaves the page's date fields
            // unchanged.
            if (!ok || v[0] < 1 || v[0] > 31 || v[1] < 1 || v[1] > 12 || v[2] < 0 || v[2] > 23 || v[3] < 0 || v[3] > 59)
                l.signale(e, QStringLiteral("the date is written DD/MM HH:MM"));
            else {
                p->jour = v[0];
                p->mois = v[1];
                p->heure = v[2];
                p->minute = v[3];
            }
        } else if (cle == u"date-fields") {
            // Written as they are, impossible ones too: for the program's handling of bad dates.
            const QList<int> v = l.entiers(e, 4, 4, 0, 255);
            p->jour = v.at(0);
            p->mois = v.at(1);
            p->heure = v.at(2);
            p->minute = v.at(3);
        } else if (cle == u"inputs") {
            p->entrees = l.entiers(e, 1, 4, 0, 7);
            entreesDonnees = true;
        } else if (cle == u"flags")
            p->drapeaux = l.entier(e, 0, 255);
        else if (cle == u"period-index")
            p->indicePeriode = l.entier(e, 0, 25);
        else if (cle == u"samples")
            p->echantillons = l.entier(e, 0, 1000000);
        else if (cle == u"families")
            copie(p->familles, l.entiers(e, 4, 4, 0, 255));
        else if (cle == u"recognitions")
            copie(p->reconnaissances, l.entiers(e, 4, 4, 0, 255));
        else if (cle == u"ranges")
            copie(p->plages, l.entiers(e, 16, 16, 0, 1000000));
        else if (cle == u"effort") {
            // effort writes only plages[1] and plages[2], leaving the other fourteen as they were.
            const QList<int> v = l.entiers(e, 2, 2, 0, 1000000);
            p->plages[1] = v.at(0);
            p->plages[2] = v.at(1);
        } else if (cle.size() == 6 && cle.startsWith(u"input") && cle.at(5) >= u'0' && cle.at(5) <= u'7')
            p->signaux[cle.at(5).digitValue()] = l.signal(e);
        else if (cle == u"heart-rate")
            p->cardiaque = l.signal(e);
        else if (cle == u"respiration")
            p->respiration = l.signal(e);
        else
            l.signale(e, QStringLiteral("unknown key"));
    }
    // Decided after the loop so that an exercise key anywhere in the section counts: exercises 3
    // and 6 record inputs 0 and 1, all others input 0 alone.
    if (!entreesDonnees)
        p->entrees = (p->exercice == 3 || p->exercice == 6) ? QList<int>{0, 1} : QList<int>{0};
}

} // namespace

bool lisScenario(const QByteArray &texte, ScenarioZelmo *resultat, QString *erreur)
{
    // Cleared first because the Lecteur treats any text in it as an earlier failure.
    erreur->clear();
    FichierIni ini;
    if (!ini.lis(texte, erreur))
        return false;
    ScenarioZelmo sc;
    Lecteur l(erreur);
    // Interface defaults are applied before the sections, so a file without [interface] still gets
    // a version line and an ident line.
    lisInterface(SectionIni{}, &sc, l);
    // Keyed by page number, so pages are later read in ascending order whatever their order in the
    // file.
    QMap<int, const SectionIni *> sectionsPages;
    for (const SectionIni &s : ini.sections()) {
        const QString nom = s.nom.toLower();
        // Both numbers are worked out for every section; socket4 matches neither range and ends as
        // an unknown section.
        const int douille = numeroSection(nom, QStringLiteral("socket"));
        const int page = numeroSection(nom, QStringLiteral("page"));
        if (nom == u"interface")
            lisInterface(s, &sc, l);
        else if (douille >= 0 && douille <= 3)
            lisDouille(s, &sc.douilles[douille], l);
        else if (nom == u"heart") {
            for (const EntreeIni &e : s.entrees) {
                if (e.cle.compare(u"rate", Qt::CaseInsensitive) == 0)
                    sc.rythmeCardiaque = l.signal(e);
                else
                    l.signale(e, QStringLiteral("unknown key"));
            }
        } else if (nom == u"radar") {
            for (const EntreeIni &e : s.entrees) {
                if (e.cle.compare(u"distance", Qt::CaseInsensitive) == 0)
                    sc.distanceRadar = l.signal(e);
                else
                    l.signale(e, QStringLiteral("unknown key"));
            }
        } else if (nom == u"fork")
            lisFourche(s, &sc.fourche, l);
        else if (nom == u"wakeup") {
            for (const EntreeIni &e : s.entrees) {
                if (e.cle.compare(u"record", Qt::CaseInsensitive) != 0) {
                    l.signale(e, QStringLiteral("unknown key"));
                    continue;
                }
                // Seven numbers: the first six are cut to their low byte, 300 becoming 44, and the
                // seventh is the count; a later record entry replaces an earlier one.
                const QList<int> v = l.entiers(e, 7, 7, 0, 65535);
                for (int i = 0; i < 6; ++i)
                    sc.reveil.champs[size_t(i)] = v.at(i) & 0xFF;
                sc.reveil.nombre = v.at(6);
            }
        } else if (page >= 1 && page <= PagesScenarioMax) {
            // A repeated page number is an error rather than a replacement.
            if (sectionsPages.contains(page))
                *erreur = QStringLiteral("line %1: page %2 given twice").arg(s.ligne).arg(page);
            sectionsPages.insert(page, &s);
        } else if (nom == u"faults") {
            for (const EntreeIni &e : s.entrees) {
                if (e.cle.compare(u"fault", Qt::CaseInsensitive) == 0)
                    sc.defauts.append(e.valeur);
                else
                    l.signale(e, QStringLiteral("unknown key"));
            }
        } else if (erreur->isEmpty()) {
            *erreur = QStringLiteral("line %1: unknown section [%2]").arg(s.ligne).arg(s.nom);
        }
        // Checked after every section, so reading stops at the first section that holds an error.
        if (!erreur->isEmpty())
            return false;
    }
    // Pages read after the sockets: their inputs sound like the live ones unless a page says otherwise.
    for (const SectionIni *s : sectionsPages) {
        PageSimulee page;
        // Each page signal starts as the matching live input: code c takes socket c % 4, input c /
        // 4, so code 5 is the second input of socket 1.
        for (int c = 0; c < 8; ++c)
            page.signaux[size_t(c)] = sc.douilles[size_t(c % 4)].entrees[size_t(c / 4)];
        lisPage(*s, &page, l);
        // A page error stops the read before resultat is touched, as every other failure does.
        if (!erreur->isEmpty())
            return false;
        sc.pages.append(page);
    }
    *resultat = sc;
    return true;
}

bool lisEntreesVivantes(const QByteArray &texte, std::array<DouilleSimulee, 4> *douilles, QString *erreur)
{
    erreur->clear();
    FichierIni ini;
    if (!ini.lis(texte, erreur))
        return false;
    // Sections are applied to a copy, which replaces *douilles only once all of them have been
    // read.
    std::array<DouilleSimulee, 4> nouvelles = *douilles;
    Lecteur l(erreur);
    for (const SectionIni &s : ini.sections()) {
        // Only socket sections are allowed here; heart, page or interface sections are unknown in
        // this file.
        const int douille = numeroSection(s.nom.toLower(), QStringLiteral("socket"));
        if (douille < 0 || douille > 3) {
            *erreur = QStringLiteral("line %1: unknown section [%2]").arg(s.ligne).arg(s.nom);
            return false;
        }
        lisDouille(s, &nouvelles[size_t(douille)], l);
        // l.echec is tested because lisDouille reports only through the Lecteur.
        if (l.echec())
            return false;
    }
    *douilles = nouvelles;
    return true;
}

QByteArray texteScenarioParDefaut()
{
    // The text is fed to lisScenario, so it must stay a valid scenario in that syntax.
    return QByteArrayLiteral(
        "; Built-in scenario of zelmo-sim: a graphic Varnel II with a current firmware,\n"
        "; a +-6 V voltmeter on socket 0 showing a 50 Hz sine and a 0..100 C thermometer on socket 1.\n"
        "[interface]\n"
        "model = graphic\n"
        "firmware = 2.26\n"
        "\n"
        "[socket0]\n"
        "family = 0\n"
        "recognition = 80           ; voltmeter +-6 V\n"
        "input = sine 512 341 50    ; +-4 V at 50 Hz\n"
        "\n"
        "[socket1]\n"
        "family = 0\n"
        "recognition = 179          ; thermometer 0..100 C\n"
        "input = sine 215 2 0.02    ; about 21 C, drifting slowly\n"
        "\n"
        "[heart]\n"
        "rate = 72\n"
        "\n"
        "[radar]\n"
        "distance = sine 1.2 0.5 0.2\n"
        "\n"
        "[fork]\n"
        "pitch = 0.0018\n"
        "motion = fall\n"
        "height = 0.5\n"
        "delay = 0.5\n");
}

ScenarioZelmo scenarioParDefaut()
{
    ScenarioZelmo sc;
    QString erreur;
    // The error is ignored; if the text ever failed to parse, sc would come back
    // default-constructed, with empty version and ident lines.
    lisScenario(texteScenarioParDefaut(), &sc, &erreur);
    return sc;
}
