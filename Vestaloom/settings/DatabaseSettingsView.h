// The database pane: the store file, the record counts, exports, imports and the diagnostic.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

class DSFormSection;
class DSText;
class DatabaseSettingsModel;
struct AppServices;

// Object name "vestaloom.settings.pane.database". Buttons "vestaloom.database.export-json",
// ".import-json", ".export-csv", ".import-csv" and ".diagnostic"; every outcome shows in the alert
// "Données". "Importer un CSV…" opens the CSV import sheet.
class DatabaseSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit DatabaseSettingsView(AppServices& services, QWidget* parent = nullptr);

    DatabaseSettingsModel& model() const { return *m_model; }
    QDialog* csvImportSheet() const { return m_csvSheet; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void save(const QByteArray& bytes, const QString& defaultName, const QString& nameFilter);
    void chooseJSONArchive();
    void openCSVImport();
    void showMessage();

    AppServices& m_services;
    DatabaseSettingsModel* m_model;
    DSText* m_path;
    DSText* m_size;
    DSText* m_created;
    DSText* m_modified;
    DSFormSection* m_records;
    DSText* m_recordsHeader;
    QList<DSText*> m_counts;
    QPointer<QDialog> m_csvSheet;
};
