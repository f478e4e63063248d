/*
 * Supplies the facts, export bytes and import behind a database settings pane. Facts are read from
 * the store or its file on request, while exports go in two steps: build the bytes, then write
 * them to a chosen path. Imports are delegated to the main window's transfer code, run against a
 * private window model that has no window, and its alerts are copied into this model's message.
 * Save and change signals of the context are passed on so that a view knows when to read again.
 */
#include "settings/DatabaseSettingsModel.h"

#include "defaults/UserDefaults.h"
#include "files/AtomicFile.h"
#include "format/Formatting.h"
#include "mainwindow/DataTransferActions.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowModel.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "plans/SupportDiagnosticsService.h"
#include "shell/AppServices.h"
#include "shell/AppStore.h"
#include "shell/AppStrings.h"
#include "shell/BuildRevision.h"
#include "shell/ErrorText.h"
#include "transfer/DataTransferService.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace VestaloomSchemaV5;

namespace
{
QString dateText(const QDateTime& date)
{
    return date.isValid() ? Formatting::longDateTime(date) : appText("Indisponible");
}
} // namespace

// The transfer actions are built on the private window model, so that model must exist first and
// go last. The declaration order in the header ensures both, since members are destroyed in
// reverse.
DatabaseSettingsModel::DatabaseSettingsModel(AppServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_transferWindow(std::make_unique<MainWindowModel>(services.context, services.calendar))
    , m_transfers(std::make_unique<DataTransferActions>(services, *m_transferWindow, nullptr))
{
    ModelContext* context = services.context;
    connect(context, &ModelContext::didSave, this, &DatabaseSettingsModel::countsChanged);
    connect(context, &ModelContext::objectsDidChange, this, &DatabaseSettingsModel::countsChanged);
    connect(&m_transferWindow->state(), &MainWindowState::alertMessageChanged, this,
        [this](const std::optional<QString>& text) {
            // Only real texts are passed on; when the window's alert is emptied, the message
            // already copied here stays until the view has shown it.
            if (text)
                setMessage(text);
        });
    connect(m_transfers.get(), &DataTransferActions::importFinished, this, [this] {
        // Empties the private window's alert, which no window is there to dismiss, before telling
        // listeners that the import ended.
        m_transferWindow->state().setAlertMessage(std::nullopt);
        emit importFinished();
    });
}

// Defined here because the header only forward-declares the two types held by unique_ptr, and
// deleting them needs their full definitions.
DatabaseSettingsModel::~DatabaseSettingsModel() = default;

void DatabaseSettingsModel::setMessage(const std::optional<QString>& message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

QString DatabaseSettingsModel::storePath() const
{
    // Both a null container and a container without a file path lead to the default location
    // below.
    const QString path = m_services.container ? m_services.container->configuration().filePath : QString();
    if (!path.isEmpty())
        return path;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("default.store"));
}

qint64 DatabaseSettingsModel::storeSize() const
{
    const QString path = storePath();
    qint64 size = 0;
    // SQLite keeps recent writes in "-wal" until a checkpoint, so the main file alone can
    // understate the size. With 40960 bytes in the store, 8192 in "-wal" and no "-shm", the result
    // is 49152.
    for (const QString& file : { path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm") }) {
        const QFileInfo info(file);
        if (info.isFile())
            size += info.size();
    }
    return size;
}

QString DatabaseSettingsModel::createdText() const
{
    const QFileInfo info(storePath());
    // Some file systems record no creation time; birthTime() is then invalid and dateText() shows
    // "Indisponible", as it does for a missing file.
    return dateText(info.exists() ? info.birthTime() : QDateTime());
}

QString DatabaseSettingsModel::modifiedText() const
{
    const QFileInfo info(storePath());
    return dateText(info.exists() ? info.lastModified() : QDateTime());
}

DatabaseSettingsModel::Counts DatabaseSettingsModel::counts() const
{
    ModelContext& context = *m_services.context;
    Counts counts;
    counts.items = context.fetchCount<WarrantyItem>();
    counts.extensions = context.fetchCount<WarrantyExtension>();
    counts.manufacturers = context.fetchCount<Manufacturer>();
    counts.brands = context.fetchCount<Brand>();
    counts.vendors = context.fetchCount<Vendor>();
    counts.categories = context.fetchCount<EquipmentCategory>();
    counts.buyers = context.fetchCount<Buyer>();
    counts.tags = context.fetchCount<ItemTag>();
    return counts;
}

std::optional<QByteArray> DatabaseSettingsModel::databaseJSON()
{
    ModelContext& context = *m_services.context;
    try {
        return DataTransferService::json(context.fetch<WarrantyItem>(), context.fetch<Manufacturer>(),
            context.fetch<Brand>(), context.fetch<Vendor>(), context.fetch<Buyer>(), context.fetch<EquipmentCategory>(),
            context.fetch<ItemTag>());
    } catch (const std::exception& error) {
        // The message is set before returning nothing, so a caller can simply stop on nullopt
        // without reporting anything itself.
        setMessage(errorText(error));
        return std::nullopt;
    }
}

QByteArray DatabaseSettingsModel::itemsCSV() const
{
    return DataTransferService::csv(m_services.context->fetch<WarrantyItem>(), m_services.now(), m_services.calendar);
}

std::optional<QByteArray> DatabaseSettingsModel::diagnosticJSON()
{
    // The report says cloudKit only if the preference is on, the entitlement is present and the
    // storage fallback is not active. A preference of true with an active fallback is therefore
    // reported as local, and a preference never stored counts as off.
    const bool cloudKit = m_services.defaults->boolValue(QStringLiteral("cloudKitSyncEnabled")).value_or(false)
        && AppStore::hasCloudKitEntitlement() && !m_services.storageFallbackActive;
    const auto orDash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("—") : text; };
    try {
        const SupportDiagnosticsReport report = SupportDiagnosticsService::makeReport(*m_services.context,
            orDash(QStringLiteral(VESTALOOM_VERSION)), orDash(buildRevision()),
            SupportDiagnosticsService::currentPlatform(), SupportDiagnosticsService::currentOperatingSystem(),
            cloudKit ? DiagnosticsStorageMode::cloudKit : DiagnosticsStorageMode::local, m_services.now());
        return SupportDiagnosticsService::jsonData(report);
    } catch (const std::exception& error) {
        setMessage(errorText(error));
        return std::nullopt;
    }
}

void DatabaseSettingsModel::writeExport(const QByteArray& bytes, const QString& path)
{
    // AtomicFile::write() returns 0 on success; any other value is an error code that is turned
    // into text together with the path.
    const int error = AtomicFile::write(path, bytes);
    setMessage(error == 0 ? appText("Export terminé.") : fileWriteErrorText(path, error));
}

void DatabaseSettingsModel::importJSON(const QString& path)
{
    m_transfers->importFile(path);
}
