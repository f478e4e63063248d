// The main window's whole-database transfers: JSON import behind a protective backup, JSON and CSV exports.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "transfer/ArchiveRecords.h"

class MainWindowModel;
class QWidget;
struct AppServices;

class DataTransferActions : public QObject
{
    Q_OBJECT
public:
    // Largest JSON file read for an import.
    static constexpr qint64 importLimit = 20'971'520;

    DataTransferActions(AppServices& services, MainWindowModel& window, QWidget* parent);

    // Asks for the file, then importFile().
    void chooseAndImportJSON();
    // Reads (guarded), decodes, protects (when a backup service exists), imports; the outcome goes
    // to the window's alert. Runs on when the protective backup answers.
    void importFile(const QString& path);
    void exportJSON();
    void exportCSV();
    // Offers the bytes in a save panel and writes them atomically; a write error goes to the alert.
    void exportFile(const QByteArray& bytes, const QString& suggestedName, const QString& nameFilter);

signals:
    // An import ended (done or refused), for callers waiting on the protective backup.
    void importFinished();

private:
    void runImport(const DataTransferService::Archive& archive);
    void fail(const QString& description);

    AppServices& m_services;
    MainWindowModel& m_window;
    QWidget* m_parent;
};
