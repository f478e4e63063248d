// The CSV import guide (rules, accepted columns, template and file actions) and the import preview.
#pragma once

#include "transfer/CSVImportService.h"

#include <QWidget>
#include <functional>

class QPushButton;

// Holds no state and does no file work: the two actions are the caller's. "Fermer" (or Escape)
// runs `dismiss`, by default closing the window that holds the guide.
class DSCSVImportGuide : public QWidget
{
    Q_OBJECT
public:
    DSCSVImportGuide(std::function<void()> saveTemplate, std::function<void()> chooseFile,
        std::function<void()> dismiss = {}, QWidget* parent = nullptr);

    // "Exemple : <example>", the example filling the placeholder as written.
    static QString exampleLine(const CSVImportService::Column& column);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void runDismiss();

    std::function<void()> m_dismiss;
};

// What an import would do: items to create and rows skipped by reason, then the new reference
// names by kind, then "Importer" (disabled when nothing would be created) and "Annuler".
class DSCSVImportPreview : public QWidget
{
    Q_OBJECT
public:
    struct Group {
        QString title;
        QStringList names;
    };

    DSCSVImportPreview(const CSVImportService::Preview& preview, std::function<void()> confirm,
        std::function<void()> cancel, QWidget* parent = nullptr);

    // The kinds with new names, in the panel's order.
    static QList<Group> groups(const CSVImportService::Preview& preview);
};
