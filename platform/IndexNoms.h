#pragma once
// Names of an INI text (sections, keys of a section) matched without regard to case, each to
// the first position that holds it: a table of hashes with open addressing, built once for a
// whole text; no folded copy of a name is kept or made for a lookup.

#include <QHashFunctions>
#include <QStringView>

#include <cstring>
#include <vector>

class IndexNoms
{
public:
    // Equal for names equal without regard to case: folded four characters at a time, ASCII
    // here, the rest by Qt, both into the same word. Seeded per process as QHash is, so that a
    // file cannot be made of names that all collide.
    static size_t hache(QStringView nom)
    {
        const char16_t *c = nom.utf16();
        const qsizetype n = nom.size();
        size_t h = QHashSeed::globalSeed() ^ 0xcbf29ce484222325ULL;
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            quint64 mot;
            std::memcpy(&mot, c + i, sizeof mot);
            if ((mot & 0xFF80FF80FF80FF80ULL) == 0) {
                // In each 16-bit lane, bit 7 set by the additions: at least 'A', above 'Z'.
                const quint64 auMoinsA = mot + 0x003F003F003F003FULL;
                const quint64 auDelaZ = mot + 0x0025002500250025ULL;
                mot |= ((auMoinsA & ~auDelaZ) & 0x0080008000800080ULL) >> 2;
            } else {
                const char16_t plies[4] = {plie(c[i]), plie(c[i + 1]), plie(c[i + 2]), plie(c[i + 3])};
                std::memcpy(&mot, plies, sizeof mot);
            }
            h = (h ^ mot) * 0x100000001b3ULL;
        }
        for (; i < n; ++i)
            h = (h ^ plie(c[i])) * 0x100000001b3ULL;
        // The low bits choose the slot: fold the high ones in.
        return h ^ (h >> 29);
    }

    static bool memeNom(QStringView a, QStringView b)
    {
        return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
    }

    // The position recorded for `nom` (hash h), or -1; nomA(position) is the name held there.
    template <class NomA>
    int cherche(QStringView nom, size_t h, const NomA &nomA) const
    {
        if (m_cases.empty())
            return -1;
        const size_t masque = m_cases.size() - 1;
        for (size_t i = h & masque;; i = (i + 1) & masque) {
            const Entree &e = m_cases[i];
            if (e.position < 0)
                return -1;
            if (e.hache == h && memeNom(nomA(e.position), nom))
                return e.position;
        }
    }

    // Records `position` for a name that has none yet.
    void ajoute(size_t h, int position)
    {
        if ((m_nombre + 1) * 2 > m_cases.size())
            dimensionne(m_nombre + 1);
        place(h, position);
    }

    // Every position at once, in increasing order: a name seen again keeps its first one.
    template <class NomA>
    void construit(const std::vector<int> &positions, const NomA &nomA)
    {
        vide();
        if (positions.empty())
            return;
        dimensionne(positions.size());
        for (const int p : positions) {
            const QStringView nom = nomA(p);
            const size_t h = hache(nom);
            if (cherche(nom, h, nomA) < 0)
                place(h, p);
        }
    }

    void vide()
    {
        m_cases.clear();
        m_nombre = 0;
    }

private:
    static char16_t plie(char16_t c)
    {
        if (c < 0x80)
            return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        if (QChar::isSurrogate(c))
            return 0;
        return char16_t(QChar::toCaseFolded(char32_t(c)));
    }

    struct Entree
    {
        size_t hache = 0;
        int position = -1; // -1: an empty slot
    };

    void place(size_t h, int position)
    {
        const size_t masque = m_cases.size() - 1;
        size_t i = h & masque;
        while (m_cases[i].position >= 0)
            i = (i + 1) & masque;
        m_cases[i] = Entree{h, position};
        ++m_nombre;
    }

    // Room for n names, at most half the slots full.
    void dimensionne(size_t n)
    {
        size_t taille = 8;
        while (taille < 2 * n)
            taille *= 2;
        if (taille <= m_cases.size())
            return;
        std::vector<Entree> anciennes(taille);
        anciennes.swap(m_cases);
        m_nombre = 0;
        for (const Entree &e : anciennes)
            if (e.position >= 0)
                place(e.hache, e.position);
    }

    std::vector<Entree> m_cases;
    size_t m_nombre = 0;
};
