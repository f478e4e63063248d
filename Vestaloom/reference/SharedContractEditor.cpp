/*
 * Builds the sheet that creates or changes a shared contract, and writes its contents to the
 * store. The constructor copies the stored values into widgets and into m_startValue, m_endValue
 * and m_selected, which the date and list signals then keep current. The contract itself is
 * untouched until write() reads all of them back. The covered items are rows painted as switches,
 * and a row's check state drives m_selected.
 */
#include "reference/SharedContractEditor.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "reference/DeviceWarrantyEditor.h"
#include "reference/DocumentAttachmentRow.h"
#include "reference/ReferenceEditorIds.h"
#include "reference/ReferenceIdentifiers.h"
#include "reference/ReferenceRecords.h"
#include "shell/AmountField.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "store/ReferenceDataRepository.h"
#include "text/TrimmedOrNil.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace
{
// Without a context the list is empty, which the editor shows as no equipment available.
QList<WarrantyItem*> itemsByTitle(ModelContext* context)
{
    return context ? SwiftDataReferenceDataRepository(*context).fetchSorted(&WarrantyItem::title)
                   : QList<WarrantyItem*>();
}

// Empty parts are left out before joining, so an item with a brand but no category shows the brand
// alone, without a stray separator.
QString itemDetail(const WarrantyItem* item)
{
    QStringList parts;
    for (const QString& part : { item->brandName(), item->categoryName() })
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(" · "));
}

// Qt::UserRole holds the item's id on the same rows, so the detail text takes the next role. It
// must also stay apart from ReferenceIds::rowIdentifierRole.
constexpr int detailRole = Qt::UserRole + 1;

// A switch row: a switch, the item's title, and under it its brand and category in the caption
// font and the secondary ink. A click anywhere on the row, or Space, turns the switch.
class CoveredItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the row by hand instead of calling the base class, which would add its own check box
    // and text. The style supplies only the background panel.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        // The view paints its rows with one painter, so the pen, brush, font and antialiasing
        // changed here are restored at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        const QRectF track(
            opt.rect.left() + padding, opt.rect.center().y() - trackHeight / 2.0, trackWidth, trackHeight);
        painter->setPen(Qt::NoPen);
        painter->setBrush(on ? dsAccent(opt.palette) : dsInkQuaternary(opt.palette));
        painter->drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
        // The knob is 18 - 4 = 14 wide, leaving a gap of 2 all round. In a row starting at x = 0
        // the track runs from 8 to 38, so the knob's left edge is at 10 when off and at 38 - 2 -
        // 14 = 22 when on.
        const qreal knob = trackHeight - 4;
        const qreal knobLeft = on ? track.right() - 2 - knob : track.left() + 2;
        painter->setBrush(QColor(Qt::white));
        painter->drawEllipse(QRectF(knobLeft, track.top() + 2, knob, knob));

        const QFont caption = DSFont::numericCaption();
        const QFontMetrics titleMetrics(opt.font);
        const QFontMetrics captionMetrics(caption);
        const int left = int(track.right()) + padding;
        const int width = opt.rect.right() - left - padding;
        // Centres title and caption as one block: with line heights of 16 and 13 it starts 14
        // pixels above the middle of the row.
        const int top = opt.rect.center().y() - (titleMetrics.height() + captionMetrics.height()) / 2;
        painter->setFont(opt.font);
        painter->setPen(dsInk(opt.palette));
        painter->drawText(QRect(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
            titleMetrics.elidedText(opt.text, Qt::ElideRight, width));
        painter->setFont(caption);
        painter->setPen(dsInkSecondary(opt.palette));
        painter->drawText(QRect(left, top + titleMetrics.height(), width, captionMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            captionMetrics.elidedText(index.data(detailRole).toString(), Qt::ElideRight, width));
        painter->restore();
    }

    // The width counts three paddings: before the switch, after it and at the right edge. The
    // caption's width is not counted, so a caption longer than its title may be elided. The extra
    // 8 in height leaves 4 above and below the two lines.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const int lines = QFontMetrics(opt.font).height() + QFontMetrics(DSFont::numericCaption()).height();
        return { trackWidth + 3 * padding + QFontMetrics(opt.font).horizontalAdvance(opt.text), lines + 8 };
    }

    // Replaces the base handling, which reacts only to a click on the check box itself. A left
    // release counts anywhere in the row, but not after the pointer has left it. Other events
    // return false and stay with the view. The setData call makes the list emit itemChanged, which
    // is how m_selected learns of the switch.
    bool editorEvent(
        QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        bool turn = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            turn = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            turn = key == Qt::Key_Space || key == Qt::Key_Select;
        }
        if (!turn)
            return false;
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, int(on ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
    }

private:
    static constexpr int padding = 8;
    static constexpr int trackWidth = 30;
    static constexpr int trackHeight = 18;
};
} // namespace

// An id that leads to no record is treated like no id: the sheet takes the title and starting
// values of a new contract. The record is looked up once more in the body because the title is
// needed before the base class is built.
SharedContractEditor::SharedContractEditor(
    AppServices& services, std::optional<QUuid> contract, std::optional<QUuid> preselectedItem, QWidget* parent)
    : ReferenceEditorSheet(services,
        appText(recordById<SharedWarrantyExtension>(services.context, contract) ? "Modifier le contrat"
                                                                                : "Nouveau contrat de garantie"),
        parent)
    , m_contract(contract)
{
    const SharedWarrantyExtension* stored = recordById<SharedWarrantyExtension>(services.context, contract);
    // The pickers and pickedInstant get this same zone, so the day shown and the day stored are
    // reckoned alike.
    const QTimeZone zone = services.calendar.timeZone();
    m_startValue = stored ? stored->startDate() : services.now();
    m_endValue = stored ? stored->endDate() : services.now();
    // A stored contract brings its own covered items; the preselected item counts only for a new
    // one.
    if (stored) {
        for (const WarrantyItem* item : stored->coveredItems())
            m_selected.insert(item->id());
    } else if (preselectedItem) {
        m_selected.insert(*preselectedItem);
    }
    m_name = textField(EditorFieldIds::name, stored ? stored->contractName() : QString(), appText("Requis"));
    m_provider = textField(EditorFieldIds::provider, stored ? stored->providerName() : QString());
    QDateEdit* start = makeDatePicker(EditorFieldIds::start, m_startValue, zone, this);
    QDateEdit* end = makeDatePicker(EditorFieldIds::end, m_endValue, zone, this);
    end->setMinimumDate(start->date());
    connect(start, &QDateEdit::dateChanged, this, [this, end, zone](QDate day) {
        m_startValue = pickedInstant(m_startValue, day, zone);
        // Moving the start past the end drags the end along. If the end is 10 May and the start
        // becomes 20 May, the end picker is pushed to 20 May and emits dateChanged, so its own
        // handler updates m_endValue.
        end->setMinimumDate(day);
    });
    connect(end, &QDateEdit::dateChanged, this,
        [this, zone](QDate day) { m_endValue = pickedInstant(m_endValue, day, zone); });
    m_cost = new DSAmountField(appText("Coût"), stored ? stored->cost() : std::nullopt, this);
    m_cost->setObjectName(EditorFieldIds::cost);

    QFormLayout* contractForm = addSection(appText("Contrat"));
    contractForm->addRow(appText("Nom du contrat"), m_name);
    contractForm->addRow(appText("Assureur / fournisseur"), m_provider);
    contractForm->addRow(appText("Début"), start);
    contractForm->addRow(appText("Fin"), end);
    contractForm->addRow(appText("Coût"), m_cost);

    QFormLayout* covered = addSection(appText("Appareils couverts"));
    const QList<WarrantyItem*> items = itemsByTitle(services.context);
    if (items.isEmpty()) {
        auto* none = new QLabel(appText("Aucun équipement disponible."), this);
        none->setTextFormat(Qt::PlainText);
        none->setForegroundRole(QPalette::PlaceholderText);
        covered->addRow(none);
    } else {
        // Created only when there are items; otherwise m_items has to stay null, which
        // setItemSelected checks.
        m_items = new QListWidget(this);
        m_items->setMinimumHeight(160);
        m_items->setUniformItemSizes(true);
        m_items->setSpacing(3);
        m_items->setItemDelegate(new CoveredItemDelegate(m_items));
        for (const WarrantyItem* item : items) {
            auto* row = new QListWidgetItem(item->title(), m_items);
            row->setData(Qt::UserRole, item->id());
            row->setData(detailRole, itemDetail(item));
            row->setData(Qt::AccessibleTextRole, item->title());
            row->setData(ReferenceIds::rowIdentifierRole,
                EditorFieldIds::coveredItem + item->id().toString(QUuid::WithoutBraces));
            // Leaves out the selectable flag, so a click turns the switch without highlighting the
            // row.
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            row->setCheckState(m_selected.contains(item->id()) ? Qt::Checked : Qt::Unchecked);
        }
        // Connected after the rows are filled, so setting them up does not run it. itemChanged
        // fires for other roles too, which is harmless: inserting or removing the same id twice
        // changes nothing.
        connect(m_items, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
            const QUuid id = row->data(Qt::UserRole).toUuid();
            if (row->checkState() == Qt::Checked)
                m_selected.insert(id);
            else
                m_selected.remove(id);
        });
        covered->addRow(m_items);
    }

    m_document = new DocumentAttachmentRow(services, stored ? stored->documentData() : std::nullopt,
        stored ? stored->documentFileExtension() : std::nullopt, this);
    addSection(appText("Document"))->addRow(m_document);
    m_notes = textArea(EditorFieldIds::notes, stored ? stored->notes().value_or(QString()) : QString(), 3);
    m_notes->setMinimumHeight(80);
    addSection(appText("Notes"))->addRow(m_notes);

    // A name made only of blanks counts as missing. The direct call below sets the state at
    // opening, since textChanged reports only later edits.
    const auto check = [this] { setMissingRequired(trimmedBlanks(m_name->text()).isEmpty()); };
    connect(m_name, &QLineEdit::textChanged, this, check);
    check();
    setSheetSize({ 480, 480 }, { 560, 640 });
}

// Goes through the row's check state rather than m_selected, so the itemChanged handler updates
// the set and the switch repaints with it. An unknown id changes nothing.
void SharedContractEditor::setItemSelected(const QUuid& item, bool on)
{
    if (!m_items)
        return;
    for (int i = 0; i < m_items->count(); ++i)
        if (m_items->item(i)->data(Qt::UserRole).toUuid() == item)
            m_items->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Looks the contract up again by id in the given context instead of keeping a pointer from the
// constructor. If it is not found, whether new or gone since, a contract with a fresh id is
// inserted. Both cases then run through the same setters, so a new contract gets its cost, notes,
// document and items there. The returned id is the one actually written; saving the context is
// left to the caller.
QUuid SharedContractEditor::write(ModelContext& context)
{
    SharedWarrantyExtension* contract = recordById<SharedWarrantyExtension>(&context, m_contract);
    if (!contract)
        contract = context.insert(std::make_unique<SharedWarrantyExtension>(QUuid::createUuid(), m_name->text(),
            m_provider->text(), m_startValue, m_endValue, std::nullopt, std::nullopt));
    contract->setContractName(m_name->text());
    contract->setProviderName(m_provider->text());
    contract->setStartDate(m_startValue);
    contract->setEndDate(m_endValue);
    contract->setCost(m_cost->value());
    contract->setNotes(trimmedOrNil(m_notes->toPlainText()));
    contract->setDocumentData(m_document->data());
    contract->setDocumentFileExtension(m_document->extension());
    QList<WarrantyItem*> covered;
    // Walks the items present in this context, not the chosen ids, so an id whose item no longer
    // exists drops out.
    for (WarrantyItem* item : itemsByTitle(&context))
        if (m_selected.contains(item->id()))
            covered.append(item);
    contract->setCoveredItems(covered);
    return contract->id();
}
