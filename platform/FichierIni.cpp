#include "platform/FichierIni.h"

#include "platform/CodePageAnsi.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const QByteArray bomUtf8("\xEF\xBB\xBF", 3);
const QByteArray bomUtf16LE("\xFF\xFE", 2);
const QByteArray bomUtf16BE("\xFE\xFF", 2);

// Only blanks and control characters are trimmed: a no-break space is part of a value.
QStringView rogne(QStringView texte)
{
    const char16_t *c = texte.utf16();
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && c[debut] <= 32)
        ++debut;
    while (fin > debut && c[fin - 1] <= 32)
        --fin;
    return texte.sliced(debut, fin - debut);
}

QString rogne(const QString &texte) { return rogne(QStringView(texte)).toString(); }

bool estBlanc(const QString &ligne) { return rogne(QStringView(ligne)).isEmpty(); }

// Names and values must stay on their own line.
QString surUneLigne(QString texte)
{
    texte.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texte.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texte;
}

QString decodeUtf16(const QByteArray &octets, QStringConverter::Encoding codage)
{
    QStringDecoder decodeur(codage, QStringConverter::Flag::Stateless);
    return decodeur(octets);
}

} // namespace

TFichierIni::TFichierIni(const QString &chemin)
{
    charge(chemin);
}

TFichierIni TFichierIni::depuisOctets(const QByteArray &contenu)
{
    TFichierIni ini;
    ini.chargeOctets(contenu);
    return ini;
}

bool TFichierIni::charge(const QString &chemin)
{
    m_chemin = chemin;
    chargeOctets({});
    m_codage = Codage::Ansi;
    QFile fichier(chemin);
    if (!fichier.exists())
        return true;
    if (fichier.size() > tailleMaxi || !fichier.open(QIODevice::ReadOnly))
        return false;
    // Read by pieces: asking for tailleMaxi bytes at once would allocate and clear all of them
    // for every file, however small.
    QByteArray contenu;
    contenu.reserve(qsizetype(fichier.size()));
    while (contenu.size() <= tailleMaxi) {
        const QByteArray morceau = fichier.read(std::min<qint64>(1 << 16, tailleMaxi + 1 - contenu.size()));
        if (morceau.isEmpty())
            break;
        contenu += morceau;
    }
    if (contenu.size() > tailleMaxi || fichier.error() != QFileDevice::NoError)
        return false;
    chargeOctets(contenu);
    return true;
}

void TFichierIni::chargeOctets(const QByteArray &contenu)
{
    m_preambule.clear();
    m_sections.clear();
    m_indexSections.clear();
    m_finLigne = QStringLiteral("\r\n");

    QString texte;
    if (contenu.startsWith(bomUtf8)) {
        m_codage = Codage::Utf8;
        texte = QString::fromUtf8(contenu.mid(3));
    } else if (contenu.startsWith(bomUtf16LE)) {
        m_codage = Codage::Utf16LE;
        texte = decodeUtf16(contenu.mid(2), QStringConverter::Utf16LE);
    } else if (contenu.startsWith(bomUtf16BE)) {
        m_codage = Codage::Utf16BE;
        texte = decodeUtf16(contenu.mid(2), QStringConverter::Utf16BE);
    } else {
        m_codage = Codage::Ansi;
        const bool ascii = std::all_of(contenu.begin(), contenu.end(), [](char c) { return quint8(c) < 0x80; });
        if (!ascii) {
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            texte = utf8(contenu);
            if (!utf8.hasError())
                m_codage = Codage::Utf8SansBom;
        }
        if (m_codage == Codage::Ansi)
            texte = CodePageAnsi::decode(contenu);
    }

    const qsizetype lf = texte.indexOf(QLatin1Char('\n'));
    if (lf >= 0 && (lf == 0 || texte.at(lf - 1) != QLatin1Char('\r')))
        m_finLigne = QStringLiteral("\n");

    // Lines are cut as views: only what a line keeps (its text, key and value) is copied.
    const QStringView vue(texte);
    int courante = -1;
    qsizetype debut = 0;
    const qsizetype n = vue.size();
    const char16_t *c = vue.utf16();
    while (debut < n) {
        qsizetype fin = debut;
        while (fin < n && c[fin] != u'\r' && c[fin] != u'\n')
            ++fin;
        ajouteLigne(vue.sliced(debut, fin - debut), courante);
        if (fin + 1 < n && c[fin] == u'\r' && c[fin + 1] == u'\n')
            ++fin;
        debut = fin + 1;
    }
}

void TFichierIni::ajouteLigne(QStringView ligne, int &courante)
{
    const QStringView t = rogne(ligne);
    if (t.size() >= 2 && t.front() == QLatin1Char('[') && t.back() == QLatin1Char(']')) {
        Section section;
        section.nom = rogne(t.sliced(1, t.size() - 2)).toString();
        section.entete = ligne.toString();
        m_sections.push_back(std::move(section));
        courante = int(m_sections.size()) - 1;
        // A repeated section is kept in place, but lookups see the first one.
        if (!m_indexSections.contains(plie(m_sections.back().nom)))
            m_indexSections.insert(plie(m_sections.back().nom), courante);
        return;
    }
    Ligne l;
    l.brut = ligne.toString();
    const qsizetype egal = t.indexOf(QLatin1Char('='));
    const bool commentaire = t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
    if (courante >= 0 && egal > 0 && !commentaire) {
        l.cle = rogne(t.first(egal)).toString();
        l.valeur = rogne(t.sliced(egal + 1)).toString();
    }
    if (courante < 0) {
        m_preambule.push_back(std::move(l));
        return;
    }
    Section &section = m_sections[size_t(courante)];
    if (!l.cle.isEmpty() && !section.index.contains(plie(l.cle)))
        section.index.insert(plie(l.cle), int(section.lignes.size()));
    section.lignes.push_back(std::move(l));
}

QByteArray TFichierIni::versOctets() const
{
    QString texte;
    const auto ajoute = [&](const QString &ligne) {
        texte += ligne;
        texte += m_finLigne;
    };
    for (const Ligne &l : m_preambule)
        ajoute(l.brut);
    for (const Section &s : m_sections) {
        ajoute(s.entete);
        for (const Ligne &l : s.lignes)
            ajoute(l.brut);
    }
    switch (m_codage) {
    case Codage::Ansi:
        return CodePageAnsi::encode(texte);
    case Codage::Utf8SansBom:
        return texte.toUtf8();
    case Codage::Utf8:
        return bomUtf8 + texte.toUtf8();
    case Codage::Utf16LE:
        return bomUtf16LE + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(texte));
    case Codage::Utf16BE:
        return bomUtf16BE + QByteArray(QStringEncoder(QStringConverter::Utf16BE)(texte));
    }
    return {};
}

bool TFichierIni::enregistre() const
{
    if (m_chemin.isEmpty())
        return false;
    QSaveFile fichier(m_chemin);
    // A writable file in a folder we may not create files in is still saved, in place.
    fichier.setDirectWriteFallback(true);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    const QByteArray contenu = versOctets();
    if (fichier.write(contenu) != contenu.size()) {
        fichier.cancelWriting();
        return false;
    }
    return fichier.commit();
}

bool TFichierIni::enregistreSous(const QString &chemin)
{
    m_chemin = chemin;
    return enregistre();
}

QStringList TFichierIni::sections() const
{
    QStringList noms;
    for (const Section &s : m_sections)
        if (m_indexSections.value(plie(s.nom)) == int(&s - m_sections.data()))
            noms << s.nom;
    return noms;
}

QStringList TFichierIni::cles(const QString &section) const
{
    QStringList noms;
    const auto it = m_indexSections.constFind(plie(section));
    if (it == m_indexSections.cend())
        return noms;
    const Section &s = m_sections[size_t(*it)];
    for (int i = 0; i < int(s.lignes.size()); ++i)
        if (!s.lignes[size_t(i)].cle.isEmpty() && s.index.value(plie(s.lignes[size_t(i)].cle)) == i)
            noms << s.lignes[size_t(i)].cle;
    return noms;
}

bool TFichierIni::sectionExiste(const QString &section) const
{
    return m_indexSections.contains(plie(section));
}

bool TFichierIni::valeurExiste(const QString &section, const QString &cle) const
{
    return trouve(section, cle) != nullptr;
}

void TFichierIni::effaceSection(const QString &section)
{
    const Nom nom = plie(section);
    m_sections.erase(std::remove_if(m_sections.begin(), m_sections.end(),
                                    [&](const Section &s) { return plie(s.nom) == nom; }),
                     m_sections.end());
    reindexeSections();
}

void TFichierIni::effaceCle(const QString &section, const QString &cle)
{
    const auto it = m_indexSections.constFind(plie(section));
    if (it == m_indexSections.cend())
        return;
    Section &s = m_sections[size_t(*it)];
    const Nom nom = plie(cle);
    s.lignes.erase(std::remove_if(s.lignes.begin(), s.lignes.end(),
                                  [&](const Ligne &l) { return !l.cle.isEmpty() && plie(l.cle) == nom; }),
                   s.lignes.end());
    indexe(s);
}

const TFichierIni::Ligne *TFichierIni::trouve(const QString &section, const QString &cle) const
{
    const auto it = m_indexSections.constFind(plie(section));
    if (it == m_indexSections.cend())
        return nullptr;
    const Section &s = m_sections[size_t(*it)];
    const auto l = s.index.constFind(plie(cle));
    return l == s.index.cend() ? nullptr : &s.lignes[size_t(*l)];
}

QString TFichierIni::litTexte(const QString &section, const QString &cle, const QString &defaut) const
{
    const Ligne *l = trouve(section, cle);
    return l ? l->valeur : defaut;
}

QByteArray TFichierIni::litOctets(const QString &section, const QString &cle, const QByteArray &defaut) const
{
    const Ligne *l = trouve(section, cle);
    return l ? CodePageAnsi::encode(l->valeur) : defaut;
}

int TFichierIni::litEntier(const QString &section, const QString &cle, int defaut) const
{
    const Ligne *l = trouve(section, cle);
    return l ? texteVersEntier(l->valeur).value_or(defaut) : defaut;
}

bool TFichierIni::litBooleen(const QString &section, const QString &cle, bool defaut) const
{
    return litEntier(section, cle, defaut ? 1 : 0) != 0;
}

double TFichierIni::litReel(const QString &section, const QString &cle, double defaut) const
{
    const Ligne *l = trouve(section, cle);
    return l ? texteVersReel(l->valeur).value_or(defaut) : defaut;
}

void TFichierIni::indexe(Section &section)
{
    section.index.clear();
    for (int i = 0; i < int(section.lignes.size()); ++i) {
        const QString &cle = section.lignes[size_t(i)].cle;
        if (!cle.isEmpty() && !section.index.contains(plie(cle)))
            section.index.insert(plie(cle), i);
    }
}

void TFichierIni::reindexeSections()
{
    m_indexSections.clear();
    for (int i = 0; i < int(m_sections.size()); ++i)
        if (!m_indexSections.contains(plie(m_sections[size_t(i)].nom)))
            m_indexSections.insert(plie(m_sections[size_t(i)].nom), i);
}

TFichierIni::Section &TFichierIni::sectionPourEcrire(const QString &section)
{
    const QString nom = rogne(surUneLigne(section));
    const auto it = m_indexSections.constFind(plie(nom));
    if (it != m_indexSections.cend())
        return m_sections[size_t(*it)];
    // A blank line before a new section, as a text editor would show it.
    std::vector<Ligne> &precedentes = m_sections.empty() ? m_preambule : m_sections.back().lignes;
    const bool texteVide = m_sections.empty() && m_preambule.empty();
    if (!texteVide && (precedentes.empty() ? !m_sections.empty() : !estBlanc(precedentes.back().brut)))
        precedentes.push_back(Ligne{});
    Section nouvelle;
    nouvelle.nom = nom;
    nouvelle.entete = QLatin1Char('[') + nom + QLatin1Char(']');
    m_sections.push_back(std::move(nouvelle));
    m_indexSections.insert(plie(nom), int(m_sections.size()) - 1);
    return m_sections.back();
}

void TFichierIni::ecritTexte(const QString &section, const QString &cle, const QString &valeur)
{
    const QString nomCle = rogne(surUneLigne(cle));
    if (nomCle.isEmpty() || nomCle.contains(QLatin1Char('=')))
        return;
    const QString texte = surUneLigne(valeur);
    Section &s = sectionPourEcrire(section);
    const auto it = s.index.constFind(plie(nomCle));
    if (it != s.index.cend()) {
        Ligne &l = s.lignes[size_t(*it)];
        l.valeur = rogne(texte);
        l.brut = l.cle + QLatin1Char('=') + texte;
        return;
    }
    Ligne l{nomCle + QLatin1Char('=') + texte, nomCle, rogne(texte)};
    // New keys go after the last key, before the blank lines that close the section: only
    // keyless lines move, so the index keeps every other entry as it is.
    size_t position = s.lignes.size();
    while (position > 0 && s.lignes[position - 1].cle.isEmpty() && estBlanc(s.lignes[position - 1].brut))
        --position;
    s.index.insert(plie(nomCle), int(position));
    s.lignes.insert(s.lignes.begin() + qsizetype(position), std::move(l));
}

void TFichierIni::ecritOctets(const QString &section, const QString &cle, const QByteArray &valeur)
{
    ecritTexte(section, cle, CodePageAnsi::decode(valeur));
}

void TFichierIni::ecritEntier(const QString &section, const QString &cle, int valeur)
{
    ecritTexte(section, cle, QString::number(valeur));
}

void TFichierIni::ecritBooleen(const QString &section, const QString &cle, bool valeur)
{
    ecritTexte(section, cle, valeur ? QStringLiteral("1") : QStringLiteral("0"));
}

void TFichierIni::ecritReel(const QString &section, const QString &cle, double valeur)
{
    ecritTexte(section, cle, reelVersTexte(valeur));
}

std::optional<int> TFichierIni::texteVersEntier(QStringView texte)
{
    texte = texte.trimmed();
    bool negatif = false;
    if (!texte.isEmpty() && (texte.front() == QLatin1Char('-') || texte.front() == QLatin1Char('+'))) {
        negatif = texte.front() == QLatin1Char('-');
        texte = texte.mid(1);
    }
    int base = 10;
    if (texte.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        texte = texte.mid(2);
    } else if (texte.startsWith(QLatin1Char('$'))) {
        base = 16;
        texte = texte.mid(1);
    }
    if (texte.isEmpty())
        return std::nullopt;
    qint64 valeur = 0;
    // Hexadecimal spans the 32 bits ($FFFFFFFF is -1); decimal must fit the signed range.
    const qint64 limite = base == 16 ? 0xFFFFFFFFLL : (negatif ? 0x80000000LL : 0x7FFFFFFFLL);
    for (QChar c : texte) {
        const int chiffre = c.isDigit() && c.unicode() < 0x80 ? c.unicode() - '0'
                          : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (chiffre < 0)
            return std::nullopt;
        valeur = valeur * base + chiffre;
        if (valeur > limite)
            return std::nullopt;
    }
    if (base == 16)
        valeur = qint32(quint32(valeur));
    return int(negatif ? -valeur : valeur);
}

std::optional<double> TFichierIni::texteVersReel(QStringView texte)
{
    texte = texte.trimmed();
    QByteArray s;
    s.reserve(texte.size());
    for (QChar c : texte) {
        if (c.unicode() >= 0x80)
            return std::nullopt;
        s.append(char(c.unicode()));
    }
    const qsizetype virgule = s.indexOf(',');
    if (virgule >= 0)
        s[virgule] = '.';

    // Sign, digits with at most one mark (at least one digit), optional exponent: nothing else.
    qsizetype i = 0;
    const qsizetype n = s.size();
    const auto chiffres = [&] {
        const qsizetype debut = i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i - debut;
    };
    bool negatif = false;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        negatif = s[i++] == '-';
    const qsizetype debutNombre = i;
    qsizetype nbChiffres = chiffres();
    if (i < n && s[i] == '.') {
        ++i;
        nbChiffres += chiffres();
    }
    if (nbChiffres == 0)
        return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (chiffres() == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;

    double valeur = 0;
    const char *premier = s.constData() + debutNombre;
    const auto [fin, erreur] = std::from_chars(premier, s.constData() + n, valeur);
    if (erreur != std::errc() || fin != s.constData() + n || !std::isfinite(valeur))
        return std::nullopt;
    return negatif ? -valeur : valeur;
}

QString TFichierIni::reelVersTexte(double valeur)
{
    if (std::isnan(valeur))
        return QStringLiteral("NAN");
    if (std::isinf(valeur))
        return valeur < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (valeur == 0)
        return QStringLiteral("0");

    // 15 significant digits: d.dddddddddddddde±x
    char tampon[64];
    const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::scientific, 14);
    if (erreur != std::errc())
        return QStringLiteral("0");
    *fin = '\0';
    const char *p = tampon;
    QString resultat;
    if (*p == '-') {
        resultat += QLatin1Char('-');
        ++p;
    }
    QByteArray chiffres;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            chiffres.append(*p);
    const int exposant = *p == 'e' ? std::atoi(p + 1) : 0;
    while (chiffres.size() > 1 && chiffres.endsWith('0'))
        chiffres.chop(1);

    if (exposant < -5 || exposant >= 15) {
        resultat += QLatin1Char(chiffres[0]);
        if (chiffres.size() > 1)
            resultat += QLatin1Char('.') + QLatin1String(chiffres.mid(1));
        resultat += QLatin1Char('E') + QString::number(exposant);
        return resultat;
    }
    if (exposant < 0) {
        resultat += QLatin1String("0.") + QString(-exposant - 1, QLatin1Char('0')) + QLatin1String(chiffres);
        return resultat;
    }
    const qsizetype entiers = exposant + 1;
    if (chiffres.size() <= entiers)
        return resultat + QLatin1String(chiffres) + QString(entiers - chiffres.size(), QLatin1Char('0'));
    return resultat + QLatin1String(chiffres.left(entiers)) + QLatin1Char('.') + QLatin1String(chiffres.mid(entiers));
}
