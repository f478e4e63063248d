// The objects of one table by row identity.
#include "persistence/RowIndex.h"

#include <algorithm>

namespace
{
// The array may cover this many identities beyond twice the rows it holds.
constexpr qint64 kSlack = 4096;
} // namespace

bool RowIndex::fitsDense(qint64 pk) const
{
    return pk >= 0 && (size_t(pk) < m_dense.size() || pk <= 2 * qint64(m_count) + kSlack);
}

void RowIndex::growTo(size_t size)
{
    m_dense.resize(size, nullptr);
    // What the array now covers moves over from the side map.
    for (auto it = m_sparse.begin(); it != m_sparse.end();) {
        if (it->first >= 0 && size_t(it->first) < size) {
            m_dense[size_t(it->first)] = it->second;
            it = m_sparse.erase(it);
        } else {
            ++it;
        }
    }
}

bool RowIndex::insert(qint64 pk, PersistentModel* object)
{
    if (!fitsDense(pk)) {
        const bool added = m_sparse.try_emplace(pk, object).second;
        m_count += added ? 1 : 0;
        return added;
    }
    if (size_t(pk) >= m_dense.size())
        growTo(size_t(pk) + 1); // geometric: the vector's own growth
    PersistentModel*& at = m_dense[size_t(pk)];
    if (at)
        return false;
    at = object;
    ++m_count;
    return true;
}

void RowIndex::erase(qint64 pk)
{
    if (pk >= 0 && size_t(pk) < m_dense.size()) {
        if (m_dense[size_t(pk)]) {
            m_dense[size_t(pk)] = nullptr;
            --m_count;
        }
        return;
    }
    m_count -= m_sparse.erase(pk);
}

void RowIndex::reserve(size_t rows)
{
    m_dense.reserve(std::max(m_dense.size(), m_count + rows + 1));
}
