// The CSV import sheet without its widgets: template, file choice, preview and import.
#pragma once

#include "calendar/Calendar.h"
#include "transfer/CSVImportService.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <functional>
#include <optional>

class ModelContext;

// The preview is computed from the chosen file's bytes and kept with them, so what was previewed
// is what is imported; the file is not read again. Every finished template save, failed choice
// and finished or failed import lands in message (the alert "Importer un CSV").
class CSVImportSheetModel : public QObject
{
    Q_OBJECT
public:
    struct Pending {
        QByteArray data;
        CSVImportService::Preview preview;
    };

    CSVImportSheetModel(ModelContext& context, std::function<QDateTime()> now, const Calendar& calendar,
        const QLocale& locale = QLocale(), QObject* parent = nullptr);

    const std::optional<QString>& message() const { return m_message; }
    void setMessage(const std::optional<QString>& message);
    const std::optional<Pending>& pending() const { return m_pending; }
    void clearPending();

    // Writes the template at the path the save panel gave.
    void saveTemplate(const QString& path);
    // Reads (guarded) and previews the file the open panel gave.
    void chooseFile(const QString& path);
    // Imports the pending bytes; the preview closes first.
    void confirmImport();

signals:
    void messageChanged();
    void pendingChanged();

private:
    ModelContext& m_context;
    std::function<QDateTime()> m_now;
    Calendar m_calendar;
    QLocale m_locale;
    std::optional<QString> m_message;
    std::optional<Pending> m_pending;
};
