/*
 * Holds the state of a CSV import: at most one pending file with its preview, and at most one
 * message. Choosing a file fills the pending slot, confirming empties it and then imports the
 * bytes it held, and each change is signalled so that a view can follow.
 */
#include "settings/CSVImportSheetModel.h"

#include "files/AtomicFile.h"
#include "shell/AppStrings.h"
#include "shell/ErrorText.h"
#include "store/AttachmentLimits.h"
#include "store/VestaloomDisplayFormatting.h"

CSVImportSheetModel::CSVImportSheetModel(ModelContext& context, std::function<QDateTime()> now,
    const Calendar& calendar, const QLocale& locale, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_now(std::move(now))
    , m_calendar(calendar)
    , m_locale(locale)
{
}

void CSVImportSheetModel::setMessage(const std::optional<QString>& message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

void CSVImportSheetModel::clearPending()
{
    if (!m_pending)
        return;
    m_pending.reset();
    emit pendingChanged();
}

void CSVImportSheetModel::saveTemplate(const QString& path)
{
    const int error = AtomicFile::write(path, CSVImportService::templateFile());
    setMessage(error == 0 ? appText("Modèle CSV enregistré.") : fileWriteErrorText(path, error));
}

void CSVImportSheetModel::chooseFile(const QString& path)
{
    // Reading and previewing may both throw, so m_pending is assigned only after both succeed; a
    // failed choice leaves an earlier pending file in place.
    try {
        QByteArray data = AttachmentLimits::read(path, AttachmentLimits::maximumBytes);
        CSVImportService::Preview preview = CSVImportService::preview(data, m_context);
        m_pending = Pending { std::move(data), std::move(preview) };
        emit pendingChanged();
    } catch (const std::exception& error) {
        setMessage(appText("Import impossible : %@", { errorText(error) }));
    }
}

void CSVImportSheetModel::confirmImport()
{
    if (!m_pending)
        return;
    // The bytes are taken out first because clearPending() destroys the Pending that holds them.
    // Its signal closes the preview before the import starts, and a repeated confirm finds nothing
    // pending.
    const QByteArray data = m_pending->data;
    clearPending();
    try {
        const CSVImportService::Report report = CSVImportService::importCSV(
            data, m_context, m_now(), VestaloomDisplayFormatting::currencyCode(m_locale), m_calendar);
        setMessage(report.localizedSummary());
    } catch (const std::exception& error) {
        setMessage(appText("Import impossible : %@", { errorText(error) }));
    }
}
