// Runs an import as one unit: when it fails, the context returns to where it was.
#include "transfer/ImportUnit.h"

#include "persistence/ModelContext.h"

#include <QLoggingCategory>

namespace
{
Q_LOGGING_CATEGORY(lcTransfer, "transfer")
}

ImportUnit::ImportUnit(ModelContext& context)
    : m_context(context)
    , m_hadChanges(context.hasChanges())
    , m_insertedBefore(m_hadChanges ? context.insertedModels().size() : 0)
{
}

ImportUnit::~ImportUnit()
{
    if (m_committed)
        return;
    try {
        if (!m_hadChanges) {
            m_context.rollback();
            return;
        }
        // Newest first, so an item goes after the warranties and extensions made for it.
        const QList<PersistentModel*> inserted = m_context.insertedModels();
        for (qsizetype i = inserted.size() - 1; i >= m_insertedBefore; --i)
            m_context.remove(inserted[i]);
    } catch (const std::exception& error) {
        // A destructor must not throw; the import's own error is already on its way.
        qCWarning(lcTransfer) << "Could not undo a failed import:" << error.what();
    }
}
