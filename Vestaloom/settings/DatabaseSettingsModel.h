// The database pane without its widgets: the store file, the record counts, exports and imports.
#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class DataTransferActions;
class MainWindowModel;
struct AppServices;

// Reads the store and its file anew on each call (nothing cached); counts follow the store's
// saves through countsChanged. Exports build their bytes here and are written where the save
// panel says; the JSON import is the main window's (guarded read, protective backup, import).
// Every outcome lands in message, the text of the alert "Données".
class DatabaseSettingsModel : public QObject
{
    Q_OBJECT
public:
    struct Counts {
        qint64 items = 0, extensions = 0, manufacturers = 0, brands = 0, vendors = 0, categories = 0, buyers = 0,
               tags = 0;
        qint64 total() const
        {
            return items + extensions + manufacturers + brands + vendors + categories + buyers + tags;
        }
    };

    explicit DatabaseSettingsModel(AppServices& services, QObject* parent = nullptr);
    ~DatabaseSettingsModel() override;

    const std::optional<QString>& message() const { return m_message; }
    void setMessage(const std::optional<QString>& message);

    // The store file: the container's file, else "default.store" in the user's data folder.
    QString storePath() const;
    // The file with its "-wal" and "-shm" companions; a missing file adds nothing.
    qint64 storeSize() const;
    // "Indisponible" when the date cannot be read.
    QString createdText() const;
    QString modifiedText() const;
    Counts counts() const;

    // Export bytes; nothing (the message says why) when they cannot be built.
    std::optional<QByteArray> databaseJSON();
    QByteArray itemsCSV() const;
    std::optional<QByteArray> diagnosticJSON();
    // Writes atomically; "Export terminé." or the error's description.
    void writeExport(const QByteArray& bytes, const QString& path);
    // Runs on when a protective backup is awaited; importFinished tells the end.
    void importJSON(const QString& path);

signals:
    void messageChanged();
    void countsChanged();
    void importFinished();

private:
    AppServices& m_services;
    std::unique_ptr<MainWindowModel> m_transferWindow;
    std::unique_ptr<DataTransferActions> m_transfers;
    std::optional<QString> m_message;
};
