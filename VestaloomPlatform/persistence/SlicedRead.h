// Reading a large store through a context one slice of its records at a time.
#pragma once

#include <QtGlobal>
#include <memory>

class EntityDescriptor;
class ModelContext;
namespace ModelContextDetail
{
class ReadSnapshot;
}

// For a reader that goes once through every record of a large store and never needs more than a
// slice of them in memory (a backup). While it lives, the context holds one slice of the group
// of `root`: up to `sliceSize` records of root, taken in the order of their rows, the rows of the
// group's tables that point to one of them (a to-one link or a join table), and every row of the
// group's other tables. Fetches see that slice; rows that point to no record of root appear in
// none. Every slice comes from one read transaction, so together they are the store as it was
// when the read began: what other contexts save meanwhile is not merged into it.
//
// Each step, and the end of the read, drops every object the context holds: it must be a context
// of the reader's own, with no pending change and no object kept by anyone. Nothing may be
// inserted, removed or saved through it during the read.
class SlicedRead
{
public:
    // Begins the read transaction; the context holds nothing until next(). Throws PersistenceError.
    SlicedRead(ModelContext& context, const EntityDescriptor& root, int sliceSize);
    // Drops the last slice and ends the transaction.
    ~SlicedRead();
    SlicedRead(const SlicedRead&) = delete;
    SlicedRead& operator=(const SlicedRead&) = delete;

    // The records of root in all the slices.
    qint64 count() const { return m_count; }
    // Drops the slice held and moves to the next one, loaded at the first fetch. False when no
    // record of root is left: the context then holds the group's other rows only.
    bool next();

private:
    ModelContext& m_context;
    const EntityDescriptor& m_root;
    int m_sliceSize;
    qint64 m_count = 0;
    std::unique_ptr<ModelContextDetail::ReadSnapshot> m_snapshot;
};
