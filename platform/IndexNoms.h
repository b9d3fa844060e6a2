#pragma once
// Names of an INI text (sections, keys of a section) matched without regard to case, each to
// the first position that holds it. A sorted array of hashes: built once for a whole text,
// no folded copy of a name kept or made for a lookup.

#include <QHashFunctions>
#include <QStringView>

#include <algorithm>
#include <vector>

class IndexNoms
{
public:
    // Equal for names equal without regard to case: ASCII folded here, the rest by Qt. Seeded
    // per process as QHash is, so that a file cannot be made of names that all collide.
    static size_t hache(QStringView nom)
    {
        size_t h = QHashSeed::globalSeed() ^ 0xcbf29ce484222325ULL;
        for (const QChar q : nom) {
            const char16_t c = q.unicode();
            char16_t plie = c;
            if (c < 0x80)
                plie = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
            else if (QChar::isSurrogate(c))
                plie = 0;
            else
                plie = char16_t(QChar::toCaseFolded(char32_t(c)));
            h = (h ^ plie) * 0x100000001b3ULL;
        }
        return h;
    }

    static bool memeNom(QStringView a, QStringView b)
    {
        return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
    }

    // The position recorded for `nom` (hash h), or -1; nomA(position) is the name held there.
    template <class NomA>
    int cherche(QStringView nom, size_t h, const NomA &nomA) const
    {
        for (auto it = premier(h); it != m_entrees.end() && it->hache == h; ++it)
            if (memeNom(nomA(it->position), nom))
                return it->position;
        return -1;
    }

    // Records `position` for a name that has none yet.
    void ajoute(size_t h, int position)
    {
        m_entrees.insert(premier(h), Entree{h, position});
    }

    // Every position at once, in increasing order: a name seen again keeps its first one.
    template <class NomA>
    void construit(const std::vector<int> &positions, const NomA &nomA)
    {
        m_entrees.clear();
        m_entrees.reserve(positions.size());
        for (const int p : positions)
            m_entrees.push_back(Entree{hache(nomA(p)), p});
        std::sort(m_entrees.begin(), m_entrees.end(), [](const Entree &a, const Entree &b) {
            return a.hache != b.hache ? a.hache < b.hache : a.position < b.position;
        });
        // Within a run of one hash, drop each entry whose name an earlier kept one has.
        size_t garde = 0;
        for (size_t i = 0; i < m_entrees.size(); ++i) {
            size_t debutRun = garde;
            while (debutRun > 0 && m_entrees[debutRun - 1].hache == m_entrees[i].hache)
                --debutRun;
            bool vu = false;
            for (size_t j = debutRun; j < garde && !vu; ++j)
                vu = memeNom(nomA(m_entrees[j].position), nomA(m_entrees[i].position));
            if (!vu)
                m_entrees[garde++] = m_entrees[i];
        }
        m_entrees.resize(garde);
    }

    void vide() { m_entrees.clear(); }

private:
    struct Entree
    {
        size_t hache;
        int position;
    };

    std::vector<Entree>::const_iterator premier(size_t h) const
    {
        return std::lower_bound(m_entrees.begin(), m_entrees.end(), h,
                                [](const Entree &e, size_t v) { return e.hache < v; });
    }

    std::vector<Entree> m_entrees;
};
