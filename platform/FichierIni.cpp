#include "platform/FichierIni.h"

#include "platform/CodePageAnsi.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr QByteArrayView bomUtf8("\xEF\xBB\xBF", 3);
constexpr QByteArrayView bomUtf16LE("\xFF\xFE", 2);
constexpr QByteArrayView bomUtf16BE("\xFE\xFF", 2);

// Only blanks and control characters are trimmed: a no-break space is part of a value.
QStringView rogneDebut(QStringView texte)
{
    const char16_t *c = texte.utf16();
    qsizetype debut = 0;
    while (debut < texte.size() && c[debut] <= 32)
        ++debut;
    return texte.sliced(debut);
}

QStringView rogneFin(QStringView texte)
{
    const char16_t *c = texte.utf16();
    qsizetype fin = texte.size();
    while (fin > 0 && c[fin - 1] <= 32)
        --fin;
    return texte.first(fin);
}

QStringView rogne(QStringView texte)
{
    return rogneFin(rogneDebut(texte));
}

// Names and values must stay on their own line.
QString surUneLigne(QString texte)
{
    if (!texte.contains(u'\r') && !texte.contains(u'\n'))
        return texte; // shared, not copied
    texte.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texte.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texte;
}

QString decodeUtf16(QByteArrayView octets, QStringConverter::Encoding codage)
{
    QStringDecoder decodeur(codage, QStringConverter::Flag::Stateless);
    return decodeur(octets);
}

// Where `partie` starts within `tout`, which holds it.
qsizetype decalage(QStringView tout, QStringView partie)
{
    return partie.utf16() - tout.utf16();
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
    oublieDerniereSection();
    m_preambule.clear();
    m_sections.clear();
    m_indexSections.vide();
    m_finLigne = QStringLiteral("\r\n");

    const QByteArrayView octets(contenu);
    if (octets.startsWith(bomUtf8)) {
        m_codage = Codage::Utf8;
        m_texte = QString::fromUtf8(octets.sliced(3));
    } else if (octets.startsWith(bomUtf16LE)) {
        m_codage = Codage::Utf16LE;
        m_texte = decodeUtf16(octets.sliced(2), QStringConverter::Utf16LE);
    } else if (octets.startsWith(bomUtf16BE)) {
        m_codage = Codage::Utf16BE;
        m_texte = decodeUtf16(octets.sliced(2), QStringConverter::Utf16BE);
    } else {
        m_codage = Codage::Ansi;
        if (!CodePageAnsi::estAscii(octets)) {
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            m_texte = utf8(octets);
            if (!utf8.hasError())
                m_codage = Codage::Utf8SansBom;
        }
        if (m_codage == Codage::Ansi)
            m_texte = CodePageAnsi::decode(octets);
    }

    const qsizetype lf = m_texte.indexOf(QLatin1Char('\n'));
    if (lf >= 0 && (lf == 0 || m_texte.at(lf - 1) != QLatin1Char('\r')))
        m_finLigne = QStringLiteral("\n");
    decoupe();
}

// One pass over the text: each line a slice of it, the indexes built once at the end.
void TFichierIni::decoupe()
{
    const QStringView texte(m_texte);
    const qsizetype n = texte.size();
    // Every line of the text, then each section takes its own at once.
    struct Lue
    {
        Ligne ligne;
        bool entete;
    };
    std::vector<Lue> lues;
    lues.reserve(size_t(texte.count(u'\n')) + 1);
    qsizetype debut = 0;
    qsizetype lf = -1; // the next LF from debut, or n
    while (debut < n) {
        // Lines end at LF, CR LF or a lone CR: the search for each is Qt's, not a loop here.
        if (lf < debut) {
            lf = texte.indexOf(u'\n', debut);
            if (lf < 0)
                lf = n;
        }
        qsizetype fin = lf;
        const qsizetype cr = texte.first(fin).indexOf(u'\r', debut);
        qsizetype suivante = fin + 1;
        if (cr >= 0) {
            suivante = cr == fin - 1 ? fin + 1 : cr + 1;
            fin = cr;
        }
        const QStringView brut = texte.sliced(debut, fin - debut);
        Lue lue{Ligne{}, false};
        lue.ligne.debut = debut;
        lue.ligne.taille = brut.size();
        const QStringView t = rogne(brut);
        if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') {
            const QStringView nom = rogne(t.sliced(1, t.size() - 2));
            lue.entete = true;
            lue.ligne.debutCle = decalage(brut, nom);
            lue.ligne.tailleCle = nom.size();
        } else if (!t.isEmpty() && t.front() != u';' && t.front() != u'#') {
            const qsizetype egal = t.indexOf(u'=');
            if (egal > 0) {
                // t starts and ends with no blank: the key has its own only at its end, the
                // value at its start.
                const QStringView cle = rogneFin(t.first(egal));
                const QStringView valeur = rogneDebut(t.sliced(egal + 1));
                lue.ligne.debutCle = decalage(brut, cle);
                lue.ligne.tailleCle = cle.size();
                lue.ligne.debutValeur = decalage(brut, valeur);
                lue.ligne.tailleValeur = valeur.size();
            }
        }
        lues.push_back(std::move(lue));
        debut = suivante;
    }

    size_t i = 0;
    // Lines before the first section hold no key.
    for (; i < lues.size() && !lues[i].entete; ++i) {
        lues[i].ligne.tailleCle = 0;
        lues[i].ligne.tailleValeur = 0;
        m_preambule.push_back(std::move(lues[i].ligne));
    }
    size_t nbSections = 0;
    for (const Lue &l : lues)
        nbSections += l.entete ? 1 : 0;
    m_sections.reserve(nbSections);
    std::vector<int> positions;
    while (i < lues.size()) {
        Section section;
        section.entete = std::move(lues[i].ligne);
        size_t fin = ++i;
        while (fin < lues.size() && !lues[fin].entete)
            ++fin;
        section.lignes.reserve(fin - i);
        for (; i < fin; ++i)
            section.lignes.push_back(std::move(lues[i].ligne));
        indexe(section, positions);
        m_sections.push_back(std::move(section));
    }
    reindexeSections();
}

QByteArray TFichierIni::versOctets() const
{
    const auto chaqueLigne = [&](const auto &f) {
        for (const Ligne &l : m_preambule)
            f(l);
        for (const Section &s : m_sections) {
            f(s.entete);
            for (const Ligne &l : s.lignes)
                f(l);
        }
    };
    qsizetype taille = 0;
    chaqueLigne([&](const Ligne &l) { taille += l.taille + m_finLigne.size(); });
    QString texte;
    texte.reserve(taille);
    chaqueLigne([&](const Ligne &l) {
        texte += vue(l);
        texte += m_finLigne;
    });
    switch (m_codage) {
    case Codage::Ansi:
        return CodePageAnsi::encode(texte);
    case Codage::Utf8SansBom:
        return texte.toUtf8();
    case Codage::Utf8:
        return bomUtf8.toByteArray() + texte.toUtf8();
    case Codage::Utf16LE:
        return bomUtf16LE.toByteArray() + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(texte));
    case Codage::Utf16BE:
        return bomUtf16BE.toByteArray() + QByteArray(QStringEncoder(QStringConverter::Utf16BE)(texte));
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

int TFichierIni::chercheSection(QStringView nomSection) const
{
    return m_indexSections.cherche(nomSection, IndexNoms::hache(nomSection),
                                   [&](int i) { return nom(m_sections[size_t(i)]); });
}

int TFichierIni::chercheCle(const Section &s, QStringView nomCle) const
{
    return chercheCle(s, nomCle, IndexNoms::hache(nomCle));
}

int TFichierIni::chercheCle(const Section &s, QStringView nomCle, size_t h) const
{
    return s.index.cherche(nomCle, h, [&](int i) { return cle(s.lignes[size_t(i)]); });
}

QStringList TFichierIni::sections() const
{
    QStringList noms;
    noms.reserve(qsizetype(m_sections.size()));
    for (size_t i = 0; i < m_sections.size(); ++i)
        if (chercheSection(nom(m_sections[i])) == int(i))
            noms << nom(m_sections[i]).toString();
    return noms;
}

QStringList TFichierIni::cles(const QString &section) const
{
    QStringList noms;
    const int i = chercheSection(section);
    if (i < 0)
        return noms;
    const Section &s = m_sections[size_t(i)];
    noms.reserve(qsizetype(s.lignes.size()));
    for (size_t j = 0; j < s.lignes.size(); ++j)
        if (s.lignes[j].tailleCle > 0 && chercheCle(s, cle(s.lignes[j])) == int(j))
            noms << cle(s.lignes[j]).toString();
    return noms;
}

bool TFichierIni::sectionExiste(const QString &section) const
{
    return chercheSection(section) >= 0;
}

bool TFichierIni::valeurExiste(const QString &section, const QString &cle) const
{
    return trouve(section, cle) != nullptr;
}

void TFichierIni::effaceSection(const QString &section)
{
    m_sections.erase(std::remove_if(m_sections.begin(), m_sections.end(),
                                    [&](const Section &s) { return IndexNoms::memeNom(nom(s), section); }),
                     m_sections.end());
    reindexeSections();
}

void TFichierIni::effaceCle(const QString &section, const QString &nomCle)
{
    const int i = chercheSection(section);
    if (i < 0)
        return;
    Section &s = m_sections[size_t(i)];
    s.lignes.erase(std::remove_if(s.lignes.begin(), s.lignes.end(),
                                  [&](const Ligne &l) { return l.tailleCle > 0 && IndexNoms::memeNom(cle(l), nomCle); }),
                   s.lignes.end());
    std::vector<int> positions;
    indexe(s, positions);
}

const TFichierIni::Ligne *TFichierIni::trouve(const QString &section, QStringView nomCle) const
{
    // The same characters in the same place: the same name (the cache holds them alive).
    int i = m_indexDerniereSection;
    if (i < 0 || section.constData() != m_derniereSection.constData() || section.size() != m_derniereSection.size()) {
        i = chercheSection(section);
        if (i < 0)
            return nullptr;
        m_derniereSection = section;
        m_indexDerniereSection = i;
    }
    const Section &s = m_sections[size_t(i)];
    const int l = chercheCle(s, nomCle);
    return l < 0 ? nullptr : &s.lignes[size_t(l)];
}

QString TFichierIni::litTexte(const QString &section, const QString &cle, const QString &defaut) const
{
    const Ligne *l = trouve(section, cle);
    return l ? valeur(*l).toString() : defaut;
}

QByteArray TFichierIni::litOctets(const QString &section, const QString &cle, const QByteArray &defaut) const
{
    const Ligne *l = trouve(section, cle);
    return l ? CodePageAnsi::encode(valeur(*l)) : defaut;
}

int TFichierIni::litEntier(const QString &section, const QString &cle, int defaut) const
{
    const Ligne *l = trouve(section, cle);
    return l ? texteVersEntier(valeur(*l)).value_or(defaut) : defaut;
}

bool TFichierIni::litBooleen(const QString &section, const QString &cle, bool defaut) const
{
    return litEntier(section, cle, defaut ? 1 : 0) != 0;
}

double TFichierIni::litReel(const QString &section, const QString &cle, double defaut) const
{
    const Ligne *l = trouve(section, cle);
    return l ? texteVersReel(valeur(*l)).value_or(defaut) : defaut;
}

void TFichierIni::indexe(Section &section, std::vector<int> &positions) const
{
    positions.clear();
    for (size_t i = 0; i < section.lignes.size(); ++i)
        if (section.lignes[i].tailleCle > 0)
            positions.push_back(int(i));
    section.index.construit(positions, [&](int p) { return cle(section.lignes[size_t(p)]); });
}

void TFichierIni::reindexeSections()
{
    oublieDerniereSection();
    std::vector<int> positions(m_sections.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = int(i);
    m_indexSections.construit(positions, [&](int i) { return nom(m_sections[size_t(i)]); });
}

// "cle=texte" as a line of its own, with its key and value where they are within it.
TFichierIni::Ligne TFichierIni::ligneEcrite(QStringView nomCle, const QString &texte)
{
    Ligne l;
    l.propre.reserve(nomCle.size() + 1 + texte.size());
    l.propre += nomCle;
    l.propre += QLatin1Char('=');
    l.propre += texte;
    const QStringView t(l.propre);
    const QStringView v = rogne(t.sliced(nomCle.size() + 1));
    l.taille = t.size();
    l.tailleCle = nomCle.size();
    l.debutValeur = decalage(t, v);
    l.tailleValeur = v.size();
    return l;
}

TFichierIni::Section &TFichierIni::sectionPourEcrire(const QString &section)
{
    // A name already on one line is looked up as it stands, with no copy.
    const QString uneLigne = surUneLigne(section);
    const QStringView nomVu = rogne(uneLigne);
    if (const int i = chercheSection(nomVu); i >= 0)
        return m_sections[size_t(i)];
    const QString nomSection = nomVu.toString();
    // A blank line before a new section, as a text editor would show it.
    std::vector<Ligne> &precedentes = m_sections.empty() ? m_preambule : m_sections.back().lignes;
    const bool texteVide = m_sections.empty() && m_preambule.empty();
    if (!texteVide && (precedentes.empty() ? !m_sections.empty() : !rogne(vue(precedentes.back())).isEmpty()))
        precedentes.push_back(Ligne{});
    Section nouvelle;
    nouvelle.entete.propre = QLatin1Char('[') + nomSection + QLatin1Char(']');
    nouvelle.entete.taille = nouvelle.entete.propre.size();
    nouvelle.entete.debutCle = 1;
    nouvelle.entete.tailleCle = nomSection.size();
    m_sections.push_back(std::move(nouvelle));
    m_indexSections.ajoute(IndexNoms::hache(nomSection), int(m_sections.size()) - 1);
    return m_sections.back();
}

void TFichierIni::ecritTexte(const QString &section, const QString &nomCle, const QString &valeur)
{
    const QString uneLigne = surUneLigne(nomCle);
    const QStringView cleEcrite = rogne(uneLigne);
    if (cleEcrite.isEmpty() || cleEcrite.contains(u'='))
        return;
    const QString texte = surUneLigne(valeur);
    Section &s = sectionPourEcrire(section);
    const size_t h = IndexNoms::hache(cleEcrite);
    const int i = chercheCle(s, cleEcrite, h);
    if (i >= 0) {
        // The key keeps its writing.
        Ligne &l = s.lignes[size_t(i)];
        l = ligneEcrite(cle(l), texte);
        return;
    }
    // New keys go after the last key, before the blank lines that close the section: only
    // keyless lines move, so the index keeps every other entry as it is.
    size_t position = s.lignes.size();
    while (position > 0 && s.lignes[position - 1].tailleCle == 0 && rogne(vue(s.lignes[position - 1])).isEmpty())
        --position;
    s.index.ajoute(h, int(position));
    s.lignes.insert(s.lignes.begin() + qsizetype(position), ligneEcrite(cleEcrite, texte));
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
    for (const QChar q : texte) {
        const char16_t c = q.unicode();
        // No other character than these ASCII ones is a digit here, or lowers to a..f.
        const char16_t minuscule = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        const int chiffre = (c >= u'0' && c <= u'9')                         ? c - u'0'
                          : (base == 16 && minuscule >= u'a' && minuscule <= u'f') ? minuscule - u'a' + 10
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
    // A number is short: its ASCII copy stays on the stack.
    QVarLengthArray<char, 64> s(texte.size());
    bool virgule = false;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t c = texte.utf16()[i];
        if (c >= 0x80)
            return std::nullopt;
        s[i] = char(c);
        // The first comma is the decimal mark.
        if (c == u',' && !virgule) {
            s[i] = '.';
            virgule = true;
        }
    }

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
