// SlicedRead: one read transaction over a context, and the bounds of each slice.
#include "persistence/SlicedRead.h"

#include "persistence/ModelContext.h"
#include "persistence/ModelContextInternals.h"
#include "persistence/StoreSchema.h"

#include <limits>

SlicedRead::SlicedRead(ModelContext& context, const EntityDescriptor& root, int sliceSize)
    : m_context(context)
    , m_root(root)
    , m_sliceSize(std::max(1, sliceSize))
{
    Q_ASSERT(!context.hasChanges());
    context.forgetAll();
    m_snapshot = std::make_unique<ModelContextDetail::ReadSnapshot>(context.db());
    // The first read fixes what every slice sees.
    m_count = context.db().scalarInt(QStringLiteral("SELECT count(*) FROM ") + StoreSchema::quoted(root.name));
    const qint64 before = std::numeric_limits<qint64>::min();
    context.m_slice = ModelContext::Slice { &root, before, before };
}

SlicedRead::~SlicedRead()
{
    m_context.forgetAll();
    m_context.m_slice.reset();
    // The transaction ends with the snapshot, after the slice is dropped.
}

bool SlicedRead::next()
{
    m_context.forgetAll();
    ModelContext::Slice& slice = *m_context.m_slice;
    slice.after = slice.last;
    SqliteStatement& st = m_context.db().prepare(QStringLiteral("SELECT max(pk) FROM (SELECT pk FROM ")
        + StoreSchema::quoted(m_root.name) + QStringLiteral(" WHERE pk > ? ORDER BY pk LIMIT ?)"));
    st.bindInt(1, slice.after);
    st.bindInt(2, m_sliceSize);
    const bool found = st.step() && !st.isNull(0);
    if (found)
        slice.last = st.columnInt(0);
    st.reset();
    return found;
}
