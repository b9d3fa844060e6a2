#include "model/Symbole.h"

#include "platform/CodePageAnsi.h"
#include "platform/FichierIni.h"

#include <QList>

#include <algorithm>

#include <exception>
#include <type_traits>

namespace {

// Characters of the codes 128..188 (index: code - 128).
constexpr char16_t symboles[61] = {
    u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'λ', u'‰',             // 128..137
    u'ν', u'π', u'θ', u'ρ', u'σ', u'τ', u'ω', u'‘', u'’',                    // 138..146
    u'ξ', u'ψ', u'ζ', u'Δ', u'Φ', u'Γ', u'Λ', u'Π', u'Θ', u'Σ', u'Ω', u'Ξ', u'Ψ', // 147..159
    u'\u00A0', u'¡', u'¢', u'£', u'³', u'⁴', u'¦', u'§', u'¨', u'⁵',        // 160..169
    u'⁻', u'«', u'⁶', u'⁷', u'⁸', u'¯', u'°', u'±', u'²', u'³', u'´',       // 170..180
    u'μ', u'¶', u'·', u'⁺', u'¹', u'⁰', u'»', u'⁹',                          // 181..188
};

char32_t caractereDuCode(quint8 code)
{
    return (code >= 128 && code <= 188) ? symboles[code - 128] : char32_t(code);
}

// The code of a character; -1 when the encoding has none of its own (neither a symbol nor a
// Latin-1 character).
int codeConnu(char32_t c)
{
    // No symbol is ASCII or Latin-1 under another code: those are their own code.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    switch (c) {
    case U'κ': return 107;
    case U'μ': return 181;
    case U'⁰': return 186;
    case U'⁴': return 165;
    case U'⁵': return 169;
    case U'⁶': return 172;
    case U'⁷': return 173;
    case U'⁸': return 174;
    case U'⁹': return 188;
    case U'⁺': return 184;
    case U'⁻': return 170;
    default: break;
    }
    // Greek letters, and the few other characters the decoding yields from 128..159.
    for (int i = 0; i <= 159 - 128; ++i)
        if (symboles[i] == c)
            return 128 + i;
    return -1;
}

// The INI files keep the low 8 bits of a character without a code, as the other programs do.
quint8 codeDuCaractere(char32_t c)
{
    const int code = codeConnu(c);
    return code >= 0 ? quint8(code) : quint8(c & 0xFF);
}

// Each character of the text, a pair of surrogates as one and a lone one as U+FFFD (what a
// conversion to UCS-4 gives), until `f` returns false.
template <class F>
void pourChaqueCaractere(QStringView texte, F f)
{
    const char16_t *u = texte.utf16();
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = u[i];
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
                c = QChar::surrogateToUcs4(u[i], u[i + 1]);
                ++i;
            } else {
                c = QChar::ReplacementCharacter;
            }
        }
        if (!f(c))
            return;
    }
}

// The codes of the first `longueurMaxi` characters, into `sortie` (reserved here).
template <class Sortie>
void codesDuTexte(const QString &texte, int longueurMaxi, Sortie &sortie)
{
    sortie.reserve(std::min<qsizetype>(texte.size(), std::max(longueurMaxi, 0)));
    pourChaqueCaractere(texte, [&](char32_t c) {
        if (sortie.size() >= longueurMaxi)
            return false;
        const quint8 code = codeDuCaractere(c);
        if constexpr (std::is_same_v<Sortie, QString>)
            sortie += QChar(char16_t(CodePageAnsi::caractere(code)));
        else
            sortie.append(char(code));
        return true;
    });
}

} // namespace

QByteArray EncodeSymbole(const QString &texte, int longueurMaxi)
{
    QByteArray codes;
    codesDuTexte(texte, longueurMaxi, codes);
    return codes;
}

QString DecodeSymbole(const QByteArray &codes)
{
    return DecodeSymboleTexte(codes.left(LongueurMaxiSymbole));
}

QByteArray EncodeSymboleTexte(const QString &texte)
{
    QByteArray codes;
    codes.reserve(texte.size());
    pourChaqueCaractere(texte, [&](char32_t c) {
        const int code = codeConnu(c);
        codes.append(code >= 0 ? char(code) : '?');
        return true;
    });
    return codes;
}

QString DecodeSymboleTexte(const QByteArray &codes)
{
    QString texte;
    texte.reserve(codes.size());
    for (char o : codes)
        texte += QChar(char16_t(caractereDuCode(quint8(o))));
    return texte;
}

void EcritChaineSymbole(TFichierIni &fichier, const QString &section, const QString &cle, const QString &texte,
                        int longueurMaxi)
{
    // ASCII is its own code and its own character: written as it stands.
    if (texte.size() <= longueurMaxi && CodePageAnsi::estAscii(texte)) {
        fichier.ecritTexte(section, cle, texte);
        return;
    }
    // The codes as the file's text shows them (what ecritOctets would decode), made at once.
    QString codes;
    codesDuTexte(texte, longueurMaxi, codes);
    fichier.ecritTexte(section, cle, codes);
}

QString LitChaineSymbole(const TFichierIni &fichier, const QString &section, const QString &cle,
                         const QString &defaut, int longueurMaxi)
{
    try {
        const QString lu = fichier.litTexte(section, cle, defaut);
        // ASCII reads as it stands: the text itself, with no copy.
        if (lu.size() <= longueurMaxi && CodePageAnsi::estAscii(lu))
            return lu.isEmpty() ? QString() : lu;
        // Characters outside the 8-bit code page (a Unicode file) are already what they mean.
        QString texte;
        texte.reserve(std::min<qsizetype>(lu.size(), std::max(longueurMaxi, 0)));
        int n = 0;
        pourChaqueCaractere(lu, [&](char32_t c) {
            if (n++ >= longueurMaxi)
                return false;
            const int code = CodePageAnsi::octet(c);
            const char32_t sens = code >= 0 ? caractereDuCode(quint8(code)) : c;
            if (QChar::requiresSurrogates(sens)) {
                texte += QChar(QChar::highSurrogate(sens));
                texte += QChar(QChar::lowSurrogate(sens));
            } else {
                texte += QChar(char16_t(sens));
            }
            return true;
        });
        return texte;
    } catch (const std::exception &) {
        return {};
    }
}
