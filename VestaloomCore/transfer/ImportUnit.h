// Runs an import as one unit: when it fails, the context returns to where it was.
#pragma once

#include <QtGlobal>

class ModelContext;

// Made at the start of an import, before anything is inserted; commit() after the import's
// save succeeded. Destroyed without commit (an exception left the import), it undoes what the
// import did to the context, so a later unrelated save cannot store half of a failed import:
// - a context without pending changes at the start is rolled back to its last saved state;
// - a context that already had pending changes keeps them: only the records inserted since the
//   start are removed again (with the relationship ends they had set on present rows).
class ImportUnit
{
public:
    explicit ImportUnit(ModelContext& context);
    ~ImportUnit();
    ImportUnit(const ImportUnit&) = delete;
    ImportUnit& operator=(const ImportUnit&) = delete;

    void commit() { m_committed = true; }

private:
    ModelContext& m_context;
    bool m_hadChanges;
    qsizetype m_insertedBefore;
    bool m_committed = false;
};
