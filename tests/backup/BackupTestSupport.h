// Helpers of the backup suites: a scratch folder, captured log lines and waiting on futures.
#pragma once

#include "backup/BackupManifest.h"
#include "support/ResultPrinting.h"
#include "support/StoreFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

// Collects the lines written to the "backup" log category while alive.
class BackupLogCapture
{
public:
    BackupLogCapture();
    ~BackupLogCapture();
    BackupLogCapture(const BackupLogCapture&) = delete;
    BackupLogCapture& operator=(const BackupLogCapture&) = delete;

    QStringList lines() const;
    // Lines that start with the given text.
    QStringList linesStartingWith(const QString& start) const;
    void clear();
};

// Runs the event loop until the future is finished (at most 60 s), then returns it.
template <class T> QFuture<T> waitFor(QFuture<T> future)
{
    const QDeadlineTimer deadline(60'000);
    while (!future.isFinished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
    EXPECT_TRUE(future.isFinished()) << "the future did not finish within a minute";
    return future;
}

// A store fixture with a scratch folder for backups.
class BackupFixture : public StoreFixture
{
protected:
    BackupFixture();

    QString folder() const { return m_dir.path() + QStringLiteral("/Sauvegardes"); }
    QString scratch() const { return m_dir.path(); }

    // Saved item with a receipt, one warranty with a document and one extension with a contract.
    WarrantyItem* makeDocumentedItem(
        const QString& title, const QByteArray& receipt, const QByteArray& document, const QByteArray& contract);

    static QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);
    static QByteArray readFile(const QString& path);
    static void writeFile(const QString& path, const QByteArray& bytes);
    // A manifest with an empty archive and the given attachments.
    static BackupManifest emptyManifest(
        const QDateTime& at, BackupReason reason, const QList<BackupAttachment>& attachments = {});

private:
    QTemporaryDir m_dir;
};
