/*
 * Builds the two panels around a CSV import: a guide shown before a file is chosen, and a preview
 * of what the chosen file would create. Each lays out its sections once, in its constructor, from
 * the import service's data, in a scrolling column made by formColumn(). Control leaves through
 * the callbacks given by the caller, which the buttons run. Neither panel refreshes itself, so new
 * data needs a new panel.
 */
#include "design/DSCSVImportPanels.h"

#include "base/CoreStrings.h"
#include "design/DSEyebrow.h"
#include "design/DSFont.h"
#include "design/DSFormSection.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSSymbol.h"
#include "design/DSTag.h"
#include "design/DSText.h"
#include "format/Formatting.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{
// A scrolling grouped form; returns the column the sections go in.
QVBoxLayout* formColumn(QWidget* panel)
{
    // This becomes the layout of `panel` itself, so the panel must not have one yet. The preview
    // passes itself; the guide passes a bare inner widget, because its own layout already holds
    // the toolbar.
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(panel);
    // The content follows the viewport's width, which makes the long texts wrap. Without it they
    // could run past the edge, and the horizontal bar is turned off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(18);
    // The scroll area takes ownership of `content`, which was created without a parent.
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return column;
}

// An action row of the form. The visible text also serves as the accessible name, and the object
// name is the fixed handle that does not change with the text. The icon is drawn once, with the
// accent colour and pixel ratio read at this moment.
QPushButton* button(const QString& text, const QString& symbol, QLatin1String name, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    result->setObjectName(name);
    result->setIcon(QIcon(DSSymbol::pixmap(symbol, 16, dsAccent(), result->devicePixelRatioF())));
    result->setFlat(true);
    result->setAccessibleName(text);
    result->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 0px;"));
    return result;
}

// A label and a value at the trailing edge.
QWidget* labelled(const QString& label, const QString& value, QLatin1String name)
{
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(new DSText(label, &DSFont::body, &dsInk, row));
    layout->addStretch(1);
    layout->addWidget(new DSText(value, &DSFont::figureSmall, &dsInk, row));
    // Name and value are set on the row as a whole, so assistive tools can present the pair
    // together instead of two unrelated texts.
    row->setAccessibleName(label);
    row->setAccessibleDescription(value);
    return row;
}

QString count(qint64 value)
{
    return Formatting::integer(value);
}
} // namespace

// `saveTemplate` and `chooseFile` are each used by one button and live in its connection.
// `dismiss` is kept in a member because the close button and the Escape key both reach it through
// runDismiss().
DSCSVImportGuide::DSCSVImportGuide(std::function<void()> saveTemplate, std::function<void()> chooseFile,
    std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_dismiss(std::move(dismiss))
{
    setWindowTitle(L("Importer un CSV"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(12, 10, 12, 0);
    auto* close = new QPushButton(L("Fermer"), this);
    close->setObjectName(DSPanelIdentifiers::csvGuideClose);
    connect(close, &QPushButton::clicked, this, &DSCSVImportGuide::runDismiss);
    toolbar->addWidget(close);
    auto* title = new DSText(L("Importer un CSV"), &DSFont::rowTitle, &dsInk, this);
    toolbar->addStretch(1);
    toolbar->addWidget(title);
    toolbar->addStretch(1);
    // Balances the close button so that the title sits near the middle: with a button 80 pixels
    // wide on the left, 80 empty pixels are kept on the right. Without it the two stretches would
    // centre the title only in the space beside the button.
    toolbar->addSpacing(close->sizeHint().width());
    outer->addLayout(toolbar);
    auto* body = new QWidget(this);
    outer->addWidget(body, 1);
    QVBoxLayout* column = formColumn(body);

    auto* rules = new DSFormSection(L("Règles"));
    rules->setObjectName(DSPanelIdentifiers::csvGuideRules);
    for (const char* rule :
        { "Une ligne d’en-tête, puis un équipement par ligne.", "Colonnes séparées par « ; » ou « , », texte en UTF-8.",
            "L’ordre des colonnes est libre ; seule « Nom » est obligatoire.",
            "Un fichier exporté depuis Vestaloom se réimporte tel quel." }) {
        auto* text = new DSText(L(rule), &DSFont::body, &dsInk);
        text->setWordWrap(true);
        rules->addRow(text);
    }
    column->addWidget(rules);

    auto* columns = new DSFormSection(L("Colonnes"));
    columns->setObjectName(DSPanelIdentifiers::csvGuideColumns);
    // The rows come from the import service's own list, so a column added there appears here with
    // its example and note, without a change to this panel.
    for (const CSVImportService::Column& entry : CSVImportService::columns()) {
        auto* row = new QWidget;
        row->setObjectName(DSPanelIdentifiers::csvGuideColumn);
        auto* lines = new QVBoxLayout(row);
        lines->setContentsMargins(0, 4, 0, 4);
        lines->setSpacing(4);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(new DSText(L(entry.key), &DSFont::rowTitle, &dsInk, row));
        if (entry.isRequired)
            head->addWidget(new DSTag(L("Obligatoire"), DSTag::Tone::accent, row));
        head->addStretch(1);
        lines->addLayout(head);
        auto* example = new DSText(exampleLine(entry), &DSFont::rowSubtitle, &dsInkSecondary, row);
        example->setWordWrap(true);
        lines->addWidget(example);
        // Gathers the key, the example and the optional note, so that the row can be announced as
        // one phrase: « key, Exemple : …, note ».
        QStringList accessible { L(entry.key), example->text() };
        if (entry.note) {
            auto* note = new DSText(L(*entry.note), &DSFont::rowSubtitle, &dsInkSecondary, row);
            note->setWordWrap(true);
            lines->addWidget(note);
            accessible << note->text();
        }
        row->setAccessibleName(accessible.join(QStringLiteral(", ")));
        columns->addRow(row);
    }
    column->addWidget(columns);

    auto* actions = new DSFormSection;
    auto* save = button(L("Enregistrer un modèle CSV…"), QStringLiteral("doc.badge.arrow.up"),
        DSPanelIdentifiers::csvGuideSaveTemplate, this);
    auto* choose
        = button(L("Choisir un fichier…"), QStringLiteral("folder"), DSPanelIdentifiers::csvGuideChooseFile, this);
    // The callback is captured by value: the constructor's parameter is gone by the time of the
    // click, and a reference to it would dangle. The test matters because calling an empty
    // std::function throws.
    connect(save, &QPushButton::clicked, this, [saveTemplate] {
        if (saveTemplate)
            saveTemplate();
    });
    connect(choose, &QPushButton::clicked, this, [chooseFile] {
        if (chooseFile)
            chooseFile();
    });
    actions->addRow(save);
    actions->addRow(choose);
    actions->setFooter(L("Le modèle contient l’en-tête et une ligne d’exemple à remplacer."));
    column->addWidget(actions);
    column->addStretch(1);
}

// A caller that gives `dismiss` takes over the closing entirely; nothing is closed here in that
// case. Otherwise window() finds the enclosing top-level widget, which is the guide itself when it
// stands alone.
void DSCSVImportGuide::runDismiss()
{
    if (m_dismiss)
        m_dismiss();
    else if (QWidget* top = window())
        top->close();
}

void DSCSVImportGuide::keyPressEvent(QKeyEvent* event)
{
    // Escape reaches here from any child that does not take it.
    if (event->key() == Qt::Key_Escape) {
        // The event stays accepted because the base class is not called. Passing it on would let
        // it travel to the parent, where a surrounding dialog could react to the same Escape.
        runDismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString DSCSVImportGuide::exampleLine(const CSVImportService::Column& column)
{
    return LP("Exemple : %1", { column.example });
}

// Keeps the fixed order of the list below and drops the kinds without names. With two new brands
// and one new tag, the result is « Marques » then « Tags »; with nothing new it is empty, and the
// constructor leaves the whole section out.
QList<DSCSVImportPreview::Group> DSCSVImportPreview::groups(const CSVImportService::Preview& preview)
{
    const QList<Group> all {
        { L("Catégories"), preview.newCategories },
        { L("Marques"), preview.newBrands },
        { L("Fabricants & SAV"), preview.newManufacturers },
        { L("Vendeurs"), preview.newVendors },
        { L("Acheteurs"), preview.newBuyers },
        { L("Tags"), preview.newTags },
    };
    QList<Group> kept;
    for (const Group& group : all) {
        if (!group.names.isEmpty())
            kept << group;
    }
    return kept;
}

// `preview` is read only during construction, so it need not outlive the call. The two buttons
// just run their callbacks: closing the panel is left to the caller, after a confirmation as well
// as after a cancellation.
DSCSVImportPreview::DSCSVImportPreview(const CSVImportService::Preview& preview, std::function<void()> confirm,
    std::function<void()> cancel, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(L("Aperçu de l’import"));
    QVBoxLayout* column = formColumn(this);

    auto* summary = new DSFormSection;
    summary->setObjectName(DSPanelIdentifiers::csvSummary);
    summary->setHeaderWidget(new DSEyebrow(L("Ce qui sera importé"), DSEyebrow::Tone::muted));
    summary->addRow(labelled(L("Équipements à créer"), count(preview.willCreate), DSPanelIdentifiers::csvWillCreate));
    if (preview.skippedCount() >= 1) {
        // The rows follow the order of allSkipReasons(). A reason missing from `skipped` reads as
        // 0 and gets no row, so a file with twelve rows skipped for one reason shows a single line
        // with 12.
        for (const CSVImportService::SkipReason reason : CSVImportService::allSkipReasons()) {
            const qint64 skipped = preview.skipped.value(reason, 0);
            if (skipped > 0)
                summary->addRow(labelled(
                    CSVImportService::localizedDescription(reason), count(skipped), DSPanelIdentifiers::csvSkipRow));
        }
    }
    if (preview.willCreate == 0) {
        summary->setFooter(
            L("Aucune ligne à importer : le fichier ne contient que des lignes déjà connues ou sans nom."));
        summary->footerLabel()->setObjectName(DSPanelIdentifiers::csvNothingFooter);
    }
    column->addWidget(summary);

    const QList<Group> created = groups(preview);
    if (!created.isEmpty()) {
        auto* referentials = new DSFormSection;
        referentials->setObjectName(DSPanelIdentifiers::csvReferentials);
        referentials->setHeaderWidget(new DSEyebrow(L("Référentiels créés"), DSEyebrow::Tone::muted));
        for (const Group& group : created) {
            auto* row = new QWidget;
            row->setObjectName(DSPanelIdentifiers::csvReferentialGroup);
            auto* lines = new QVBoxLayout(row);
            lines->setContentsMargins(0, 4, 0, 4);
            lines->setSpacing(4);
            lines->addWidget(new DSText(group.title, &DSFont::rowTitle, &dsInk, row));
            // Names are joined on one wrapping line, as in « A · B · C », and the accessible name
            // below reuses that text after the group's title.
            auto* names
                = new DSText(group.names.join(QStringLiteral(" · ")), &DSFont::rowSubtitle, &dsInkSecondary, row);
            names->setWordWrap(true);
            lines->addWidget(names);
            row->setAccessibleName(group.title + QStringLiteral(", ") + names->text());
            referentials->addRow(row);
        }
        referentials->setFooter(L("Ces noms n’existent pas encore : vérifiez qu’il ne s’agit pas d’une variante d’un "
                                  "nom déjà présent."));
        column->addWidget(referentials);
    }

    auto* actions = new DSFormSection;
    auto* importButton
        = button(L("Importer"), QStringLiteral("square.and.arrow.down"), DSPanelIdentifiers::csvConfirm, this);
    // Same condition as the footer of the summary: when nothing would be created the button is
    // disabled and the footer gives the reason. Change the two together.
    importButton->setEnabled(preview.willCreate != 0);
    auto* cancelButton = button(L("Annuler"), QStringLiteral("xmark"), DSPanelIdentifiers::csvCancel, this);
    connect(importButton, &QPushButton::clicked, this, [confirm] {
        if (confirm)
            confirm();
    });
    connect(cancelButton, &QPushButton::clicked, this, [cancel] {
        if (cancel)
            cancel();
    });
    actions->addRow(importButton);
    actions->addRow(cancelButton);
    column->addWidget(actions);
    // Takes up the spare height, so a short preview stays at the top instead of spreading its
    // sections.
    column->addStretch(1);
}
