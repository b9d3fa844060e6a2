#include "model/Capsule.h"

#include "model/Symbole.h"
#include "platform/FichierIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <exception>

namespace {

// "Capsule1" .. "Capsule72", made once: a table is read whole, and more than once.
const QString &NomSection(int index)
{
    static const std::array<QString, NbreCapsules + 1> noms = [] {
        std::array<QString, NbreCapsules + 1> n;
        for (int i = 1; i <= NbreCapsules; ++i)
            n[size_t(i)] = QStringLiteral("Capsule") + QString::number(i);
        return n;
    }();
    return noms[size_t(index)];
}

} // namespace

void Tcapsule::Load(const TFichierIni &fichier, int index)
{
    const QString section = index >= 1 && index <= NbreCapsules ? NomSection(index)
                                                                : QStringLiteral("Capsule") + QString::number(index);
    try {
        LitChamps(fichier, section);
    } catch (const std::exception &) {
        Defini = false;
    }
}

void Tcapsule::LitChamps(const TFichierIni &fichier, const QString &section)
{
    // The keys are literals: no text is built for a lookup.
    const auto booleen = [&](const QString &cle, bool defaut) { return fichier.litBooleen(section, cle, defaut); };
    const auto texte = [&](const QString &cle) { return LitChaineSymbole(fichier, section, cle); };
    const auto reel = [&](const QString &cle, double defaut) { return fichier.litReel(section, cle, defaut); };

    Defini = booleen(QStringLiteral("Défini"), false);
    if (!Defini)
        return;
    ValeurRecon = fichier.litEntier(section, QStringLiteral("Reco"), 0);
    if (ValeurRecon == 0) {
        Defini = false;
        return;
    }
    Gamme = fichier.litEntier(section, QStringLiteral("Gene"), 0);

    SignifC = texte(QStringLiteral("Signif"));
    SignifCBis = texte(QStringLiteral("SignifBis"));
    CapteurC = texte(QStringLiteral("Capteur"));
    CapteurCBis = texte(QStringLiteral("CapteurBis"));
    TitreC = texte(QStringLiteral("Titre"));
    if (TitreC.isEmpty())
        TitreC = SignifC;
    TitreCBis = texte(QStringLiteral("TitreBis"));
    if (TitreCBis.isEmpty())
        TitreCBis = SignifCBis;
    nomUniteC = texte(QStringLiteral("Unit"));
    nomC = texte(QStringLiteral("Symb"));

    AvecCapteur = booleen(QStringLiteral("withCapteur"), false);
    UseEF0 = booleen(QStringLiteral("UseEF0"), UseEF0);
    DoubleCalibre = booleen(QStringLiteral("UseEA4"), false);
    doubleCalibreCapteur = booleen(QStringLiteral("DeuxCalibres"), false);
    Etalonnage = booleen(QStringLiteral("Etalonnage"), false);

    Valeur0 = reel(QStringLiteral("Min0"), Valeur0);
    valeur1024 = reel(QStringLiteral("Max0"), valeur1024);
    valeur0Bis = reel(QStringLiteral("Min4"), valeur0Bis);
    valeur1024Bis = reel(QStringLiteral("Max4"), valeur1024Bis);

    NumeroDravonix = fichier.litTexte(section, QStringLiteral("Dravonix"), NumeroDravonix);
}

namespace {

// The slots the text has a section for: only those are read, a text names a few or all.
std::bitset<NbreCapsules + 1> SlotsPresents(const TFichierIni &definitions)
{
    std::bitset<NbreCapsules + 1> presents;
    const QStringView prefixe(u"Capsule");
    definitions.pourChaqueNomSection([&](QStringView nom) {
        if (nom.size() <= prefixe.size() || nom.size() > prefixe.size() + 2
            || nom.first(prefixe.size()).compare(prefixe, Qt::CaseInsensitive) != 0)
            return;
        // The name looked up holds the number as QString::number writes it.
        int i = 0;
        for (const QChar c : nom.sliced(prefixe.size()))
            i = (c >= u'0' && c <= u'9' && i >= 0) ? i * 10 + (c.unicode() - u'0') : -1;
        if (i >= 1 && i <= NbreCapsules && nom.at(prefixe.size()) != u'0')
            presents.set(size_t(i));
    });
    return presents;
}

} // namespace

void TtableCapsules::Charge(const TFichierIni &definitions)
{
    m_tension.reset();
    const auto presents = SlotsPresents(definitions);
    for (int i = 1; i <= NbreCapsules; ++i) {
        Tcapsule capsule;
        if (presents.test(size_t(i)))
            capsule.Load(definitions, i);
        m_capsules[size_t(i)] = std::move(capsule);
        if (m_capsules[size_t(i)].nomUniteC == QLatin1String("V"))
            m_tension.set(size_t(i));
    }
}

void TtableCapsules::ChargeIntegree()
{
    Charge(TFichierIni::depuisOctets(DefinitionsCapsulesIntegrees()));
}

bool TtableCapsules::ChargeFichier(const QString &chemin)
{
    if (chemin.isEmpty() || !QFileInfo(chemin).isFile())
        return false;
    TFichierIni fichier;
    if (!fichier.charge(chemin))
        return false;
    Charge(fichier);
    return true;
}

const Tcapsule &TtableCapsules::operator[](IndiceCapsule indice) const
{
    return (indice >= 1 && indice <= NbreCapsules) ? m_capsules[size_t(indice)] : m_capsules[0];
}

bool TtableCapsules::EstCapsuleTension(IndiceCapsule indice) const
{
    return indice >= 1 && indice <= NbreCapsules && m_tension.test(size_t(indice));
}

IndiceCapsule TtableCapsules::Cherche(int reco, int gamme) const
{
    IndiceCapsule choix = 0;
    for (int i = 1; i <= NbreCapsules; ++i) {
        const Tcapsule &c = m_capsules[size_t(i)];
        if (!c.Defini || std::abs(qint64(reco) - c.ValeurRecon) >= 3)
            continue;
        if (c.Gamme == gamme || choix == 0)
            choix = i;
    }
    return choix;
}

QByteArray DefinitionsCapsulesIntegrees()
{
    QFile ressource(QStringLiteral(":/model/Capsules.cap"));
    return ressource.open(QIODevice::ReadOnly) ? ressource.readAll() : QByteArray();
}

QString CheminFichierCap(const QString &executable)
{
    const QFileInfo exe(executable);
    const QString nom = exe.completeBaseName() + QStringLiteral(".CAP");
    const QDir dossier = exe.absoluteDir();
    if (dossier.exists(nom))
        return dossier.filePath(nom);
    // Name filters match without regard to case: "varnel2.cap" is found too.
    const QStringList variantes = dossier.entryList({nom}, QDir::Files | QDir::Hidden, QDir::Name);
    return dossier.filePath(variantes.isEmpty() ? nom : variantes.first());
}

QString CheminCapInstalle(const QString &executable)
{
    return QDir::cleanPath(QFileInfo(executable).absolutePath() + QLatin1Char('/') + QString::fromUtf8(VARNEL_CAP_INSTALLE));
}

bool ChargeFichiersCap(TtableCapsules &table, const QString &executable)
{
    return table.ChargeFichier(CheminFichierCap(executable)) || table.ChargeFichier(CheminCapInstalle(executable));
}

const TtableCapsules &TableCapsules()
{
    static const TtableCapsules table = [] {
        TtableCapsules t;
        t.ChargeIntegree();
        if (QCoreApplication::instance())
            ChargeFichiersCap(t, QCoreApplication::applicationFilePath());
        return t;
    }();
    return table;
}
