/*
 * Edits the form's warranty drafts one kind at a time: the tabs pick the kind and the rows below
 * show the drafts of that kind. A control changes its draft through edit(), which hands a changed
 * copy of the whole list back to the form. refresh() goes the other way and draws the form's
 * drafts into the widgets, so it has to follow a change of those drafts. It compares the tab list
 * and the result of shape() with what it last drew, and rebuilds tabs or rows only when they
 * differ. Drafts are found by id, never by position or by a kept reference.
 */
#include "editor/WarrantySection.h"

#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"
#include "design/DSToggleButton.h"
#include "editor/ItemEditorTexts.h"
#include "editor/ItemEditorWidgets.h"
#include "shell/FlowLayout.h"
#include "shell/ItemEditorIdentifiers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace ItemEditorWidgets;

namespace
{
// A choice's position here is also its index in the alert combo box: makeRow() adds the texts in
// this order, and alertIndex() and the combo's handler translate between index and days. "Aucune"
// carries no value rather than 0.
const QList<std::pair<QString, std::optional<qint64>>>& alertChoices()
{
    static const QList<std::pair<QString, std::optional<qint64>>> choices { { QStringLiteral("Aucune"), std::nullopt },
        { QStringLiteral("1 jour"), 1 }, { QStringLiteral("2 jours"), 2 }, { QStringLiteral("1 semaine"), 7 },
        { QStringLiteral("1 mois"), 30 } };
    return choices;
}

// Optionals are compared as a whole, so a draft without an alert matches "Aucune" at index 0. A
// lead of 7 days gives 3, and 10 days gives -1.
int alertIndex(const std::optional<qint64>& days)
{
    const auto& choices = alertChoices();
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].second == days)
            return i;
    return -1; // a lead time the choices do not name: nothing shown selected, the value kept
}

// Adds the draft's id to the base name, so that several rows shown at once have different object
// names.
QString identifier(const char* base, const QUuid& id)
{
    return QLatin1String(base) + QLatin1Char('.') + id.toString(QUuid::WithoutBraces);
}
} // namespace

// The form is held by reference and has to outlive the section, while the calendar is copied.
// refresh() comes last because it fills the tab bar and the rows layout made here.
WarrantySection::WarrantySection(ItemFormViewModel& form, const Calendar& calendar, QWidget* parent)
    : DSFormSection(QStringLiteral("Garanties"), parent)
    , m_form(form)
    , m_calendar(calendar)
    , m_tabBar(new QWidget)
    , m_tabs(new QButtonGroup(this))
{
    auto* band = new QWidget;
    auto* layout = new QVBoxLayout(band);
    layout->setContentsMargins(0, 0, 0, 0);
    // Four tabs do not fit on one line of a narrow window: the last ones wrap, every label whole.
    new FlowLayout(0, m_tabBar);
    layout->addWidget(m_tabBar);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_rowsLayout);
    addRow(band);
    setFooter(QString());
    footerLabel()->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantySummary));
    m_tabs->setExclusive(true);
    // idClicked answers clicks only, so the setChecked() calls in refresh() do not come back
    // through here. The id is the tab's index in m_kinds, as rebuildTabs() assigned it.
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int index) {
        if (index >= 0 && index < m_kinds.size())
            setTab(m_kinds[index]);
    });
    refresh();
}

// The tab is part of shape(), so the refresh after a real change also rebuilds the rows.
void WarrantySection::setTab(WarrantyKind kind)
{
    if (kind == m_tab)
        return;
    m_tab = kind;
    refresh();
}

// Lists what the rows are built from, for comparison with the last build. With three kinds and two
// drafts under the tab it holds 1 + 3 + 4 = 8 entries. Typed text, dates and alerts are left out,
// so changing them causes no rebuild; the order of the drafts counts, since it is the order of the
// rows.
QList<QVariant> WarrantySection::shape() const
{
    QList<QVariant> shape { int(m_tab) };
    for (WarrantyKind kind : m_kinds)
        shape.append(int(kind) + 100);
    for (const WarrantyDraft& draft : m_form.warrantyDrafts())
        if (draft.kind == m_tab)
            shape << draft.id << draft.documentData.has_value();
    return shape;
}

// The steps depend on their order: the kinds may change the selected tab, the tab goes into
// shape(), and the rows must be current before drafts are drawn into them.
void WarrantySection::refresh()
{
    const QList<WarrantyDraft>& drafts = m_form.warrantyDrafts();
    const QList<WarrantyKind> kinds = ItemEditorTexts::visibleKinds(drafts);
    // The selected tab stays valid: a tab that went away gives way to the manufacturer's.
    if (kinds != m_kinds) {
        if (!m_kinds.isEmpty() && !kinds.contains(m_tab))
            m_tab = WarrantyKind::manufacturer;
        // Stored before the rebuild, which reads m_kinds and not the local list.
        m_kinds = kinds;
        rebuildTabs();
    }
    // In an exclusive group the checked button cannot be unchecked directly; checking the right
    // one releases the old one, whatever order the loop takes.
    for (QAbstractButton* button : m_tabs->buttons())
        button->setChecked(m_kinds.value(m_tabs->id(button)) == m_tab);
    const QList<QVariant> now = shape();
    if (now != m_shape) {
        m_shape = now;
        rebuildRows();
    }
    // Rows just built are still blank, and this pass gives them their first values too.
    for (const Row& row : m_rows)
        for (const WarrantyDraft& draft : drafts)
            if (draft.id == row.id)
                drawRow(row, draft);
    // The summary takes in the drafts of every kind, not just those under the selected tab.
    setFooter(ItemEditorTexts::coverageSummary(drafts));
}

// buttons() returns a copy of the list, so taking buttons out of the group while looping does not
// disturb the loop. They leave the group at once because deleteLater() keeps them alive for a
// while, and their old ids would otherwise mix with the new ones.
void WarrantySection::rebuildTabs()
{
    for (QAbstractButton* button : m_tabs->buttons()) {
        m_tabs->removeButton(button);
        button->deleteLater();
    }
    for (int i = 0; i < m_kinds.size(); ++i) {
        const WarrantyKind kind = m_kinds[i];
        auto* tab = new DSToggleButton(localizedName(kind), m_tabBar);
        tab->setSymbol(symbol(kind));
        tab->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyTabPrefix) + rawValue(kind));
        // The id is the index in m_kinds, which the click handler and refresh() use to find the
        // kind again.
        m_tabs->addButton(tab, i);
        m_tabBar->layout()->addWidget(tab);
    }
}

// Throws away the rows and builds one for each draft of the selected tab, then the button to add a
// draft where one is offered. The values are left to drawRow().
void WarrantySection::rebuildRows()
{
    // Later: the button that asked for this may still be inside its click.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        // Hidden at once, since the widget lives on until the event loop deletes it.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the layout item over to the caller; deleting it leaves the widget alone.
        delete item;
    }
    // The old rows point at widgets about to be deleted, so none may stay for refresh() to draw
    // into.
    m_rows.clear();
    int shown = 0;
    for (const WarrantyDraft& draft : m_form.warrantyDrafts()) {
        if (draft.kind != m_tab)
            continue;
        ++shown;
        Row row;
        // makeRow() fills row through its reference, so row is appended only after the call.
        m_rowsLayout->addWidget(makeRow(draft, row));
        m_rows.append(row);
    }
    const WarrantyKind kind = m_tab;
    // The kind is captured by value: the button adds to the tab it was built for.
    const auto addButton = [this, kind](const QString& text, const QString& symbol) {
        auto* add = new QPushButton(text);
        if (!symbol.isEmpty())
            DSSymbol::setButtonSymbol(add, symbol);
        add->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyAdd));
        connect(add, &QPushButton::clicked, this, [this, kind] { m_form.addWarrantyDraft(kind); });
        return add;
    };
    // A kind other than supplemental gets its add button only while it has no draft; supplemental
    // keeps one below its rows.
    if (shown == 0) {
        auto* empty = new QWidget;
        auto* layout = new QHBoxLayout(empty);
        layout->setContentsMargins(0, 4, 0, 4);
        auto* none = new DSText(QStringLiteral("Aucune garantie de ce type."), &DSFont::body, &dsInkSecondary, empty);
        none->setWordWrap(true);
        layout->addWidget(none, 1);
        layout->addWidget(addButton(QStringLiteral("Ajouter"), QString()));
        m_rowsLayout->addWidget(empty);
    } else if (kind == WarrantyKind::supplemental) {
        auto* another = addButton(QStringLiteral("Ajouter une autre extension"), QStringLiteral("plus"));
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(another);
        layout->addStretch();
        m_rowsLayout->addWidget(row);
    }
    guardWheel(this);
}

// Builds the controls for one draft and records in row those that drawRow() fills later. Which
// fields exist depends on the kind, and pointers to the others stay null. The handlers capture the
// id and not the draft, because edit() replaces the form's list and a reference into it would not
// last.
QWidget* WarrantySection::makeRow(const WarrantyDraft& draft, Row& row)
{
    const QUuid id = draft.id;
    row.id = id;
    auto* widget = new QWidget;
    widget->setObjectName(identifier(ItemEditorIdentifiers::warrantyRow, id));
    auto* form = new QFormLayout(widget);
    form->setContentsMargins(0, 6, 0, 6);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const bool legal = draft.kind == WarrantyKind::legal;
    if (legal) {
        row.legalProvider = plainLabel(QString(), widget);
        row.legalProvider->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyProvider));
        form->addRow(QStringLiteral("Organisme responsable"), row.legalProvider);
    } else {
        row.provider = new QLineEdit(widget);
        row.provider->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyProvider));
        row.provider->setPlaceholderText(QStringLiteral("Facultatif"));
        row.provider->setAccessibleName(QStringLiteral("Organisme responsable"));
        // textEdited reports typing only, so the setText() in drawRow() is not taken for an edit.
        connect(row.provider, &QLineEdit::textEdited, this,
            [this, id](const QString& text) { edit(id, [&](WarrantyDraft& d) { d.providerName = text; }); });
        form->addRow(QStringLiteral("Organisme responsable"), row.provider);
    }
    row.start = new QDateEdit(widget);
    row.start->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyStart));
    row.start->setCalendarPopup(true);
    // Unlike textEdited, dateChanged also fires when code sets the date, which is why drawRow()
    // blocks signals. With a warranty from 1 to 10 March, moving the start to 15 March moves the
    // end to 15 March as well.
    connect(row.start, &QDateEdit::dateChanged, this, [this, id](const QDate& day) {
        edit(id, [&](WarrantyDraft& d) {
            d.startDate = withDay(d.startDate, day, m_calendar);
            // "Fin" cannot go before "Début": a start moved past the end takes the end along.
            if (m_calendar.date(d.endDate) < day)
                d.endDate = withDay(d.endDate, day, m_calendar);
        });
    });
    form->addRow(QStringLiteral("Début"), row.start);
    row.end = new QDateEdit(widget);
    row.end->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyEnd));
    row.end->setCalendarPopup(true);
    // The start is not compared here: the lower bound comes from the minimum date that drawRow()
    // sets on this field.
    connect(row.end, &QDateEdit::dateChanged, this, [this, id](const QDate& day) {
        edit(id, [&](WarrantyDraft& d) { d.endDate = withDay(d.endDate, day, m_calendar); });
    });
    form->addRow(QStringLiteral("Fin"), row.end);
    if (!legal) {
        row.contract = new QLineEdit(widget);
        row.contract->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyContract));
        connect(row.contract, &QLineEdit::textEdited, this,
            [this, id](const QString& text) { edit(id, [&](WarrantyDraft& d) { d.contractNumber = text; }); });
        form->addRow(QString::fromUtf8("N° de contrat"), row.contract);
    }
    row.alert = new QComboBox(widget);
    row.alert->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyAlert));
    for (const auto& [text, days] : alertChoices())
        row.alert->addItem(text);
    // activated fires when the user picks an entry, not when drawRow() sets the index. Picking
    // index 4 stores 30 days.
    connect(row.alert, &QComboBox::activated, this, [this, id](int index) {
        edit(id, [&](WarrantyDraft& d) { d.alertLeadDays = alertChoices().value(index).second; });
    });
    form->addRow(QStringLiteral("Alerte"), row.alert);

    if (legal) {
        auto* text = secondaryCallout(QString::fromUtf8("Imposée au vendeur par la loi : ni contrat à produire, ni "
                                                        "frais. Le justificatif est la facture, jointe à la fiche."),
            widget);
        form->addRow(text);
    } else {
        if (draft.kind == WarrantyKind::seller) {
            row.sellerNote = secondaryCallout(QString(), widget);
            row.sellerNote->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantySellerNote));
            form->addRow(row.sellerNote);
        }
        auto* document = new QWidget(widget);
        auto* documentRow = new QHBoxLayout(document);
        documentRow->setContentsMargins(0, 0, 0, 0);
        // Read once for this build. shape() includes the same test, so attaching or removing a
        // document rebuilds the row with the right buttons.
        const bool attached = draft.documentData.has_value();
        if (attached) {
            auto* joined = new QWidget(document);
            joined->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyDocumentAttached));
            auto* joinedRow = new QHBoxLayout(joined);
            joinedRow->setContentsMargins(0, 0, 0, 0);
            joinedRow->setSpacing(4);
            joinedRow->addWidget(new DSSymbolView(QStringLiteral("doc"), 14, &dsInkSecondary, joined));
            joinedRow->addWidget(new DSText(QStringLiteral("Document joint"), &DSFont::body, &dsInkSecondary, joined));
            documentRow->addWidget(joined);
        }
        documentRow->addStretch();
        auto* pick
            = new QPushButton(attached ? QString::fromUtf8("Remplacer…") : QString::fromUtf8("Joindre…"), document);
        pick->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyDocument));
        connect(pick, &QPushButton::clicked, this, [this, id] { emit documentRequested(id); });
        documentRow->addWidget(pick);
        if (attached) {
            auto* remove = new QPushButton(QStringLiteral("Retirer"), document);
            remove->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyDocumentRemove));
            dsDestructiveRole(remove);
            connect(remove, &QPushButton::clicked, this, [this, id] {
                // Through setDocument: the identity the fingerprint counts goes with the bytes.
                edit(id, [](WarrantyDraft& d) { d.setDocument(std::nullopt, std::nullopt); });
            });
            documentRow->addWidget(remove);
        }
        form->addRow(QStringLiteral("Document"), document);
    }

    auto* deletion = new QWidget(widget);
    auto* deletionRow = new QHBoxLayout(deletion);
    deletionRow->setContentsMargins(0, 0, 0, 0);
    deletionRow->addStretch();
    auto* remove = new QPushButton(QStringLiteral("Supprimer cette garantie"), deletion);
    DSSymbol::setButtonSymbol(remove, QStringLiteral("trash"));
    dsDestructiveRole(remove);
    remove->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyDelete));
    // The draft stays in the form for now; only the request leaves the section.
    connect(remove, &QPushButton::clicked, this, [this, id] { emit deletionRequested(id); });
    deletionRow->addWidget(remove);
    form->addRow(deletion);
    return widget;
}

// Copies one draft into its row without letting the controls report the values back as edits.
void WarrantySection::drawRow(const Row& row, const WarrantyDraft& draft)
{
    if (row.legalProvider)
        row.legalProvider->setText(draft.providerName.isEmpty() ? QStringLiteral("Vendeur") : draft.providerName);
    // Passes over a field this kind does not have, and one that already shows the value: setText()
    // would send the cursor to the end while the user types in the middle of a word.
    const auto text = [](QLineEdit* edit, const QString& value) {
        if (edit && edit->text() != value) {
            const QSignalBlocker block(edit);
            edit->setText(value);
        }
    };
    text(row.provider, draft.providerName);
    text(row.contract, draft.contractNumber);
    {
        const QSignalBlocker blockStart(row.start);
        const QSignalBlocker blockEnd(row.end);
        const QDate start = m_calendar.date(draft.startDate);
        const QDate end = m_calendar.date(draft.endDate);
        row.start->setDate(start);
        // "Fin" cannot go before "Début"; an end stored earlier is still shown as it is, never
        // clamped on screen while the draft keeps another date.
        row.end->setMinimumDate(std::min(start, end));
        // Set after the minimum, since a date field does not accept a date below it. If the
        // minimum were still 15 March from an earlier draw, an end of 10 March would not be shown.
        row.end->setDate(end);
    }
    {
        const QSignalBlocker block(row.alert);
        // An index of -1 leaves the box without a selection; the draft is not touched.
        row.alert->setCurrentIndex(alertIndex(draft.alertLeadDays));
    }
    // The note depends on the whole list of drafts, so a change to another draft can show or hide
    // it.
    if (row.sellerNote) {
        const std::optional<QString> note = ItemEditorTexts::sellerLegalNote(m_form.warrantyDrafts());
        row.sellerNote->setVisible(note.has_value());
        row.sellerNote->setText(note.value_or(QString()));
    }
}

// Applies the change to a copy of the list and gives the form the whole list. The change runs
// before this returns, so the handlers may capture their arguments by reference. An id no longer
// in the list changes no draft, but the list is still set.
void WarrantySection::edit(const QUuid& id, const std::function<void(WarrantyDraft&)>& change)
{
    QList<WarrantyDraft> drafts = m_form.warrantyDrafts();
    for (WarrantyDraft& draft : drafts)
        if (draft.id == id)
            change(draft);
    m_form.setWarrantyDrafts(drafts);
}
