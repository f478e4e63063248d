// A store (file or memory) opened with the current schema and its migration plan.
#pragma once

#include "persistence/EntityDescriptor.h"
#include "persistence/PersistenceError.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

class ModelContext;
class SqliteDatabase;
class StoreHealth;

// Owns one database (a file, or a private shared-cache memory database) and the contexts made
// on it. Opening brings an older store forward through the migration plan in one transaction;
// a store it cannot recognise or migrate makes the constructor throw, and the file stays as it was.
// Created once per process by the application shell and kept until the end.
class ModelContainer : public QObject
{
    Q_OBJECT
public:
    struct Configuration {
        QString name; // "VestaloomLocal", "VestaloomCloud", "VestaloomTests"
        QString filePath; // empty for memory
        bool inMemory = false;
    };

    // Throws PersistenceError.
    ModelContainer(const MigrationPlan& plan, Configuration configuration);
    ~ModelContainer() override;

    const Configuration& configuration() const { return m_configuration; }
    const Schema& schema() const { return m_plan.schemas.back(); }
    const MigrationPlan& migrationPlan() const { return m_plan; }
    // Number of stages run while opening (0 for a new or current store).
    int migrationStagesRun() const { return m_stagesRun; }

    // The context of the thread that made the container, made on first use.
    ModelContext* mainContext();
    // A new context for the calling thread (the backup worker, command-line intents).
    std::unique_ptr<ModelContext> newContext();

    // Whether the store reported damage. From then on it is never written again in this process
    // (saves throw PersistenceError::Code::Damaged) and the file is left exactly as it is.
    bool isDamaged() const;
    // Runs SQLite's quick check of the whole file on a connection of its own; any thread may
    // call it (the shell does, off the window's thread, after launch). Marks the store damaged
    // when the check finds a fault; true when the store is sound. Gives the verdict expectCheck()
    // announced.
    bool checkIntegrity() const;
    // Announces a check to come: from now until its verdict, every write to the store waits for
    // it, and so does awaitCheck().
    void expectCheck();
    void awaitCheck() const;

    // Takes in other processes' commits in every context of the calling thread (the shell calls it
    // when the window becomes active); see ModelContext::refreshFromStore(). True when anything
    // changed.
    bool refreshFromStore();

    // Test hook: the next save of any context of this container fails with this message.
    void failNextSave(const QString& message = QStringLiteral("simulated save failure"));

    // Opens a new connection to the same database (for contexts).
    std::unique_ptr<SqliteDatabase> openConnection() const;

private:
    friend class ModelContext;
    void registerContext(ModelContext* context);
    void unregisterContext(ModelContext* context);
    void broadcast(ModelContext* origin, const struct ChangeNotice& notice);
    static void mergeSafely(ModelContext* context, const struct ChangeNotice& notice);
    bool takeInjectedFailure(QString* message);

    MigrationPlan m_plan;
    Configuration m_configuration;
    QString m_uri; // what sqlite3_open_v2 receives
    std::shared_ptr<StoreHealth> m_health;
    std::unique_ptr<SqliteDatabase> m_keepAlive;
    std::unique_ptr<ModelContext> m_mainContext;
    int m_stagesRun = 0;
    mutable QMutex m_mutex;
    std::vector<ModelContext*> m_contexts;
    QString m_injectedFailure;
    std::atomic<bool> m_failNext { false };
};
