// The editor's sections and dialogs on screen (offscreen), driven by their object names.
#include "TestFiles.h"
#include "defaults/UserDefaults.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "detail/TagChip.h"
#include "editor/ItemEditorView.h"
#include "editor/WarrantySection.h"
#include "model/ItemTag.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "models/ListActions.h"
#include "persistence/ModelContext.h"
#include "plans/ReviewPrompt.h"
#include "records/SerialNumberScanning.h"
#include "reference/SharedContractEditor.h"
#include "shell/FocusedValues.h"
#include "shell/ItemEditorIdentifiers.h"
#include "shell/ScreenFactories.h"
#include "store/AttachmentLimits.h"
#include "support/ReceiptDrawing.h"
#include "support/app/AppServicesFixture.h"
#include "text/TextKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{
namespace Id = ItemEditorIdentifiers;

// Drives a whole item editor without showing it in most tests: widgets are found by object name,
// clicked or typed into, and the result is read from the form, the store or the prompts the
// services recorded. Answers to alerts and file panels are queued before the click that asks for
// them. Sections replace some widgets with deleteLater(), so this lookup first delivers the
// pending deletions; otherwise it could return a widget already replaced. A pointer kept from an
// earlier lookup may therefore dangle after the next one. Null means that no such widget exists,
// which several tests expect.
template <class T = QWidget> T* find(QWidget& root, const char* name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return root.findChild<T*>(QLatin1String(name));
}

// An empty list means that no button has this name. Comparing the whole list checks the number of
// buttons along with their texts, which find() cannot do, since it stops at the first match.
QStringList buttonTexts(QWidget& root, const char* name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    for (auto* button : root.findChildren<QPushButton*>(QLatin1String(name)))
        texts.append(button->text());
    return texts;
}

// Uses isHidden() and not isVisible(): in an editor that was never shown, isVisible() is false for
// every widget, while isHidden() tells only whether the label itself was hidden. A label inside a
// hidden parent still counts as shown here.
QLabel* shownLabel(QWidget& root, const QString& text)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QLabel* label : root.findChildren<QLabel*>())
        if (label->text() == text && !label->isHidden())
            return label;
    return nullptr;
}

bool showsText(QWidget& root, const QString& text)
{
    return shownLabel(root, text) != nullptr;
}

QPushButton* tab(QWidget& editor, const QString& raw)
{
    // The accented "Légale" survives the trip: é is a single byte in Latin-1, and find() turns it
    // back into the same character. The temporary byte array lives until find() returns, so its
    // pointer stays valid during the search.
    return find<QPushButton>(editor, (QString::fromLatin1(Id::warrantyTabPrefix) + raw).toLatin1().constData());
}

// The number of drafts goes 1 at opening, 3 after one is added on each of the two other tabs, 2
// after the confirmed deletion, 3 with the legal draft and 2 again once that is removed.
TEST(ItemEditorWarranties, EachTabOffersWhatItsKindAllowsAndDeletionWaitsForConfirmation)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    // Given a new item: one manufacturer draft, shown on the first tab, with no add button.
    EXPECT_TRUE(buttonTexts(editor, Id::warrantyAdd).isEmpty());
    ASSERT_NE(find(editor, Id::warrantyProvider), nullptr);

    // The other tabs start empty and add one draft; only "Extension payante" offers more.
    struct Case {
        const char* raw;
        // Texts of the add buttons left once the tab holds one draft. Empty for the seller, whose
        // button goes away: that kind takes a single draft.
        QStringList afterAdding;
    };
    for (const Case& c : { Case { "Vendeur", {} }, Case { "Extension", { "Ajouter une autre extension" } } }) {
        SCOPED_TRACE(c.raw);
        QTest::mouseClick(tab(editor, QString::fromUtf8(c.raw)), Qt::LeftButton);
        EXPECT_EQ(buttonTexts(editor, Id::warrantyAdd), QStringList { "Ajouter" });
        // Body text in the secondary colour, as a row's text reads, not a caption's small print.
        const QLabel* none = shownLabel(editor, QStringLiteral("Aucune garantie de ce type."));
        ASSERT_NE(none, nullptr);
        // QFontInfo gives the size in pixels whichever way the font was set; QFont::pixelSize()
        // alone returns -1 for a font sized in points.
        EXPECT_EQ(QFontInfo(none->font()).pixelSize(), QFontInfo(DSFont::body()).pixelSize());
        EXPECT_EQ(none->font().weight(), DSFont::body().weight());
        EXPECT_EQ(none->palette().color(none->foregroundRole()), dsInkSecondary());
        QTest::mouseClick(find<QPushButton>(editor, Id::warrantyAdd), Qt::LeftButton);
        EXPECT_EQ(buttonTexts(editor, Id::warrantyAdd), c.afterAdding);
    }
    EXPECT_EQ(editor.form().warrantyDrafts().size(), 3);

    // "Supprimer cette garantie" only asks; "Annuler" keeps the draft, "Supprimer" removes it.
    app.prompts.answerNext(QStringLiteral("Annuler"));
    // The loop left the "Extension" tab selected, so the button belongs to the extension draft
    // just added. The count is checked right after the click, hence the answer queued beforehand.
    QTest::mouseClick(find<QPushButton>(editor, Id::warrantyDelete), Qt::LeftButton);
    EXPECT_EQ(editor.form().warrantyDrafts().size(), 3);
    app.prompts.answerNext(QStringLiteral("Supprimer"));
    QTest::mouseClick(find<QPushButton>(editor, Id::warrantyDelete), Qt::LeftButton);
    EXPECT_EQ(editor.form().warrantyDrafts().size(), 2);
    // The cancelled request is in the list as well: each click asked once.
    EXPECT_EQ(app.prompts.alertTitles(), (QStringList { "Supprimer cette garantie ?", "Supprimer cette garantie ?" }));

    // With the legal tab selected, removing the last legal draft selects the manufacturer's.
    editor.form().addWarrantyDraft(WarrantyKind::legal);
    // The tab has to appear as soon as the form receives the draft: tab() would return null here
    // if the section did not follow changes made directly on the form.
    QTest::mouseClick(tab(editor, QString::fromUtf8("Légale")), Qt::LeftButton);
    EXPECT_EQ(find<QLabel>(editor, Id::warrantyProvider)->text(), QStringLiteral("Vendeur"));
    EXPECT_EQ(find(editor, Id::warrantyContract), nullptr); // neither contract number nor document
    EXPECT_EQ(find(editor, Id::warrantyDocument), nullptr);
    app.prompts.answerNext(QStringLiteral("Supprimer"));
    QTest::mouseClick(find<QPushButton>(editor, Id::warrantyDelete), Qt::LeftButton);
    // The tab exists only while a legal draft does, so the selection must move elsewhere when the
    // last one goes. The section's own state and the checked button are both tested, as one could
    // change without the other.
    EXPECT_EQ(tab(editor, QString::fromUtf8("Légale")), nullptr);
    EXPECT_EQ(editor.warrantySection()->tab(), WarrantyKind::manufacturer);
    EXPECT_TRUE(tab(editor, QStringLiteral("Fabricant"))->isChecked());
}

TEST(ItemEditorWarranties, TypingInARowKeepsItsFieldAndEditsTheDraftInPlace)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    auto* provider = find<QLineEdit>(editor, Id::warrantyProvider);
    QTest::keyClicks(provider, QStringLiteral("Bosch"));
    // A row built again at each keystroke would lose the focus and the cursor. find() delivers
    // pending deletions first, so a replaced field could not be returned in place of the new one.
    EXPECT_EQ(find<QLineEdit>(editor, Id::warrantyProvider), provider); // not built again
    EXPECT_EQ(editor.form().warrantyDrafts().first().providerName, QStringLiteral("Bosch"));
    auto* alert = find<QComboBox>(editor, Id::warrantyAlert);
    EXPECT_EQ(alert->currentText(), QStringLiteral("1 mois"));
    // Emits the signal a user's choice sends; setCurrentIndex() would change the text without
    // emitting activated(). The entry at index 1 stands for a lead of 1 day.
    alert->activated(1);
    EXPECT_EQ(editor.form().warrantyDrafts().first().alertLeadDays, 1);
}

// What "Début" and "Fin" show is what the draft holds: a start moved past the end takes the end along.
TEST(ItemEditorWarranties, AStartMovedPastTheEndTakesTheEndAlong)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    auto* start = find<QDateEdit>(editor, Id::warrantyStart);
    auto* end = find<QDateEdit>(editor, Id::warrantyEnd);
    ASSERT_TRUE(start && end);
    const Calendar& calendar = app.services.calendar;
    // Reads the draft afresh at each call and turns its two instants into days of the services'
    // calendar, the unit the date fields show. Comparing the instants themselves would also
    // compare their time of day.
    const auto held = [&] {
        const WarrantyDraft& d = editor.form().warrantyDrafts().first();
        return std::pair { calendar.date(d.startDate), calendar.date(d.endDate) };
    };
    const QDate oldEnd = held().second;
    ASSERT_EQ(end->date(), oldEnd);

    // Before the end: the end stays.
    start->setDate(oldEnd.addDays(-10));
    // A start 10 days before the old end leaves the end alone: the warranty gets shorter, it is
    // not shifted.
    EXPECT_EQ(held(), std::pair(oldEnd.addDays(-10), oldEnd));
    EXPECT_EQ(end->date(), oldEnd);

    // Past the end: both show the new start, and both hold it.
    const QDate later = oldEnd.addMonths(3);
    start->setDate(later);
    // The end lands on the new start, not three months later than it was with the old length kept:
    // start and end are the same day.
    EXPECT_EQ(held(), std::pair(later, later));
    EXPECT_EQ(start->date(), later);
    EXPECT_EQ(end->date(), later);
    // The end field's minimum follows the start, which is what stops the attempt below: the day
    // before the start is out of range, so the draft keeps its end.
    EXPECT_EQ(end->minimumDate(), later);
    // "Fin" still cannot go before "Début".
    end->setDate(later.addDays(-1));
    EXPECT_EQ(held().second, later);

    // A draft whose end lies before its start (as stored) shows that end, not the start.
    QList<WarrantyDraft> drafts = editor.form().warrantyDrafts();
    // The drafts are changed in a copy and set as a whole, the way a form filled from the store
    // would bring them, without passing through the date fields and their limits.
    drafts.first().endDate = drafts.first().startDate.addDays(-30);
    editor.form().setWarrantyDrafts(drafts);
    // A date field cannot show a day below its minimum, so the minimum set by the start has to
    // give way here. Otherwise the field would show the start while the draft held a day 30 days
    // earlier.
    EXPECT_EQ(end->date(), later.addDays(-30));
}

// An empty currency chooses nothing in "Devise"; a known code and one missing from the list show as held.
TEST(ItemEditorPurchase, TheCurrencyPickerShowsTheCurrencyHeld)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    auto* currency = find<QComboBox>(editor, Id::currency);
    ASSERT_NE(currency, nullptr);
    // The order matters: the last case empties the currency after an unlisted code was shown, so
    // the picker must return to no choice and not stay on the previous code.
    const struct {
        const char* held;
        QString shown;
    } cases[] = { { "", "" }, { "EUR", "EUR" }, { "XQQ", "XQQ" }, { "", "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        editor.form().setCurrency(QString::fromLatin1(c.held));
        EXPECT_EQ(currency->currentText(), c.shown);
        // Showing a currency must not write one back. If the picker fell on its first entry for an
        // empty or unknown code, the form would change without the user touching it.
        EXPECT_EQ(editor.form().currency(), QString::fromLatin1(c.held));
    }
    EXPECT_EQ(currency->findText(QString()), -1); // no empty choice was added
    // The opposite direction: a choice in the picker reaches the form. Were "CHF" not in the list,
    // findText() would give -1 and the check below would fail.
    currency->setCurrentIndex(currency->findText(QStringLiteral("CHF")));
    EXPECT_EQ(editor.form().currency(), QStringLiteral("CHF"));
}

// Walks one editor through the states, each case starting from what the previous one left. Active
// comes last, so that it checks that fields shown before are hidden again, not merely that they
// start hidden.
TEST(ItemEditorLifecycle, TheExitDateAndResalePriceFollowTheState)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    struct Case {
        LifecycleStatus state;
        bool exitDate;
        bool resalePrice;
    };
    for (const Case& c : { Case { LifecycleStatus::sold, true, true }, Case { LifecycleStatus::given, true, false },
             Case { LifecycleStatus::discarded, true, false }, Case { LifecycleStatus::active, false, false } }) {
        SCOPED_TRACE(int(c.state));
        editor.form().setLifecycle(c.state);
        EXPECT_EQ(!find(editor, Id::lifecycleDate)->isHidden(), c.exitDate);
        // The price field is hidden through its parent widget, and isHidden() on the field itself
        // would stay false, so the parent is what has to be asked.
        EXPECT_EQ(!find(editor, Id::resalePrice)->parentWidget()->isHidden(), c.resalePrice);
    }
    // Showing the exit date stores nothing.
    EXPECT_EQ(editor.form().lifecycleDate(), std::nullopt);
}

// Follows the same contract through two editors. In a new item's form it only waits in the pending
// list, as there is no stored item to attach it to; with a stored item the link is written at
// once, outside the form's save.
TEST(ItemEditorContracts, ANewItemCollectsContractsAStoredItemAttachesAndDetachesAtOnce)
{
    AppServicesFixture app;
    ModelContext& context = *app.services.context;
    auto contract = [&](const QString& name) {
        auto* c = context.create<SharedWarrantyExtension>();
        c->setContractName(name);
        return c;
    };
    SharedWarrantyExtension* home = contract(QStringLiteral("Multirisque habitation"));
    contract(QStringLiteral("Assurance carte"));
    auto* item = context.create<WarrantyItem>();
    item->setTitle(QStringLiteral("Four"));
    context.save();
    // Emits aboutToShow() in place of opening the menu, so that the editor brings the entries up
    // to date before they are read. A dash stands for the separator, which has no text of its own.
    const auto menuTexts = [](QWidget& editor) {
        QMenu* menu = find<QToolButton>(editor, Id::contractsMenu)->menu();
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
        return texts;
    };
    // Does nothing when no entry has this name; the check after each call would then fail. The
    // loop walks the list returned by actions(), not the menu itself, which a triggered entry may
    // change.
    const auto choose = [](QWidget& editor, const QString& name) {
        QMenu* menu = find<QToolButton>(editor, Id::contractsMenu)->menu();
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == name)
                action->trigger();
    };

    // A new item: the menu lists the contracts by name; a chosen one waits, its cross removes it.
    ItemEditorView fresh(app.services, std::nullopt, {});
    // The names come in alphabetical order although "Multirisque habitation" was created first.
    EXPECT_EQ(menuTexts(fresh), (QStringList { "Assurance carte", "Multirisque habitation", "—", "Nouveau contrat…" }));
    choose(fresh, QStringLiteral("Multirisque habitation"));
    ASSERT_EQ(fresh.form().contratsEnAttente().size(), 1);
    // A contract already waiting is no longer offered, so it cannot be chosen twice.
    EXPECT_EQ(menuTexts(fresh), (QStringList { "Assurance carte", "—", "Nouveau contrat…" }));
    // The stored contract is untouched until the new item is saved, which is also why its cross
    // asks for no confirmation below.
    EXPECT_TRUE(home->coveredItems().isEmpty());
    QTest::mouseClick(find<QToolButton>(fresh, Id::contractDetach), Qt::LeftButton);
    EXPECT_TRUE(fresh.form().contratsEnAttente().isEmpty());
    EXPECT_TRUE(app.prompts.alerts().isEmpty());

    // A stored item: chosen is attached at once; the cross asks, and "Détacher" detaches.
    ItemEditorView stored(app.services, item->id(), {});
    choose(stored, QStringLiteral("Multirisque habitation"));
    EXPECT_EQ(home->coveredItems(), QList<WarrantyItem*> { item });
    app.prompts.answerNext(QString::fromUtf8("Détacher"));
    QTest::mouseClick(find<QToolButton>(stored, Id::contractDetach), Qt::LeftButton);
    EXPECT_TRUE(home->coveredItems().isEmpty());
    // A single title in the list: only the detachment from the stored item asked, neither the
    // choice nor anything in the first editor.
    EXPECT_EQ(app.prompts.alertTitles(),
        QStringList { QString::fromUtf8("Détacher « Multirisque habitation » de cet appareil ?") });
    // Attaching and detaching were both written straight away, so neither leaves the form with
    // anything to save.
    EXPECT_FALSE(stored.hasUnsavedInput());
}

// Needs a real active window, unlike the tests that never show the editor: the Return shortcut is
// delivered by focus and window activation.
TEST(ItemEditorActions, SaveIsOfferedToTheMenuOnlyWithATitleAndReturnSavesOutsideTheNotes)
{
    AppServicesFixture app;
    QWidget window;
    int closed = 0;
    auto* editor = new ItemEditorView(
        app.services, std::nullopt, [&] { ++closed; }, &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); // shortcuts answer in the active window
    // Looks up the published actions at each call, since the editor may publish a new value when
    // the title changes; a pointer kept from before could be out of date.
    const auto published = [&] {
        return FocusedValues::forWindow(&window)->value<ItemDocumentActions>(FocusedKeys::itemDocumentActions);
    };
    ASSERT_NE(published(), nullptr);
    EXPECT_FALSE(published()->save);
    EXPECT_EQ(find<QPushButton>(*editor, Id::save)->toolTip(),
        QString::fromUtf8("Renseignez les champs marqués « Requis » pour enregistrer."));

    // Return in the notes is a new line; in the title field it saves once a title exists.
    auto* notes = find<QPlainTextEdit>(*editor, Id::notes);
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_Return);
    // The line break went into the text and no save was tried. The form now holds a note but still
    // no title, so the next Return also checks that other input is not enough to save.
    EXPECT_EQ(editor->form().notes(), QStringLiteral("\n"));
    auto* title = find<QLineEdit>(*editor, Id::title);
    title->setFocus();
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(closed, 0);
    QTest::keyClicks(title, QStringLiteral("Perceuse"));
    ASSERT_NE(published(), nullptr);
    EXPECT_TRUE(published()->save);
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(closed, 1);
    // One item for the whole test: the two earlier presses of Return stored nothing.
    EXPECT_EQ(app.services.context->fetch<WarrantyItem>().size(), 1);
}

TEST(ItemEditorActions, QuickCreationSelectsTheNewRecordAndIsOfferedOnlyWithAnEditor)
{
    AppServicesFixture app;
    // Set before the editor is built, because the buttons are left out at that moment, not
    // disabled.
    app.services.screens->referenceEditor = nullptr;
    {
        ItemEditorView editor(app.services, std::nullopt, {});
        for (const char* create : { Id::createVendor, Id::createBuyer, Id::createManufacturer })
            EXPECT_EQ(find(editor, create), nullptr) << create; // no reference editor to open
    }
    // A reference editor that stores a vendor as soon as it is opened.
    QList<ScreenFactories::ReferenceKind> asked;
    // The factory notes each kind it is asked for and opens a sheet for a vendor only. Returning
    // null for the others is allowed: the editor then has nothing to open and must carry on.
    app.services.screens->referenceEditor
        = [&asked](AppServices& services, QWidget* parent, ScreenFactories::ReferenceKind kind, std::optional<QUuid>,
              std::function<void(QUuid)> onSave) -> QDialog* {
        asked.append(kind);
        if (kind != ScreenFactories::ReferenceKind::vendor)
            return nullptr;
        auto* sheet = new QDialog(parent);
        // The vendor is created when the sheet finishes, here through accept(). It is saved before
        // onSave receives its identifier, so the editor can find the record by that identifier.
        QObject::connect(sheet, &QDialog::finished, sheet, [&services, onSave] {
            auto* vendor = services.context->create<Vendor>();
            vendor->setCompanyName(QStringLiteral("Darty"));
            services.context->save();
            onSave(vendor->id());
        });
        return sheet;
    };
    ItemEditorView editor(app.services, std::nullopt, {});
    QTest::mouseClick(find<QPushButton>(editor, Id::createVendor), Qt::LeftButton);
    // The click has returned while the sheet is still open, so the editor does not block in
    // exec(). The sheet is found because the editor passes itself, or a widget inside it, as the
    // parent.
    auto* sheet = editor.findChild<QDialog*>();
    ASSERT_NE(sheet, nullptr);
    sheet->accept();
    ASSERT_NE(editor.form().vendor(), nullptr);
    EXPECT_EQ(editor.form().vendor()->companyName(), QStringLiteral("Darty"));
    // Both sides are checked: the form holds the new vendor, and the picker lists a record that
    // did not exist when the editor was built.
    EXPECT_EQ(find<QComboBox>(editor, Id::vendor)->currentText(), QStringLiteral("Darty"));
    // Each other button asks for its own kind.
    QTest::mouseClick(find<QPushButton>(editor, Id::createBuyer), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(editor, Id::createManufacturer), Qt::LeftButton);
    EXPECT_EQ(asked,
        (QList { ScreenFactories::ReferenceKind::vendor, ScreenFactories::ReferenceKind::buyer,
            ScreenFactories::ReferenceKind::manufacturer }));
}

TEST(ItemEditorActions, ASerialImageTooLargeIsRefusedInTheSerialAlert)
{
    AppServicesFixture app;
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("label.png"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size to be refused. resize() sets the length
        // without the test having to build that much data, and the block closes the file before
        // the editor reads it.
        file.resize(AttachmentLimits::maximumBytes + 1);
    }
    ItemEditorView editor(app.services, std::nullopt, {});
    // A value typed beforehand shows that the refusal leaves the field alone; an empty one could
    // not tell "kept" from "cleared".
    editor.form().setSerialNumber(QStringLiteral("typed"));
    app.prompts.answerNextFile(big);
    QTest::mouseClick(find<QPushButton>(editor, Id::scanSerial), Qt::LeftButton);
    ASSERT_EQ(app.prompts.alertTitles(), QStringList { QString::fromUtf8("Numéro de série") });
    EXPECT_FALSE(app.prompts.alerts().first().alert.message.isEmpty());
    EXPECT_EQ(editor.form().serialNumber(), QStringLiteral("typed"));
    // A cancelled panel shows nothing.
    QTest::mouseClick(find<QPushButton>(editor, Id::scanSerial), Qt::LeftButton);
    // No file was queued for the second click, which stands for a cancelled panel. The count stays
    // at the one alert of the refused image.
    EXPECT_EQ(app.prompts.alerts().size(), 1);
}

TEST(ItemEditorWarranties, ADocumentIsAttachedReplacedAndRemovedWithItsExtension)
{
    AppServicesFixture app;
    QTemporaryDir dir;
    ItemEditorView editor(app.services, std::nullopt, {});
    // Kept to check further down that attaching a document edits this draft in place and does not
    // put another one in its position.
    const QUuid draft = editor.form().warrantyDrafts().first().id;
    EXPECT_EQ(buttonTexts(editor, Id::warrantyDocument), QStringList { QString::fromUtf8("Joindre…") });
    EXPECT_EQ(find(editor, Id::warrantyDocumentAttached), nullptr);

    app.prompts.answerNextFile(
        writeTestFile(dir, QStringLiteral("garantie.pdf"), QByteArrayLiteral("%PDF-1.4 garantie")));
    QTest::mouseClick(find<QPushButton>(editor, Id::warrantyDocument), Qt::LeftButton);
    // The bytes may arrive after the click has returned, so the test runs the event loop until the
    // draft holds them. The checks that follow depend on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.form().warrantyDrafts().first().documentData.has_value(); }));
    EXPECT_EQ(editor.form().warrantyDrafts().first().id, draft);
    EXPECT_EQ(editor.form().warrantyDrafts().first().documentFileExtension, QStringLiteral("pdf"));
    EXPECT_TRUE(editor.hasUnsavedInput());
    EXPECT_EQ(buttonTexts(editor, Id::warrantyDocument), QStringList { QString::fromUtf8("Remplacer…") });
    ASSERT_NE(find(editor, Id::warrantyDocumentAttached), nullptr);
    EXPECT_TRUE(showsText(editor, QStringLiteral("Document joint")));

    // "Retirer" is destructive, in red; it clears the bytes and the extension: the form is back
    // to what it loaded.
    EXPECT_EQ(
        find<QPushButton>(editor, Id::warrantyDocumentRemove)->palette().color(QPalette::ButtonText), dsDestructive());
    QTest::mouseClick(find<QPushButton>(editor, Id::warrantyDocumentRemove), Qt::LeftButton);
    const WarrantyDraft& removed = editor.form().warrantyDrafts().first();
    EXPECT_FALSE(removed.documentData.has_value());
    EXPECT_FALSE(removed.documentFileExtension.has_value());
    EXPECT_EQ(removed.documentIdentity(), 0u);
    // The form compares its content with what it loaded and does not merely remember that
    // something was edited. An extension left behind without its bytes would keep it marked as
    // changed.
    EXPECT_FALSE(editor.hasUnsavedInput());
    EXPECT_EQ(buttonTexts(editor, Id::warrantyDocument), QStringList { QString::fromUtf8("Joindre…") });
    EXPECT_EQ(find(editor, Id::warrantyDocumentRemove), nullptr);
    EXPECT_EQ(find(editor, Id::warrantyDocumentAttached), nullptr);
}

// The legal warranty's text and the seller's legal note read in the callout font, not caption.
TEST(ItemEditorWarranties, LegalTextsUseTheCalloutFont)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    editor.form().addWarrantyDraft(WarrantyKind::legal);
    editor.form().addWarrantyDraft(WarrantyKind::seller);
    QTest::mouseClick(tab(editor, QString::fromUtf8("Légale")), Qt::LeftButton);
    // The labels are listed directly below, without find(), so the pending deletions have to be
    // delivered here; labels of the previous tab could otherwise be among them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QFont callout = DSFont::style(DSTextStyle::callout);
    int legal = 0;
    for (const QLabel* label : editor.findChildren<QLabel*>())
        if (label->text().startsWith(QString::fromUtf8("Imposée au vendeur par la loi"))) {
            EXPECT_EQ(label->font(), callout);
            ++legal;
        }
    // Without this count the test would pass when no label starts with the expected words, as the
    // loop would then compare nothing.
    EXPECT_GT(legal, 0);
    QTest::mouseClick(tab(editor, QStringLiteral("Vendeur")), Qt::LeftButton);
    const auto* note = find<QLabel>(editor, Id::warrantySellerNote);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->font(), callout);
}

TEST(ItemEditorReceipt, TheSectionShowsTheReceiptTheProgressAndTheRecognisedText)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    // Dereferences the result at once: the receipt section's widgets exist from the start and are
    // shown or hidden, unlike the warranty rows, whose absence is tested with null.
    const auto shown = [&](const char* name) { return !find(editor, name)->isHidden(); };
    EXPECT_TRUE(shown(Id::chooseReceipt));
    for (const char* name :
        { Id::receiptAttached, Id::receiptProgress, Id::receiptProgressBar, Id::ocrDisclosure, Id::ocrText })
        EXPECT_FALSE(shown(name)) << name;

    // While recognising: a spinner until two pages are known, then a bar of the pages done.
    auto* bar = find<QProgressBar>(editor, Id::receiptProgressBar);
    auto* progress = find<QLabel>(editor, Id::receiptProgress);
    struct Case {
        std::optional<ItemFormViewModel::Avancement> avancement;
        bool determinate;
        int value;
        QString text;
    };
    editor.form().setIsScanning(true);
    // The text names the page being read, the bar counts the pages finished. With 1 of 3 done it
    // reads "Page 2 sur 3" and the bar stands at 1. A single page, 0 of 1, is shown like an
    // unknown total, since a bar could only jump from empty to full.
    for (const Case& c : { Case { std::nullopt, false, 0, QString::fromUtf8("Analyse OCR…") },
             Case { ItemFormViewModel::Avancement { 0, 1 }, false, 0, QString::fromUtf8("Analyse OCR…") },
             Case { ItemFormViewModel::Avancement { 0, 3 }, true, 0, QStringLiteral("Page 1 sur 3") },
             Case { ItemFormViewModel::Avancement { 1, 3 }, true, 1, QStringLiteral("Page 2 sur 3") } }) {
        SCOPED_TRACE(c.text.toStdString());
        editor.form().setAvancementOCR(c.avancement);
        EXPECT_TRUE(shown(Id::receiptProgressBar));
        EXPECT_EQ(progress->text(), c.text);
        // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator, so a maximum
        // above 0 is what tells a measured bar from a spinner.
        EXPECT_EQ(bar->maximum() > 0, c.determinate);
        if (c.determinate) {
            EXPECT_EQ(bar->maximum(), c.avancement->total);
            EXPECT_EQ(bar->value(), c.value);
            EXPECT_EQ(bar->width(), 160);
        }
    }
    // The last progress, 1 of 3, is still set in the form: the end of the scan alone must hide the
    // label and the bar.
    editor.form().setIsScanning(false);
    EXPECT_FALSE(shown(Id::receiptProgress));
    EXPECT_FALSE(shown(Id::receiptProgressBar));

    // A receipt with its text: "Document joint" and the text group, collapsed.
    editor.form().setReceiptData(QByteArrayLiteral("ticket"));
    editor.form().setOcrText(QStringLiteral("TOTAL 12,00"));
    EXPECT_TRUE(shown(Id::receiptAttached));
    EXPECT_TRUE(shown(Id::ocrDisclosure));
    EXPECT_FALSE(shown(Id::ocrText));
    QTest::mouseClick(find<QToolButton>(editor, Id::ocrDisclosure), Qt::LeftButton);
    EXPECT_TRUE(shown(Id::ocrText));
    // Emptying the text in place empties the form's text and hides the group.
    find<QPlainTextEdit>(editor, Id::ocrText)->clear();
    // Clearing the field has to reach the form first; the group then hides because the form has no
    // text left, though it had been opened.
    EXPECT_EQ(editor.form().ocrText(), QString());
    EXPECT_FALSE(shown(Id::ocrDisclosure));
    EXPECT_FALSE(shown(Id::ocrText));
}

TEST(ItemEditorContracts, ANewContractStartsCoveringTheStoredItemButNotANewOne)
{
    AppServicesFixture app;
    auto* item = app.services.context->create<WarrantyItem>();
    item->setTitle(QStringLiteral("Four"));
    app.services.context->save();
    // The contract editor's covered items when "Nouveau contrat…" opens it.
    const auto newContract = [](QWidget& editor) {
        QMenu* menu = find<QToolButton>(editor, Id::contractsMenu)->menu();
        emit menu->aboutToShow();
        EXPECT_EQ(menu->actions().size(), 1); // no contract stored: no divider either
        menu->actions().last()->trigger();
        auto* sheet = editor.findChild<SharedContractEditor*>();
        EXPECT_NE(sheet, nullptr);
        const QSet<QUuid> covered = sheet ? sheet->selectedItemIDs() : QSet<QUuid>();
        // The sheet goes without being accepted, so no contract is stored and the second call
        // again finds a menu with a single entry.
        delete sheet;
        return covered;
    };
    ItemEditorView fresh(app.services, std::nullopt, {});
    EXPECT_EQ(newContract(fresh), QSet<QUuid>());
    ItemEditorView stored(app.services, item->id(), {});
    EXPECT_EQ(newContract(stored), QSet<QUuid> { item->id() });
}

TEST(ItemEditorActions, OnlyANewItemCountsTowardsTheReviewRequest)
{
    AppServicesFixture app;
    // The first launch lies 400 days before the pinned time that the prompt also takes as now, so
    // the age of the installation is the same at each run.
    app.services.defaults->set(ReviewPrompt::firstLaunchDateKey, AppServicesFixture::pinnedNow().addDays(-400));
    ReviewPrompt prompt(*app.services.defaults, [] { return AppServicesFixture::pinnedNow(); });
    app.services.reviewPrompt = &prompt;
    {
        ItemEditorView editor(app.services, std::nullopt, [] {});
        editor.form().setTitle(QStringLiteral("Perceuse"));
        editor.save();
    }
    EXPECT_EQ(prompt.pendingRequest(), 1);
    // The second editor opens the very item the first one stored, so its save is an edit and the
    // pending request must stay at 1.
    const QUuid saved = app.services.context->fetch<WarrantyItem>().first()->id();
    {
        ItemEditorView editor(app.services, saved, [] {});
        editor.form().setTitle(QStringLiteral("Perceuse à percussion"));
        editor.save();
    }
    EXPECT_EQ(prompt.pendingRequest(), 1);
    // The prompt is a local declared after app and is destroyed before it; the services must not
    // keep a pointer to it.
    app.services.reviewPrompt = nullptr;
}

TEST(ItemEditorActions, ASerialNumberReadFromAnImageFillsTheFirstCandidateOrSaysNoneWasFound)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    struct Case {
        const char* name;
        QByteArray image;
    };
    const Case cases[] = {
        { "two numbers", ReceiptDrawing::png({ QStringLiteral("S/N: XK12345B"), QStringLiteral("S/N: QP98765Z") }) },
        { "no number", ReceiptDrawing::png({ QStringLiteral("Bonjour") }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.form().setSerialNumber(QStringLiteral("typed"));
        // The expected numbers come from reading the same image directly, not from the strings
        // drawn into it: recognition may read a character differently, and the editor has only to
        // agree with the reader.
        const QStringList candidates = SerialNumberScanning::read(c.image);
        // Alerts pile up over the cases, so each one is measured against the count before it:
        // exactly one more, whether a number was found or not.
        const qsizetype before = app.prompts.alerts().size();
        QFuture<void> reading = editor.readSerialNumber(c.image);
        // The reading runs apart from the test, which keeps the event loop turning meanwhile.
        // Recognition can be slow, hence up to 60 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return reading.isFinished(); }, 60000));
        ASSERT_EQ(app.prompts.alerts().size(), before + 1);
        const PromptService::Alert& alert = app.prompts.alerts().last().alert;
        EXPECT_EQ(alert.title, QString::fromUtf8("Numéro de série"));
        if (candidates.isEmpty()) {
            EXPECT_EQ(alert.message, QStringLiteral("Aucun numéro lisible sur cette image."));
            EXPECT_EQ(editor.form().serialNumber(), QStringLiteral("typed"));
        } else {
            // With at least two candidates, the next check really shows that the first is taken;
            // with one, any choice would pass.
            EXPECT_GE(candidates.size(), 2) << candidates.join(QLatin1Char(',')).toStdString();
            EXPECT_EQ(editor.form().serialNumber(), candidates.first());
            EXPECT_EQ(alert.message, QString::fromUtf8("Numéro trouvé : ") + candidates.first());
        }
    }
}

TEST(ItemEditorTags, ChipsToggleTheirOwnTagByIdentifier)
{
    AppServicesFixture app;
    {
        // Opened before a tag is stored, in its own block, so that this editor is gone when the
        // tags are created.
        ItemEditorView empty(app.services, std::nullopt, {});
        EXPECT_FALSE(find(empty, Id::noTags)->isHidden()); // "Aucun tag disponible."
    }
    ModelContext& context = *app.services.context;
    auto tag = [&](const QString& name) {
        auto* t = context.create<ItemTag>();
        t->setName(name);
        return t;
    };
    // Two tags of one name are two chips.
    const QList<QUuid> ids { tag(QStringLiteral("Cuisine"))->id(), tag(QStringLiteral("Cuisine"))->id(),
        tag(QStringLiteral("Atelier"))->id() };
    context.save();
    ItemEditorView editor(app.services, std::nullopt, {});
    EXPECT_TRUE(find(editor, Id::noTags)->isHidden());
    // Finds a chip through the identifier in its object name. The label would not do: the first
    // two tags are both called "Cuisine".
    const auto chip = [&](int i) {
        const QString name = QLatin1String(Id::tagPrefix) + TextKit::uuidText(ids[i]);
        return find<TagChip>(editor, name.toLatin1().constData());
    };
    struct Press {
        int chip;
        QSet<QUuid> selected;
    };
    // Each press builds on the last: chip 1, then 2, then 0 are added, and pressing 1 again
    // removes it, leaving 0 and 2. The first press already tells the twins apart, as chip 0 must
    // stay unselected.
    for (const Press& p : { Press { 1, { ids[1] } }, Press { 2, { ids[1], ids[2] } },
             Press { 0, { ids[0], ids[1], ids[2] } }, Press { 1, { ids[0], ids[2] } } }) {
        SCOPED_TRACE(p.chip);
        ASSERT_NE(chip(p.chip), nullptr);
        chip(p.chip)->click();
        EXPECT_EQ(editor.form().selectedTagIDs(), p.selected);
        for (int i = 0; i < ids.size(); ++i)
            EXPECT_EQ(chip(i)->isSelected(), p.selected.contains(ids[i])) << i;
    }
}

TEST(ItemEditorActions, TheWheelScrollsPastPickersAndSteppersWithoutChangingThem)
{
    AppServicesFixture app;
    ItemEditorView editor(app.services, std::nullopt, {});
    // One notch downwards: 120 is the unit of a standard wheel step. Sent straight to the control,
    // the event passes its event filters without the editor being shown or the pointer being over
    // it.
    const auto wheel = [](QWidget* control) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(control, &event);
    };
    // A warranty row made after the editor opened is guarded too.
    QTest::mouseClick(tab(editor, QStringLiteral("Vendeur")), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(editor, Id::warrantyAdd), Qt::LeftButton);
    // The seller draft just added is the last in the list, and its tab is the one selected, so the
    // alert picker found in the loop is the one of its row.
    const auto before = editor.form().warrantyDrafts().last().alertLeadDays;
    for (const char* name : { Id::lifecycle, Id::duration, Id::currency, Id::purchaseDate, Id::warrantyAlert }) {
        SCOPED_TRACE(name);
        wheel(find(editor, name));
    }
    // These are the values a new form starts with. A combo box, a spin box or a date field left to
    // itself would take a step on such an event, so each of them would show a change.
    EXPECT_EQ(editor.form().lifecycle(), LifecycleStatus::active);
    EXPECT_EQ(editor.form().duration(), 24);
    EXPECT_EQ(editor.form().currency(), QStringLiteral("EUR"));
    EXPECT_EQ(editor.form().purchaseDate(), AppServicesFixture::pinnedNow());
    EXPECT_EQ(editor.form().warrantyDrafts().last().alertLeadDays, before);
}
} // namespace
