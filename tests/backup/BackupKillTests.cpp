// A backup process killed at any moment leaves nothing that a later listing would trust.
#include "BackupTestSupport.h"

#include "backup/BackupStore.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace
{

const char* kFolderVariable = "VESTALOOM_BACKUP_KILL_FOLDER";
const char* kRoundVariable = "VESTALOOM_BACKUP_KILL_ROUND";

} // namespace

// The child: takes backups of ever-changing receipts into the folder until it is killed.
TEST_F(BackupFixture, DISABLED_KillChildTakesBackupsUntilKilled)
{
    const QString target = qEnvironmentVariable(kFolderVariable);
    ASSERT_FALSE(target.isEmpty()) << "started by BackupKillTest";
    const int round = qEnvironmentVariableIntValue(kRoundVariable);
    QList<WarrantyItem*> items;
    for (int i = 0; i < 6; ++i)
        items.append(makeItem(QStringLiteral("Appareil %1").arg(i), paris(2024, 1, 1 + i)));
    BackupStore store(target, calendar);
    for (int n = 0;; ++n) {
        // New contents each time, so every snapshot writes new blobs; large, so that writing
        // them is a good part of the time the kill can land in.
        for (int i = 0; i < items.size(); ++i) {
            QByteArray bytes(1'000'000 + i * 1000, char('a' + i));
            const QByteArray stamp = QByteArray::number(round) + '/' + QByteArray::number(n);
            bytes.replace(0, stamp.size(), stamp);
            items[i]->setReceiptData(bytes);
        }
        context()->save();
        // A minute apart on one day: each rotation removes the previous backup and purges its blobs.
        store.snapshot(BackupReason::manual, utc(2025, 1, 1).addSecs(qint64(round * 500 + n) * 60), *context());
        if (n == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}

TEST_F(BackupFixture, KilledSnapshotLeavesNothingHalfWrittenThatAListingTrusts)
{
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(seed);
    QRandomGenerator random(seed);
    int trusted = 0;
    for (int round = 0; round < 10; ++round) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kFolderVariable), folder());
        environment.insert(QString::fromLatin1(kRoundVariable), QString::number(round));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=BackupFixture.DISABLED_KillChildTakesBackupsUntilKilled"),
                QStringLiteral("--gtest_also_run_disabled_tests") });
        ASSERT_TRUE(child.waitForStarted(10'000));
        QByteArray output;
        while (!output.contains("ready\n") && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("ready\n")) << output.constData() << child.readAllStandardError().constData();
        QThread::msleep(random.bounded(200));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10'000));

        // Everything listed reads whole: every manifest decodes, every blob it names verifies,
        // and every file at a blob name holds the bytes of that name.
        const BackupStore store(folder());
        QSet<BlobDigest> digests = store.blobs().allDigests();
        for (const BackupFile& backup : store.all()) {
            SCOPED_TRACE(qPrintable(backup.id()));
            BackupManifest manifest = emptyManifest({}, BackupReason::manual);
            ASSERT_NO_THROW(manifest = store.manifest(backup));
            for (const BackupAttachment& attachment : manifest.attachments) {
                EXPECT_TRUE(store.blobs().contains(attachment.digest)) << qPrintable(attachment.digest.value());
                digests.insert(attachment.digest);
            }
            ++trusted;
        }
        for (const BlobDigest& digest : digests)
            EXPECT_NO_THROW(store.blobs().data(digest)) << qPrintable(digest.value());
    }
    EXPECT_GT(trusted, 0);
}
