// Helpers of the backup suites: a scratch folder, captured log lines and waiting on futures.
#include "BackupTestSupport.h"

#include "model/DeviceWarranty.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyKind.h"

#include <QFile>
#include <QMutexLocker>
#include <QTimeZone>

namespace
{

// Diverts log lines of the "backup" category into a shared list while a capture object lives, and
// gives the suites saved items, dates and raw files to work on. The capture object holds no data
// itself: the handler and the object meet in these file-level variables, with the list guarded by
// the mutex. Only one capture may live at a time, since a second would store captureHandler as its
// own predecessor and forwarding would call itself without end.
QMutex captureMutex;
QStringList captured;
QtMessageHandler previousHandler = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category) == "backup") {
        // The lock covers the append alone, as lines may arrive from worker threads; other
        // categories are forwarded without it.
        QMutexLocker lock(&captureMutex);
        captured.append(message);
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

BackupLogCapture::BackupLogCapture()
{
    // Emptied before the handler goes in, so lines left by an earlier capture don't show up in
    // this one.
    clear();
    previousHandler = qInstallMessageHandler(captureHandler);
}

BackupLogCapture::~BackupLogCapture()
{
    qInstallMessageHandler(previousHandler);
}

QStringList BackupLogCapture::lines() const
{
    QMutexLocker lock(&captureMutex);
    return captured;
}

QStringList BackupLogCapture::linesStartingWith(const QString& start) const
{
    QStringList out;
    // lines() returns a copy made under the lock, so the filtering runs unlocked.
    for (const QString& line : lines())
        if (line.startsWith(start))
            out.append(line);
    return out;
}

void BackupLogCapture::clear()
{
    QMutexLocker lock(&captureMutex);
    captured.clear();
}

BackupFixture::BackupFixture()
{
    EXPECT_TRUE(m_dir.isValid());
}

WarrantyItem* BackupFixture::makeDocumentedItem(
    const QString& title, const QByteArray& receipt, const QByteArray& document, const QByteArray& contract)
{
    WarrantyItem* item = makeItem(title, paris(2024, 3, 5));
    item->setReceiptData(receipt);
    item->setReceiptFileExtension(QStringLiteral("pdf"));
    DeviceWarranty* warranty = addWarranty(item, WarrantyKind::manufacturer, paris(2024, 3, 5), paris(2026, 3, 5));
    warranty->setDocumentData(document);
    warranty->setDocumentFileExtension(QStringLiteral("jpg"));
    WarrantyExtension* extension = addExtension(item, 12, 49.0);
    extension->setContractData(contract);
    context()->save();
    return item;
}

QDateTime BackupFixture::utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

QByteArray BackupFixture::readFile(const QString& path)
{
    QFile file(path);
    // ASSERT_ macros need a void function, so a failed open is recorded here and an empty array is
    // returned.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

void BackupFixture::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failure leaves only this helper, not the calling test. The parent folder must exist,
    // because QFile doesn't create it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    file.write(bytes);
}

BackupManifest BackupFixture::emptyManifest(
    const QDateTime& at, BackupReason reason, const QList<BackupAttachment>& attachments)
{
    return BackupManifest(at, reason, DataTransferService::Archive {}, attachments);
}
