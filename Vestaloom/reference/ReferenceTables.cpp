/*
 * Builds a reference table in a fixed order: the spec for the kind, the frame over it, the view
 * that takes the frame, then the additions of the buyer, warranty and vendor tables. Most
 * additions are callbacks set on the frame or the view, which run later when the user deletes,
 * opens a menu, adds or saves. The default buyer itself is kept in the user defaults, whose change
 * signal refreshes the toggle and the rows.
 */
#include "reference/ReferenceTables.h"

#include "defaults/UserDefaults.h"
#include "design/DSSymbol.h"
#include "model/Buyer.h"
#include "reference/BuyerDefault.h"
#include "reference/NewWarrantyItemPicker.h"
#include "reference/ReferenceIdentifiers.h"
#include "reference/ReferenceTableFrame.h"
#include "reference/ReferenceTableModel.h"
#include "reference/ReferenceTableSpecs.h"
#include "reference/ReferenceTableView.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace
{
using Kind = ScreenFactories::ReferenceKind;

// Ties the default buyer to a delete hook, a menu entry and a toolbar toggle. None of them updates
// the others: each writes to the defaults, and the valueChanged handler brings the screen up to
// date. The lambdas hold references to the frame and the defaults, so the defaults must outlive
// the view.
void addBuyerDefault(ReferenceTableView* view)
{
    ReferenceTableFrame& frame = view->frame();
    AppServices& services = frame.services();
    UserDefaults& defaults = *services.defaults;
    // The default is cleared before the delete; a failed save puts it back.
    frame.beforeDelete = [&defaults](const QList<PersistentModel*>& records) -> std::function<void()> {
        const QString before = BuyerDefault::stored(defaults);
        for (const PersistentModel* record : records)
            if (BuyerDefault::isDefault(defaults, static_cast<const Buyer*>(record)->id()))
                BuyerDefault::set(defaults, {}, false);
        // An unchanged text means that none of the deleted buyers was the default, so an empty
        // function is returned and there is nothing to undo. If B is the default and A, B and C
        // are deleted, the texts differ and the undo writes B's text back. It needs only that
        // text, not the deleted records.
        if (BuyerDefault::stored(defaults) == before)
            return {};
        return [&defaults, before] { defaults.set(QString::fromLatin1(BuyerDefault::key), before); };
    };
    frame.ownMenuEntries = [&frame, &defaults](const QList<QUuid>& targets) -> QList<ReferenceMenuEntry> {
        if (targets.size() != 1)
            return {};
        const QUuid id = targets.first();
        // Read when the menu is built, and used both for the check mark and for the action, which
        // stores the opposite: an entry shown checked clears the default.
        const bool on = BuyerDefault::isDefault(defaults, id);
        return { { appText("Par défaut"), [&defaults, id, on] { BuyerDefault::set(defaults, id, !on); }, false, true,
            on } };
    };

    auto* toggle = new QToolButton(view);
    toggle->setObjectName(ReferenceIds::buyerDefault);
    toggle->setText(appText("Par défaut"));
    toggle->setAccessibleName(toggle->text());
    DSSymbol::setButtonSymbol(toggle, QStringLiteral("person.crop.circle.badge.checkmark"));
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setAutoRaise(true);
    toggle->setCheckable(true);
    view->toolbarLayout()->addWidget(toggle);
    // With no buyer or several selected, the toggle is disabled and unchecked, and its tooltip
    // asks for a selection instead of explaining the effect.
    const auto update = [toggle, &frame, &defaults] {
        const QList<QUuid> selected = frame.selectedIds();
        const bool one = selected.size() == 1;
        toggle->setEnabled(one);
        toggle->setChecked(one && BuyerDefault::isDefault(defaults, selected.first()));
        toggle->setToolTip(one
                ? appText("Proposer cet acheteur d’office pour chaque nouvel appareil")
                : appText("Sélectionnez un acheteur pour le proposer d’office dans chaque nouvel appareil"));
    };
    // Listens to clicked rather than toggled: update calls setChecked, which emits toggled, so
    // merely selecting another buyer would write to the defaults.
    QObject::connect(toggle, &QToolButton::clicked, view, [&frame, &defaults](bool on) {
        const QList<QUuid> selected = frame.selectedIds();
        if (selected.size() == 1)
            BuyerDefault::set(defaults, selected.first(), on);
    });
    QObject::connect(&frame, &ReferenceTableFrame::actionsChanged, toggle, update);
    QObject::connect(&defaults, &UserDefaults::valueChanged, view, [view, update](const QString& key) {
        if (key != QLatin1String(BuyerDefault::key))
            return;
        update();
        ReferenceTableModel& model = view->frame().model();
        // The old and the new default may be on any two rows, so the first column is announced as
        // changed from top to bottom: with 5 rows, from row 0 to row 4. An empty table is skipped
        // because its last row would be -1.
        if (model.rowCount() > 0)
            emit model.dataChanged(model.index(0, 0), model.index(model.rowCount() - 1, 0));
    });
    update();
}

// Adding starts by choosing an item in a fresh picker. Once the picker reports the warranty it
// created, that record is selected first and then opened in the editor under a new request id.
void addWarrantyPicker(ReferenceTableView* view)
{
    ReferenceTableFrame& frame = view->frame();
    frame.addOverride = [view] {
        ReferenceTableFrame& f = view->frame();
        auto* picker = new NewWarrantyItemPicker(f.services(), view);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(picker, &NewWarrantyItemPicker::created, view, [view](const QUuid& warranty) {
            view->frame().setSelection({ warranty });
            view->openEditor({ QUuid::createUuid(), warranty });
        });
        picker->open();
    };
}
} // namespace

// The view belongs to the given parent, or to the caller when there is none. Without user defaults
// a buyer table is still built, only without its default-buyer controls.
ReferenceTableView* makeReferenceTable(
    AppServices& services, ScreenFactories::ReferenceKind kind, MainWindowState* window, QWidget* parent)
{
    auto* frame = new ReferenceTableFrame(services, referenceTableSpec(kind), window);
    auto* view = new ReferenceTableView(frame, parent);
    if (kind == Kind::buyer && services.defaults)
        addBuyerDefault(view);
    if (kind == Kind::deviceWarranty)
        addWarrantyPicker(view);
    if (kind == Kind::vendor)
        view->onEditorSave = [frame](QUuid id) { frame->setBrowsed(id); };
    return view;
}
