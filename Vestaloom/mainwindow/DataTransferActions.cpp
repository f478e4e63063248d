/*
 * Moves the whole database in and out of files for one window. An import is read and decoded in
 * full, then waits for a protective backup when a backup service exists, and only then touches the
 * context; an export builds its bytes first and asks for a path afterwards. Import outcomes and
 * reported export errors go to the alert message of the window's state. importFinished() follows
 * each import that got as far as a path, whether it succeeded or not.
 */
#include "mainwindow/DataTransferActions.h"

#include "backup/BackupCoordinator.h"
#include "files/AtomicFile.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "models/LiveItemIndex.h"
#include "models/MainWindowModel.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/ErrorText.h"
#include "shell/PromptService.h"
#include "store/AttachmentLimits.h"
#include "text/TextKit.h"
#include "transfer/ArchiveCoding.h"
#include "transfer/DataTransferService.h"

#include <QFutureWatcher>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace
{
// The member pointer picks the field to sort by, such as companyName for vendors and lastName for
// buyers. The comparison follows the locale, and records with equal names keep the order of the
// fetch.
template <class T> QList<T*> byName(ModelContext* context, QString (T::*name)() const)
{
    QList<T*> records = context->fetch<T>();
    std::stable_sort(records.begin(), records.end(),
        [name](const T* a, const T* b) { return TextKit::localizedStandardCompare((a->*name)(), (b->*name)()) < 0; });
    return records;
}
} // namespace

DataTransferActions::DataTransferActions(AppServices& services, MainWindowModel& window, QWidget* parent)
    : QObject(parent)
    , m_services(services)
    , m_window(window)
    , m_parent(parent)
{
}

void DataTransferActions::fail(const QString& description)
{
    // The alert is set before the signal, so whoever waits for importFinished() can already read
    // the message.
    m_window.state().setAlertMessage(appText("Import impossible : %@", { description }));
    emit importFinished();
}

void DataTransferActions::chooseAndImportJSON()
{
    PromptService::FilePanel panel;
    panel.title = appText("Importer une sauvegarde JSON…");
    panel.nameFilters = { appText("Fichiers JSON (*.json)") };
    // A cancelled panel ends here, with no alert and no importFinished().
    if (const auto path = m_services.prompts->openFile(m_parent, panel))
        importFile(*path);
}

void DataTransferActions::importFile(const QString& path)
{
    // Shared because the backup may answer after this function has returned; the lambda below
    // keeps the archive alive until then.
    auto archive = std::make_shared<DataTransferService::Archive>();
    // Done before the backup, so an unreadable file or one over importLimit (20 × 1,048,576 =
    // 20,971,520 bytes) is refused without making one.
    try {
        *archive = DataTransferService::decodeJSON(AttachmentLimits::read(path, importLimit));
    } catch (const std::exception& error) {
        fail(errorText(error));
        return;
    }
    // Without a backup service the import runs at once, and importFinished() is emitted before
    // this function returns.
    if (!m_services.backups) {
        runImport(*archive);
        return;
    }
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, archive] {
        watcher->deleteLater();
        // Cancellation is tested first because a cancelled future may have no result to read.
        const bool protectedOk = !watcher->future().isCanceled() && watcher->future().result();
        if (!protectedOk) {
            m_window.state().setAlertMessage(
                appText("La sauvegarde de protection a échoué : l’import n’a pas eu lieu."));
            emit importFinished();
            return;
        }
        runImport(*archive);
    });
    // Set after the connection is made, so that a future that is already finished is still
    // noticed.
    watcher->setFuture(m_services.backups->protect(BackupReason::beforeRestore));
}

void DataTransferActions::runImport(const DataTransferService::Archive& archive)
{
    ModelContext* context = m_window.context();
    try {
        DataTransferService::importArchive(
            archive, *context, m_services.now ? m_services.now() : QDateTime::currentDateTimeUtc());
    } catch (const std::exception& error) {
        // Whatever the import left unsaved must not ride on the next unrelated save.
        context->rollback();
        fail(errorText(error));
        return;
    }
    m_window.state().setAlertMessage(appText("Import terminé."));
    emit importFinished();
}

void DataTransferActions::exportJSON()
{
    ModelContext* context = m_window.context();
    QByteArray bytes;
    try {
        // Items come from the window's live index, the other records from the context, each kind
        // sorted by name.
        bytes = DataTransferService::json(m_window.live().index().items(), byName(context, &Manufacturer::name),
            byName(context, &Brand::name), byName(context, &Vendor::companyName), byName(context, &Buyer::lastName),
            byName(context, &EquipmentCategory::name), byName(context, &ItemTag::name));
    } catch (const std::exception& error) {
        m_window.state().setAlertMessage(errorText(error));
        return;
    }
    exportFile(bytes, QStringLiteral("Vestaloom-backup.json"), appText("Fichiers JSON (*.json)"));
}

void DataTransferActions::exportCSV()
{
    const QByteArray bytes = DataTransferService::csv(m_window.live().index().items());
    exportFile(bytes, QStringLiteral("Vestaloom-export.csv"), appText("Fichiers CSV (*.csv)"));
}

void DataTransferActions::exportFile(const QByteArray& bytes, const QString& suggestedName, const QString& nameFilter)
{
    PromptService::FilePanel panel;
    panel.suggestedName = suggestedName;
    panel.nameFilters = { nameFilter };
    const auto path = m_services.prompts->saveFile(m_parent, panel);
    // A cancelled panel writes nothing and says nothing. A successful write is silent too.
    if (!path)
        return;
    if (const int error = AtomicFile::write(*path, bytes); error != 0)
        m_window.state().setAlertMessage(fileWriteErrorText(*path, error));
}
