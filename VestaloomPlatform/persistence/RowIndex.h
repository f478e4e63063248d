// The objects of one table by row identity.
#pragma once

#include <QtGlobal>
#include <cstddef>
#include <unordered_map>
#include <vector>

class PersistentModel;

// Row identities are handed out one after the other from 1, so they are nearly dense: a plain
// array indexed by identity holds them at one pointer each, with no allocation per row. An
// identity far beyond what the array covers (a store written by someone else) goes to a side map.
class RowIndex
{
public:
    PersistentModel* find(qint64 pk) const
    {
        if (pk >= 0 && size_t(pk) < m_dense.size())
            return m_dense[size_t(pk)];
        if (m_sparse.empty())
            return nullptr;
        const auto it = m_sparse.find(pk);
        return it == m_sparse.end() ? nullptr : it->second;
    }
    bool contains(qint64 pk) const { return find(pk) != nullptr; }
    // Adds the object unless the identity already has one; true when added.
    bool insert(qint64 pk, PersistentModel* object);
    void erase(qint64 pk);
    size_t size() const { return m_count; }
    // Room for `rows` more objects of identities following the last one.
    void reserve(size_t rows);

    // Every (identity, object) pair, dense identities in increasing order.
    template <class F> void forEach(F&& f) const
    {
        for (size_t pk = 0; pk < m_dense.size(); ++pk)
            if (m_dense[pk])
                f(qint64(pk), m_dense[pk]);
        for (const auto& [pk, object] : m_sparse)
            f(pk, object);
    }

private:
    bool fitsDense(qint64 pk) const;
    void growTo(size_t size);

    std::vector<PersistentModel*> m_dense;
    std::unordered_map<qint64, PersistentModel*> m_sparse;
    size_t m_count = 0;
};
