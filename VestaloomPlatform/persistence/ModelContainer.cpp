// A store (file or memory) opened with the current schema and its migration plan.
#include "persistence/ModelContainer.h"

#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"
#include "persistence/PersistenceLog.h"
#include "persistence/SqliteDatabase.h"
#include "persistence/StoreFiles.h"
#include "persistence/StoreHealth.h"
#include "persistence/StoreMigrator.h"
#include "persistence/StoreSchema.h"

#include <QThread>
#include <QUuid>

Q_LOGGING_CATEGORY(persistenceLog, "Persistence")

namespace
{
void configureConnection(SqliteDatabase& db, bool inMemory)
{
    db.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (!inMemory) {
        db.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        db.exec(QStringLiteral("PRAGMA cache_size = -65536")); // 64 MiB: bulk saves touch many pages
    }
}
} // namespace

ModelContainer::ModelContainer(const MigrationPlan& plan, Configuration configuration)
    : m_plan(plan)
    , m_configuration(std::move(configuration))
{
    qRegisterMetaType<ChangeNotice>();
    if (m_plan.schemas.empty())
        throw PersistenceError(
            PersistenceError::Code::InvalidObject, QStringLiteral("A migration plan needs a schema."));
    if (m_configuration.inMemory) {
        // A private shared-cache database: the contexts of this container share it, and no
        // other container can name it.
        m_uri = QStringLiteral("file:vestaloom-%1?mode=memory&cache=shared")
                    .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    } else {
        m_uri = m_configuration.filePath;
    }
    if (m_configuration.inMemory) {
        m_health = StoreHealth::forMemory();
    } else {
        StoreFiles::prepare(m_uri);
        m_health = StoreHealth::forFile(m_uri);
    }
    m_keepAlive = SqliteDatabase::open(m_uri);
    m_keepAlive->setHealth(m_health);
    configureConnection(*m_keepAlive, m_configuration.inMemory);

    m_stagesRun = StoreMigrator::bringUpToDate(*m_keepAlive, m_plan);
    // Only once the store is known to be ours: switching to WAL rewrites the file header.
    if (!m_configuration.inMemory && !m_health->isDamaged())
        m_keepAlive->exec(QStringLiteral("PRAGMA journal_mode = WAL"));
}

ModelContainer::~ModelContainer()
{
    m_mainContext.reset();
}

std::unique_ptr<SqliteDatabase> ModelContainer::openConnection() const
{
    auto db = SqliteDatabase::open(m_uri, false);
    db->setHealth(m_health);
    configureConnection(*db, m_configuration.inMemory);
    return db;
}

bool ModelContainer::isDamaged() const
{
    return m_health->isDamaged();
}

void ModelContainer::expectCheck()
{
    m_health->expectVerdict();
}

void ModelContainer::awaitCheck() const
{
    m_health->awaitVerdict();
}

bool ModelContainer::checkIntegrity() const
{
    struct Verdict {
        StoreHealth& health;
        ~Verdict() { health.giveVerdict(); }
    } verdict { *m_health };
    try {
        auto db = openConnection();
        // The check reads each page about once: a small page cache spares it taking and faulting
        // in the connection's usual 64 MiB, which halves its time beside the launch's load.
        db->exec(QStringLiteral("PRAGMA cache_size = -2048"));
        SqliteStatement& st = db->prepare(QStringLiteral("PRAGMA quick_check"));
        QStringList problems;
        while (st.step()) {
            const QString line = st.columnText(0);
            if (line != QLatin1String("ok"))
                problems << line;
        }
        st.reset();
        if (!problems.isEmpty()) {
            qCWarning(persistenceLog) << "The store's quick check found damage:" << problems.join(QLatin1Char('\n'));
            m_health->markDamaged();
        }
    } catch (const PersistenceError& e) {
        // A damage report has marked the store on its way; anything else says nothing of it.
        qCWarning(persistenceLog) << "The store could not be checked:" << e.message();
    }
    return !m_health->isDamaged();
}

ModelContext* ModelContainer::mainContext()
{
    if (!m_mainContext)
        m_mainContext = std::make_unique<ModelContext>(this);
    return m_mainContext.get();
}

std::unique_ptr<ModelContext> ModelContainer::newContext()
{
    return std::make_unique<ModelContext>(this);
}

bool ModelContainer::refreshFromStore()
{
    std::vector<ModelContext*> here;
    {
        QMutexLocker lock(&m_mutex);
        for (ModelContext* context : m_contexts)
            if (context->thread() == QThread::currentThread())
                here.push_back(context);
    }
    bool changed = false;
    for (ModelContext* context : here)
        changed = context->refreshFromStore() || changed;
    return changed;
}

void ModelContainer::failNextSave(const QString& message)
{
    QMutexLocker lock(&m_mutex);
    m_injectedFailure = message;
    m_failNext = true;
}

bool ModelContainer::takeInjectedFailure(QString* message)
{
    QMutexLocker lock(&m_mutex);
    if (!m_failNext)
        return false;
    m_failNext = false;
    *message = m_injectedFailure;
    return true;
}

void ModelContainer::registerContext(ModelContext* context)
{
    QMutexLocker lock(&m_mutex);
    m_contexts.push_back(context);
}

void ModelContainer::unregisterContext(ModelContext* context)
{
    QMutexLocker lock(&m_mutex);
    std::erase(m_contexts, context);
}

void ModelContainer::broadcast(ModelContext* origin, const ChangeNotice& notice)
{
    std::vector<ModelContext*> sameThread;
    {
        // Posting under the lock: a context of another thread cannot be destroyed meanwhile.
        QMutexLocker lock(&m_mutex);
        for (ModelContext* context : m_contexts) {
            if (context == origin)
                continue;
            if (context->thread() == QThread::currentThread())
                sameThread.push_back(context);
            else
                // Dropped by Qt if the context is destroyed before its thread runs it.
                QMetaObject::invokeMethod(
                    context, [context, notice] { mergeSafely(context, notice); }, Qt::QueuedConnection);
        }
    }
    for (ModelContext* context : sameThread)
        mergeSafely(context, notice);
}

void ModelContainer::mergeSafely(ModelContext* context, const ChangeNotice& notice)
{
    // The save has committed: a context that cannot refresh must neither turn it into a
    // failure for the saver nor keep the other contexts from hearing of it.
    try {
        context->merge(notice);
    } catch (const std::exception& e) {
        qCWarning(persistenceLog) << "A context could not take in another context's save:" << e.what();
    }
}
