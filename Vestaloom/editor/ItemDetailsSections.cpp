/*
 * Builds four form sections, each tying its widgets to one shared ItemFormViewModel. Each
 * constructor creates its widgets, fills them from the form and connects the widget signals only
 * afterwards, so the first fill is not taken for an edit. Input goes to the form through its
 * setters. Changes of the form come back through refresh, called from outside, except that the
 * tags section listens to the form itself. The manufacturer and tag lists are held by reference,
 * so their owner must replace their content first and call refreshRecords next.
 */
#include "editor/ItemDetailsSections.h"

#include "design/DSSymbol.h"
#include "detail/TagChip.h"
#include "editor/ItemEditorRecords.h"
#include "editor/ItemEditorWidgets.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "shell/AmountField.h"
#include "shell/FlowLayout.h"
#include "shell/ItemEditorIdentifiers.h"
#include "text/TextKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ItemEditorWidgets;
using Field = ItemFormViewModel::Field;

LifecycleSection::LifecycleSection(
    ItemFormViewModel& form, const Calendar& calendar, std::function<QDateTime()> now, QWidget* parent)
    : DSFormSection(QStringLiteral("Cycle de vie"), parent)
    , m_form(form)
    , m_calendar(calendar)
    , m_now(std::move(now))
    , m_rows(formBand(this))
    , m_state(new QComboBox)
    , m_exitDate(new QDateEdit)
    , m_resalePrice(new DSAmountField(QStringLiteral("Prix de revente"), std::nullopt))
{
    m_state->setObjectName(QLatin1String(ItemEditorIdentifiers::lifecycle));
    const QList<std::pair<LifecycleStatus, const char*>> states { { LifecycleStatus::active, "checkmark.circle" },
        { LifecycleStatus::sold, "eurosign.circle" }, { LifecycleStatus::given, "gift" },
        { LifecycleStatus::discarded, "trash" } };
    // Each entry carries its state's number as item data. The code looks entries up by that data
    // and not by row, so the order of this list can change freely.
    for (const auto& [state, symbol] : states) {
        m_state->addItem(localizedName(state), int(state));
        setChoiceSymbol(m_state, m_state->count() - 1, QLatin1String(symbol));
    }
    m_rows->addRow(QString::fromUtf8("État"), m_state);
    m_exitDate->setObjectName(QLatin1String(ItemEditorIdentifiers::lifecycleDate));
    m_exitDate->setCalendarPopup(true);
    m_rows->addRow(QStringLiteral("Date de sortie"), m_exitDate);
    m_resalePrice->setObjectName(QLatin1String(ItemEditorIdentifiers::resalePrice));
    m_resalePrice->setFixedWidth(96);
    m_resalePrice->setAlignment(Qt::AlignRight);
    // A wrapper with a stretch pushes the price field to the right edge. The form row therefore
    // belongs to the wrapper, which is why refresh shows or hides it through parentWidget().
    auto* priceRow = new QWidget;
    auto* priceLayout = new QHBoxLayout(priceRow);
    priceLayout->setContentsMargins(0, 0, 0, 0);
    priceLayout->addStretch();
    priceLayout->addWidget(m_resalePrice);
    m_rows->addRow(QStringLiteral("Prix de revente"), priceRow);

    // This first fill also decides which of the two optional rows are visible.
    for (Field f : { Field::Lifecycle, Field::LifecycleDate, Field::ResalePrice })
        refresh(f);

    connect(m_state, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_form.setLifecycle(LifecycleStatus(m_state->itemData(index).toInt())); });
    // The picker yields a day, while the form stores a date with a time. The stored moment, or the
    // clock's when there is none, is the base that withDay joins with the picked day.
    connect(m_exitDate, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        m_form.setLifecycleDate(withDay(m_form.lifecycleDate().value_or(m_now()), day, m_calendar));
    });
    connect(m_resalePrice, &DSAmountField::valueChanged, &m_form, &ItemFormViewModel::setResalePrice);
}

void LifecycleSection::refresh(Field field)
{
    switch (field) {
    case Field::Lifecycle: {
        // Without the blocker, setting the index from the form would call setLifecycle again from
        // the handler.
        const QSignalBlocker block(m_state);
        m_state->setCurrentIndex(m_state->findData(int(m_form.lifecycle())));
        // Sold shows both rows, given and discarded show the date alone, active shows neither.
        m_rows->setRowVisible(m_exitDate, m_form.lifecycle() != LifecycleStatus::active);
        m_rows->setRowVisible(m_resalePrice->parentWidget(), m_form.lifecycle() == LifecycleStatus::sold);
        break;
    }
    case Field::LifecycleDate: {
        // Without a date the clock's day is shown, and nothing is stored until one is picked.
        const QSignalBlocker block(m_exitDate);
        m_exitDate->setDate(m_calendar.date(m_form.lifecycleDate().value_or(m_now())));
        break;
    }
    case Field::ResalePrice:
        // Right after typing, the field and the form agree and nothing is written, so the text
        // under the cursor is not replaced.
        if (m_resalePrice->value() != m_form.resalePrice()) {
            const QSignalBlocker block(m_resalePrice);
            m_resalePrice->setValue(m_form.resalePrice());
        }
        break;
    default:
        break;
    }
}

MakerSection::MakerSection(ItemFormViewModel& form, const ItemEditorRecords& records, bool canCreate, QWidget* parent)
    : DSFormSection(QStringLiteral("Fabricant & SAV"), parent)
    , m_form(form)
    , m_records(records)
    , m_manufacturer(new QComboBox)
{
    QFormLayout* rows = formBand(this);
    m_manufacturer->setObjectName(QLatin1String(ItemEditorIdentifiers::manufacturer));
    // Stays an empty function when creation is not possible, and is passed on as such.
    std::function<void()> create;
    if (canCreate)
        create = [this] { emit createRequested(ScreenFactories::ReferenceKind::manufacturer); };
    rows->addRow(QStringLiteral("Fabricant"),
        pickerWithCreate(m_manufacturer, ItemEditorIdentifiers::createManufacturer, create));
    // Filled before the connection below, since filling can move the current index and would then
    // store a manufacturer nobody picked.
    refreshRecords();
    // The index is resolved in m_records at the moment of the pick, so the picker's rows must
    // match that list. Refill the picker whenever the list is replaced.
    connect(m_manufacturer, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_form.setManufacturer(pickedRecord(m_records.manufacturers, index)); });
}

void MakerSection::refreshRecords()
{
    fillPicker<Manufacturer>(
        m_manufacturer, QStringLiteral("Aucun"), m_records.manufacturers, [](Manufacturer* m) { return m->name(); },
        m_form.manufacturer());
}

void MakerSection::refresh(Field field)
{
    if (field == Field::Manufacturer)
        selectInPicker(m_manufacturer, m_records.manufacturers, m_form.manufacturer());
}

TagsSection::TagsSection(ItemFormViewModel& form, const ItemEditorRecords& records, bool canCreate, QWidget* parent)
    : DSFormSection(QStringLiteral("Tags"), parent)
    , m_form(form)
    , m_records(records)
    , m_chips(new QWidget)
    , m_flow(new FlowLayout(6, m_chips))
    , m_none(secondaryCaption(QStringLiteral("Aucun tag disponible."), nullptr))
{
    auto* band = new QWidget;
    auto* stack = new QVBoxLayout(band);
    stack->setContentsMargins(0, 4, 0, 4);
    stack->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(secondaryCaption(QStringLiteral("Sélectionnez les tags applicables"), band), 1);
    if (canCreate) {
        auto* create = new QPushButton(QString::fromUtf8("Nouveau tag…"), band);
        DSSymbol::setButtonSymbol(create, QStringLiteral("plus"));
        create->setObjectName(QLatin1String(ItemEditorIdentifiers::createTag));
        connect(
            create, &QPushButton::clicked, this, [this] { emit createRequested(ScreenFactories::ReferenceKind::tag); });
        header->addWidget(create);
    }
    stack->addLayout(header);
    stack->addWidget(m_chips);
    m_none->setObjectName(QLatin1String(ItemEditorIdentifiers::noTags));
    stack->addWidget(m_none);
    addRow(band);
    refreshRecords();
    connect(&m_form, &ItemFormViewModel::changed, this, [this](Field field) {
        if (field == Field::SelectedTagIDs)
            refreshRecords();
    });
}

// Rebuilds all chips from the current tags and selection. A chip gets its selected state when
// constructed, so a changed selection needs new chips as well.
void TagsSection::refreshRecords()
{
    // Later: the chip just pressed is still inside its click.
    while (QLayoutItem* item = m_flow->takeAt(0)) {
        // The layout gives up the item but not the widget behind it, so both are disposed of
        // separately. Hiding keeps the old chip from showing beside the new ones until its
        // deferred deletion.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    const QSet<QUuid> chosen = m_form.selectedTagIDs();
    for (ItemTag* tag : m_records.tags) {
        const QUuid id = tag->id();
        const bool selected = chosen.contains(id);
        auto* chip = new TagChip(*tag, selected, m_chips);
        chip->setObjectName(QLatin1String(ItemEditorIdentifiers::tagPrefix) + TextKit::uuidText(id));
        // The handler keeps the state the chip was built with but reads the chosen set at the
        // click, so other tags stay as they are. With A and B chosen, pressing A leaves B, and
        // pressing C gives A, B and C.
        connect(chip, &TagChip::clicked, this, [this, id, selected] {
            QSet<QUuid> tags = m_form.selectedTagIDs();
            if (selected)
                tags.remove(id);
            else
                tags.insert(id);
            m_form.setSelectedTagIDs(tags);
        });
        m_flow->addWidget(chip);
    }
    m_none->setVisible(m_records.tags.isEmpty());
}

NotesSection::NotesSection(ItemFormViewModel& form, QWidget* parent)
    : DSFormSection(QStringLiteral("Notes"), parent)
    , m_form(form)
    , m_notes(new QPlainTextEdit)
{
    m_notes->setObjectName(QLatin1String(ItemEditorIdentifiers::notes));
    m_notes->setAccessibleName(QStringLiteral("Notes"));
    m_notes->setMinimumHeight(80);
    addRow(m_notes);
    refresh();
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_form.setNotes(m_notes->toPlainText()); });
}

void NotesSection::refresh()
{
    // Typing itself sends the text to the form and so leads back here. Setting equal text again
    // would move the cursor to the start and drop the undo history.
    if (m_notes->toPlainText() != m_form.notes()) {
        const QSignalBlocker block(m_notes);
        m_notes->setPlainText(m_form.notes());
    }
}
