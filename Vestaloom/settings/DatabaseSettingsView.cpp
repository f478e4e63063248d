/*
 * Lays out the database settings as a form and connects its buttons to a model. The constructor
 * builds the rows with empty values and keeps pointers to the ones that change; refresh() then
 * fills them all, again after each store change and each time the pane is shown. Exports get their
 * bytes from the model before a save panel asks where to put them, and imports start from an open
 * panel or a separate CSV sheet. Results come back as a model message, which is shown once and
 * then cleared.
 */
#include "settings/DatabaseSettingsView.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSFormSection.h"
#include "design/DSSymbol.h"
#include "design/DSText.h"
#include "format/Formatting.h"
#include "settings/DatabaseSettingsModel.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsIdentifiers.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/PromptService.h"
#include "shell/ScreenFactories.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// The button is created without a parent; the layout it is added to gives it one, and with that an
// owner.
QPushButton* labelButton(const QString& text, const QString& symbol, const QString& identifier)
{
    auto* button = new QPushButton(text);
    DSSymbol::setButtonSymbol(button, symbol);
    button->setObjectName(identifier);
    button->setAccessibleName(text);
    return button;
}

QString jsonFilter()
{
    return appText("Fichiers JSON (*.json)");
}
} // namespace

DatabaseSettingsView::DatabaseSettingsView(AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_model(new DatabaseSettingsModel(services, this))
{
    setObjectName(SettingsIds::databasePane);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm(this);
    layout->addWidget(form);

    DSFormSection* info = form->addSection(appText("Informations"));
    // Adds one labelled line with an empty value and returns the value's text widget, so that
    // refresh() can fill it later.
    const auto row = [info](const QString& label, const QString& identifier) {
        QWidget* line = SettingsRows::row();
        DSText* value = SettingsRows::labeledValue(line, label, QString(), identifier);
        info->addRow(line);
        return value;
    };
    m_path = row(appText("Chemin"), SettingsIds::storePath);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_path->setWordWrap(true);
    // Caps the wrapped path at two text lines plus 2 pixels: a line spacing of 17 gives 36. A very
    // long path cannot push the rest of the form down.
    m_path->setMaximumHeight(m_path->fontMetrics().lineSpacing() * 2 + 2);
    m_size = row(appText("Taille"), SettingsIds::storeSize);
    m_created = row(appText("Création"), SettingsIds::storeCreated);
    m_modified = row(appText("Dernière modification"), SettingsIds::storeModified);

    // A blank title stands in until refresh() writes the real one, which contains the total.
    m_records = form->addSection(QStringLiteral(" "));
    // The section does not hand out its header, so it is looked up as the first direct DSText
    // child. This is done before any row is added, and the next line relies on it being found.
    m_recordsHeader = m_records->findChild<DSText*>(QString(), Qt::FindDirectChildrenOnly);
    m_recordsHeader->setObjectName(SettingsIds::recordsHeader);
    auto* grid = new QWidget();
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(28);
    cells->setVerticalSpacing(8);
    // The order must match the `values` list in refresh(), because labels and counts are paired by
    // position only.
    const QStringList labels { appText("Équipements"), appText("Extensions"), appText("Fabricants/SAV"),
        appText("Marques"), appText("Vendeurs"), appText("Catégories"), appText("Acheteurs"), appText("Tags") };
    for (int i = 0; i < labels.size(); ++i) {
        const int line = i / 2;
        const int column = (i % 2) * 2;
        cells->addWidget(new DSText(labels[i], &DSFont::body, &dsInk, grid), line, column);
        auto* count = new DSText(QString(), &DSFont::numeric, &dsInkSecondary, grid);
        // The object name carries the index, so reordering the labels also changes which count a
        // given name refers to.
        count->setObjectName(QStringLiteral("vestaloom.database.count.") + QString::number(i));
        count->setAccessibleName(labels[i]);
        cells->addWidget(count, line, column + 1);
        m_counts.append(count);
    }
    // Columns 0 to 3 hold the pairs; the empty column 4 takes the spare width and keeps them
    // together on the left.
    cells->setColumnStretch(4, 1);
    m_records->addRow(grid);

    DSFormSection* exchange = form->addSection(appText("Sauvegarde et échange"));
    auto* buttons = SettingsRows::wrappingRow();
    auto* exportJSON
        = labelButton(appText("Exporter la base…"), QStringLiteral("square.and.arrow.up"), SettingsIds::exportJSON);
    auto* importJSON
        = labelButton(appText("Importer une base…"), QStringLiteral("square.and.arrow.down"), SettingsIds::importJSON);
    auto* exportCSV = labelButton(appText("Exporter en CSV…"), QStringLiteral("tablecells"), SettingsIds::exportCSV);
    auto* importCSV
        = labelButton(appText("Importer un CSV…"), QStringLiteral("tablecells.badge.ellipsis"), SettingsIds::importCSV);
    for (QPushButton* button : { exportJSON, importJSON, exportCSV, importCSV })
        buttons->layout()->addWidget(button);
    exchange->addRow(buttons);
    exchange->addRow(SettingsRows::caption(
        appText("L’export JSON inclut les équipements, extensions, fabricants, marques, catégories et tags.")));

    DSFormSection* diagnostic = form->addSection(appText("Diagnostic"));
    auto* exportDiagnostic = labelButton(
        appText("Exporter le diagnostic technique…"), QStringLiteral("stethoscope"), SettingsIds::exportDiagnostic);
    auto* diagnosticRow = SettingsRows::row();
    diagnosticRow->layout()->addWidget(exportDiagnostic);
    // addStretch() does not exist on QLayout, so the cast is needed. It is unchecked and relies on
    // SettingsRows::row() using a QHBoxLayout.
    static_cast<QHBoxLayout*>(diagnosticRow->layout())->addStretch(1);
    diagnostic->addRow(diagnosticRow);
    diagnostic->addRow(
        SettingsRows::caption(appText("Le diagnostic contient uniquement des informations techniques et "
                                      "des compteurs, sans noms, numéros de série, notes ni documents.")));

    connect(exportJSON, &QPushButton::clicked, this, [this] {
        // When the bytes cannot be built, the model has already set its message, so no save panel
        // opens and the alert explains why.
        if (const auto bytes = m_model->databaseJSON())
            save(*bytes, QStringLiteral("Vestaloom-database.json"), jsonFilter());
    });
    connect(importJSON, &QPushButton::clicked, this, &DatabaseSettingsView::chooseJSONArchive);
    connect(exportCSV, &QPushButton::clicked, this, [this] {
        save(m_model->itemsCSV(), QStringLiteral("Vestaloom-database.csv"), appText("Fichiers CSV (*.csv)"));
    });
    connect(importCSV, &QPushButton::clicked, this, &DatabaseSettingsView::openCSVImport);
    connect(exportDiagnostic, &QPushButton::clicked, this, [this] {
        if (const auto bytes = m_model->diagnosticJSON())
            save(*bytes, QStringLiteral("Vestaloom-diagnostic.json"), jsonFilter());
    });
    connect(m_model, &DatabaseSettingsModel::countsChanged, this, &DatabaseSettingsView::refresh);
    connect(m_model, &DatabaseSettingsModel::messageChanged, this, &DatabaseSettingsView::showMessage);
    // Comes last because refresh() writes through every pointer set above and indexes m_counts.
    refresh();
}

void DatabaseSettingsView::refresh()
{
    m_path->setText(m_model->storePath());
    m_size->setText(Formatting::byteCountFile(m_model->storeSize()));
    m_created->setText(m_model->createdText());
    m_modified->setText(m_model->modifiedText());
    const DatabaseSettingsModel::Counts counts = m_model->counts();
    m_recordsHeader->setText(appText("Enregistrements — %d au total", { QString::number(counts.total()) }));
    const QList<qint64> values { counts.items, counts.extensions, counts.manufacturers, counts.brands, counts.vendors,
        counts.categories, counts.buyers, counts.tags };
    // Each value needs a widget at the same index; the constructor appended one for each of its
    // eight labels.
    for (int i = 0; i < values.size(); ++i)
        m_counts[i]->setText(Formatting::integer(values[i]));
}

void DatabaseSettingsView::save(const QByteArray& bytes, const QString& defaultName, const QString& nameFilter)
{
    PromptService::FilePanel panel;
    panel.suggestedName = defaultName;
    panel.nameFilters = { nameFilter };
    // A dismissed panel yields no path, so nothing is written and no message appears.
    if (const auto path = m_services.prompts->saveFile(this, panel))
        m_model->writeExport(bytes, *path);
}

void DatabaseSettingsView::chooseJSONArchive()
{
    PromptService::FilePanel panel;
    panel.nameFilters = { jsonFilter() };
    if (const auto path = m_services.prompts->openFile(this, panel))
        m_model->importJSON(*path);
}

void DatabaseSettingsView::openCSVImport()
{
    // One sheet at a time: while it exists, further clicks do nothing.
    if (m_csvSheet)
        return;
    m_csvSheet = m_services.screens->makeCsvImportSheet(m_services, this);
    if (!m_csvSheet)
        return;
    // The sheet deletes itself on closing, which resets the QPointer m_csvSheet and lets the next
    // click create a new one.
    m_csvSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_csvSheet->open();
}

void DatabaseSettingsView::showMessage()
{
    const auto message = m_model->message();
    if (!message)
        return;
    m_services.prompts->inform(this, appText("Données"), *message);
    // Clearing the message lets an identical result, such as a second successful export, raise the
    // alert again. The nested signal stops at the empty check above.
    m_model->setMessage(std::nullopt);
}

void DatabaseSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The file's size and dates can change without a signal from the context, so they are read
    // again on every showing.
    refresh();
}
