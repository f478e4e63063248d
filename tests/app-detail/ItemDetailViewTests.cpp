// The item detail page on screen (offscreen), driven by its object names.
#include "DetailFixture.h"
#include "design/DSColor.h"
#include "detail/DetailIdentifiers.h"
#include "detail/ItemDetailModel.h"
#include "detail/ItemDetailView.h"
#include "models/ListActions.h"
#include "shell/FocusedValues.h"
#include "shell/ScreenFactories.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <functional>

namespace
{
// Looks through all descendants of root, not just direct children, and gives the first one with
// that object name and type T, or null when there is none. With the default T any widget matches,
// which suits the checks that a control exists or not. A null result means the widget was never
// built or is already deleted; a hidden one is still found, so visibility has to be checked
// separately.
template <class T = QWidget> T* find(QWidget& root, const QString& name)
{
    return root.findChild<T*>(name);
}

// Gives the keys of the sections on the page, the prefix cut off their object names, in the order
// findChildren meets them. The tests compare whole lists, so a missing section, an extra one or a
// changed order all fail.
QStringList shownSections(QWidget& page)
{
    QStringList keys;
    const QString prefix = QString::fromLatin1(DetailIds::sectionPrefix);
    for (QWidget* w : page.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show if the page did, so a section hidden on
        // its own is left out while the page itself may be hidden.
        if (w->objectName().startsWith(prefix) && w->isVisibleTo(&page))
            keys.append(w->objectName().mid(prefix.size()));
    }
    return keys;
}

// Adds nothing to DetailFixture, from which the helpers such as item(), save() and context() are
// reached; it gives these tests a suite name of their own.
class ItemDetailViewTest : public DetailFixture
{
};

TEST_F(ItemDetailViewTest, AFullItemShowsEverySectionAndTheToolbar)
{
    WarrantyItem* i = item(QStringLiteral("Lave-linge"));
    i->setManufacturer(manufacturer(QStringLiteral("Bosch")));
    // Typed with spaces and parentheses on purpose: the call link keeps only the plus sign and the
    // digits, "+33 (0)1 40 10" giving tel:+33014010, while the accessible description keeps the
    // number as typed.
    i->manufacturer()->setSupportPhone(QStringLiteral("+33 (0)1 40 10"));
    i->manufacturer()->setWebsiteURL(QStringLiteral("www.bosch.fr"));
    i->setVendorEntity(vendor(QStringLiteral("Darty"), QStringLiteral("sav@darty.fr"), QStringLiteral("01 23")));
    i->setBuyer(buyer(QStringLiteral("Léa"), QStringLiteral("Martin")));
    i->setTags({ tag(QStringLiteral("Cuisine")) });
    i->setNotes(QStringLiteral("Filtre à nettoyer"));
    warranty(i, WarrantyKind::manufacturer, paris(2025, 3, 15), paris(2027, 3, 15));
    contract(QStringLiteral("Pack"), { i }, paris(2028, 1, 1));
    save();
    // Declared before the page, whose deletion callback holds a reference to it, so that it
    // outlives the page.
    int deletions = 0;
    ItemDetailView page(app.services, i->id(), [&](const QUuid&) { ++deletions; });
    page.resize(720, 900);
    page.show();

    EXPECT_EQ(shownSections(page),
        (QStringList { "coverage", "actions", "information", "manufacturer", "vendor", "buyer", "warranties",
            "contracts", "notifications", "documents", "notes" }));
    EXPECT_EQ(find<QLabel>(page, DetailIds::title)->text(), QStringLiteral("Lave-linge"));
    // Plain text keeps a title holding markup characters from being drawn as rich text.
    EXPECT_EQ(find<QLabel>(page, DetailIds::title)->textFormat(), Qt::PlainText);
    EXPECT_TRUE(find(page, DetailIds::tags));
    EXPECT_EQ(find<QPushButton>(page, DetailIds::manufacturerWebsite)->property("url").toUrl(),
        QUrl(QStringLiteral("https://www.bosch.fr")));
    EXPECT_EQ(find<QPushButton>(page, DetailIds::manufacturerCall)->property("url").toUrl(),
        QUrl(QStringLiteral("tel:+33014010")));
    EXPECT_EQ(find<QPushButton>(page, DetailIds::manufacturerCall)->accessibleDescription(),
        QStringLiteral("+33 (0)1 40 10"));
    EXPECT_EQ(find<QPushButton>(page, DetailIds::vendorMail)->property("url").toUrl(),
        QUrl(QStringLiteral("mailto:sav@darty.fr")));

    auto* remove = find<QAbstractButton>(page, DetailIds::remove);
    ASSERT_TRUE(remove);
    // click() runs the handler before it returns, so the count can be checked without a turn of
    // the event loop.
    remove->click();
    EXPECT_EQ(deletions, 1);
    // The page itself deletes nothing.
    EXPECT_EQ(context().fetchCount<WarrantyItem>(), 1);
}

TEST_F(ItemDetailViewTest, APageWithoutDeletionHasOnlyShareAndEdit)
{
    WarrantyItem* i = item(QStringLiteral("Radio"), paris(2015, 1, 1), 12);
    save();
    // The empty callback is what leaves the delete button out: the check below expects null from
    // find, so the button must not exist at all, rather than be hidden or disabled.
    ItemDetailView page(app.services, i->id(), {});
    EXPECT_TRUE(find(page, DetailIds::dossier));
    EXPECT_TRUE(find(page, DetailIds::edit));
    EXPECT_FALSE(find(page, DetailIds::remove));
    page.show();
    // The item has no vendor, buyer, contract or notes, so those sections are absent, while
    // warranties stays and shows its empty state instead.
    EXPECT_EQ(
        shownSections(page), (QStringList { "coverage", "information", "warranties", "notifications", "documents" }));
    EXPECT_TRUE(find(page, DetailIds::warrantiesEmpty));
    EXPECT_FALSE(find(page, DetailIds::divider));
}

TEST_F(ItemDetailViewTest, EditReplacesThePageUntilTheEditorCloses)
{
    WarrantyItem* i = item(QStringLiteral("Four"));
    save();
    // Filled by the factory below when the page asks for an editor, and empty until then, so it
    // may be called only after the edit click.
    std::function<void()> closeEditor;
    ScreenFactories::ItemEditorRequest asked;
    // Stands in for the real editor. It keeps the request so the test can read what the page asked
    // for and later close the editor through onClose, as an editor would.
    app.services.screens->itemEditor
        = [&](AppServices&, QWidget* parent, MainWindowState*, const ScreenFactories::ItemEditorRequest& request) {
              asked = request;
              closeEditor = request.onClose;
              // Parented to the widget the page hands over, so Qt's parent ownership deletes it
              // and the test has nothing to free.
              auto* editor = new QWidget(parent);
              editor->setObjectName(QStringLiteral("editor"));
              return editor;
          };
    ItemDetailView page(app.services, i->id(), {});
    page.show();
    FocusedValues* values = FocusedValues::forWindow(&page);
    // value() gives a pointer to the record published for this window, null when there is none;
    // the checks below use that to tell a published record from a withdrawn one.
    ASSERT_TRUE(values->value<ItemDocumentActions>(FocusedKeys::itemDocumentActions));

    find<QAbstractButton>(page, DetailIds::edit)->click();
    ASSERT_TRUE(page.editor());
    EXPECT_TRUE(page.editor()->isVisible());
    EXPECT_EQ(asked.itemId, i->id());
    EXPECT_TRUE(asked.inPlace);
    // The toolbar goes with the page, and so does the menu bar's record.
    EXPECT_FALSE(find(page, DetailIds::edit)->isVisible());
    EXPECT_FALSE(values->value<ItemDocumentActions>(FocusedKeys::itemDocumentActions));

    closeEditor();
    // The editor's removal is checked only after a turn of the event loop, since the close request
    // comes from the editor itself.
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.editor());
    EXPECT_TRUE(find(page, DetailIds::edit)->isVisible());
    // Looked up again rather than kept from before the edit, as the earlier record was withdrawn
    // when the editor opened.
    const auto* actions = values->value<ItemDocumentActions>(FocusedKeys::itemDocumentActions);
    ASSERT_TRUE(actions);
    // This item was given no receipt, and its record carries an empty save action; calling it
    // without a check would throw std::bad_function_call.
    EXPECT_FALSE(actions->save);
    // The menu bar's edit command opens the editor too.
    actions->edit();
    EXPECT_TRUE(page.model().showingEditor());
}

// A new title, alone, builds the header again and keeps every other section as it stands, shown
// or hidden behind the editor; any other change builds every section, the title's included.
TEST_F(ItemDetailViewTest, ANewTitleAloneBuildsOnlyTheHeaderAgain)
{
    WarrantyItem* i = item(QStringLiteral("Four"));
    i->setNotes(QStringLiteral("Filtre à nettoyer"));
    save();
    std::function<void()> closeEditor;
    app.services.screens->itemEditor
        = [&](AppServices&, QWidget* parent, MainWindowState*, const ScreenFactories::ItemEditorRequest& request) {
              closeEditor = request.onClose;
              return new QWidget(parent);
          };
    ItemDetailView page(app.services, i->id(), {});
    page.show();
    // A QPointer turns null once its widget is deleted. That is how the steps tell a section that
    // was built again from one that was kept, which a look at the text alone could not show.
    const auto section = [&](const char* key) {
        return QPointer<QWidget>(find(page, QString::fromLatin1(DetailIds::sectionPrefix) + QLatin1String(key)));
    };
    const auto title = [&] { return QPointer<QLabel>(find<QLabel>(page, DetailIds::title)); };
    // processEvents alone does not deliver deleteLater() requests when no event loop is running,
    // as here, so they are sent explicitly. Without this, replaced widgets would still be alive
    // and the null checks on the old pointers would fail.
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QStringList sections = shownSections(page);
    // When the change is saved: with the page on screen, with the editor open and the event loop
    // run before it closes, or with the editor closed straight after the save, before the page has
    // had a turn to react.
    enum Page { shown, behindTheEditor, closingWithItsSave };
    // The steps run in order on one page and one item, so each starts from what the previous one
    // left. Every title or note must therefore differ from the one before it, or there would be no
    // change to react to.
    const struct {
        const char* change;
        Page page;
        std::function<void()> make;
        bool onlyTheHeader;
    } steps[] = {
        { "a title", shown, [&] { i->setTitle(QStringLiteral("Four à pain")); }, true },
        { "a title behind the editor", behindTheEditor, [&] { i->setTitle(QStringLiteral("Four à pizza")); }, true },
        { "a title saved as the editor closes", closingWithItsSave, [&] { i->setTitle(QStringLiteral("Four à bois")); },
            true },
        { "the notes saved as the editor closes", closingWithItsSave,
            [&] { i->setNotes(QStringLiteral("Porte à changer")); }, false },
        { "two titles behind the editor", behindTheEditor,
            [&] {
                // Two saves pile up while the editor hides the page. Both touch only the title, so
                // together they still count as a title change and the other sections must survive.
                i->setTitle(QStringLiteral("Four"));
                save();
                i->setTitle(QStringLiteral("Four 2"));
            },
            true },
        { "a title with the notes", shown,
            [&] {
                // Both changes go in a single save, so the title must not hide the fact that the
                // notes changed too.
                i->setTitle(QStringLiteral("Four 3"));
                i->setNotes(QStringLiteral("Joint à changer"));
            },
            false },
        { "a title, then the notes behind the editor", behindTheEditor,
            [&] {
                // Split over two saves, the first being a title alone. The page has to add up what
                // changed behind the editor: going by the first save only, it would keep the old
                // notes.
                i->setTitle(QStringLiteral("Four 4"));
                save();
                i->setNotes(QStringLiteral("Porte à régler"));
            },
            false },
        { "the notes", shown, [&] { i->setNotes(QStringLiteral("Vitre fêlée")); }, false },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        // Taken before the change, so that after it they still refer to the old widgets, or to
        // nothing if those were deleted.
        const QPointer<QWidget> coverage = section("coverage");
        const QPointer<QWidget> notes = section("notes");
        const QPointer<QLabel> oldTitle = title();
        ASSERT_TRUE(coverage && notes && oldTitle);
        if (step.page != shown) {
            find<QAbstractButton>(page, DetailIds::edit)->click();
            ASSERT_TRUE(page.editor());
        }
        step.make();
        // Commits the step's last change; steps with a save of their own rely on this one for
        // their second change.
        save();
        if (step.page == behindTheEditor) {
            settle();
            EXPECT_EQ(title(), oldTitle); // nothing built while the editor hides the page
        }
        if (step.page != shown)
            closeEditor();
        settle();
        ASSERT_TRUE(title());
        EXPECT_EQ(title()->text(), i->title());
        EXPECT_EQ(page.windowTitle(), i->title());
        EXPECT_TRUE(title()->isVisible());
        // Expected in every step: the header is built again whether the title changed alone or
        // with other fields.
        EXPECT_FALSE(oldTitle);
        // When only the header is built again the old section must still be alive, so isNull() is
        // false; otherwise it must be gone.
        EXPECT_EQ(coverage.isNull(), !step.onlyTheHeader);
        EXPECT_EQ(notes.isNull(), !step.onlyTheHeader);
        EXPECT_EQ(shownSections(page), sections);
        // Looked up afresh, since the earlier pointer is null after a full rebuild. The check that
        // follows confirms that a label in it shows the stored notes, so a kept section is also an
        // up-to-date one.
        const auto* shownNotes = section("notes").data();
        ASSERT_TRUE(shownNotes);
        const QList<QLabel*> labels = shownNotes->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
            [&](const QLabel* l) { return l->text() == i->notes().value_or(QString()); }));
    }
}

TEST_F(ItemDetailViewTest, TogglesSaveInPressOrderAndTheReceiptOpensItsPreview)
{
    WarrantyItem* i = item(QStringLiteral("Télé"));
    // Not a readable PNG despite the extension set below, yet the preview must still open for it.
    i->setReceiptData(QByteArray("garbage"));
    i->setReceiptFileExtension(QStringLiteral("png"));
    i->setReceiptOCRText(QStringLiteral("Total"));
    save();
    // Replaced by a function that does nothing, so saving the toggles sets off no real
    // rescheduling.
    app.services.screens->rescheduleNotifications = [](AppServices&) {};
    ItemDetailView page(app.services, i->id(), {});
    page.show();
    const QString prefix = QString::fromLatin1(DetailIds::alertPrefix);
    // Both clicks come before any turn of the event loop, so the second must build on the first.
    // The stored list keeps press order: 30 then 0 gives { 30, 0 }, where sorting would give { 0,
    // 30 }.
    find<QPushButton>(page, prefix + "30")->click();
    find<QPushButton>(page, prefix + "0")->click();
    EXPECT_EQ(i->alertLeadDays(), (QList<qint64> { 30, 0 }));
    // The test never calls save() after the clicks, so the toggles must have saved by themselves.
    EXPECT_FALSE(context().hasChanges());
    QCoreApplication::processEvents();
    // Redrawn from the store: the toggles show the stored list.
    EXPECT_TRUE(find<QPushButton>(page, prefix + "30")->isChecked());
    EXPECT_TRUE(find<QPushButton>(page, prefix + "0")->isChecked());
    EXPECT_FALSE(find<QPushButton>(page, prefix + "7")->isChecked());
    // In the button toggle style: an on toggle is drawn on the accent fill, an off one is not.
    const auto fillOf = [&](const char* days) {
        auto* toggle = find<QPushButton>(page, prefix + days);
        // Samples a point 4 pixels from the left edge at mid-height, to read the fill rather than
        // the label.
        return toggle->grab().toImage().pixelColor(4, toggle->height() / 2).rgb();
    };
    EXPECT_EQ(fillOf("30"), dsAccent(page.palette()).rgb());
    EXPECT_NE(fillOf("7"), dsAccent(page.palette()).rgb());

    find<QPushButton>(page, DetailIds::documentPreview)->click();
    ASSERT_TRUE(page.receiptSheet());
    EXPECT_TRUE(page.model().showingDocument());
    // Closing the sheet from its own side must also reset the model's flag; a flag left on would
    // disagree with what is on screen.
    page.receiptSheet()->reject();
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.model().showingDocument());
    EXPECT_FALSE(page.receiptSheet());
}

// Sections built while the page is hidden (not shown yet, or put away) show with it, laid out.
TEST_F(ItemDetailViewTest, SectionsBuiltWhileHiddenShowWithThePage)
{
    WarrantyItem* a = item(QStringLiteral("Lave-linge"));
    WarrantyItem* b = item(QStringLiteral("Radio"), paris(2015, 1, 1), 12);
    save();
    ItemDetailView page(app.services, a->id(), {});
    page.resize(720, 900);
    // Gives the title only when its label exists, is visible and has a size; otherwise an empty
    // string. One comparison with the expected title thus covers content, visibility and layout.
    const auto shownTitle = [&] {
        page.show();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto* title = find<QLabel>(page, DetailIds::title);
        return title && title->isVisible() && !title->size().isEmpty() ? title->text() : QString();
    };
    EXPECT_EQ(shownTitle(), QStringLiteral("Lave-linge"));
    page.hide();
    // Changes the item while the page is put away, so the new sections are built under a hidden
    // parent and must appear at the next show().
    page.setItemId(b->id());
    EXPECT_EQ(shownTitle(), QStringLiteral("Radio"));
    EXPECT_EQ(
        shownSections(page), (QStringList { "coverage", "information", "warranties", "notifications", "documents" }));
}

TEST_F(ItemDetailViewTest, ShowingAnotherItemLeavesNothingOfTheFirst)
{
    WarrantyItem* a = item(QStringLiteral("Lave-linge"));
    a->setVendorEntity(vendor(QStringLiteral("Darty")));
    a->setTags({ tag(QStringLiteral("Cuisine")) });
    a->setNotes(QStringLiteral("Filtre à nettoyer"));
    warranty(a, WarrantyKind::manufacturer, paris(2025, 3, 15), paris(2027, 3, 15));
    SharedWarrantyExtension* pack = contract(QStringLiteral("Pack"), { a }, paris(2028, 1, 1));
    WarrantyItem* b = item(QStringLiteral("Radio"), paris(2015, 1, 1), 12);
    save();
    app.services.screens->itemEditor = [](AppServices&, QWidget* parent, MainWindowState*,
                                           const ScreenFactories::ItemEditorRequest&) { return new QWidget(parent); };
    QList<QUuid> deletions;
    ItemDetailView page(app.services, a->id(), [&](const QUuid& id) { deletions.append(id); });
    // Kept low so that the content is taller than the view and there is something to scroll.
    page.resize(720, 400);
    page.show();
    QCoreApplication::processEvents();
    FocusedValues* values = FocusedValues::forWindow(&page);
    // The new sections show, and the old ones go, with the next turn of the event loop.
    const auto shownTitle = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return find<QLabel>(page, DetailIds::title)->text();
    };
    // Kept for the whole test: changing the item replaces the contents, but the scroll area itself
    // must stay.
    auto* scroll = page.findChild<QScrollArea*>();
    scroll->verticalScrollBar()->setValue(200);
    ASSERT_GT(scroll->verticalScrollBar()->value(), 0);
    // Opens the contract's sheet through the model, giving the page one more thing tied to the
    // first item that the change of item must clear.
    page.model().setSelectedSharedExtension(pack->id());
    ASSERT_TRUE(page.contractSheet());

    page.setItemId(b->id());
    EXPECT_EQ(shownTitle(), QStringLiteral("Radio"));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Radio"));
    EXPECT_EQ(
        shownSections(page), (QStringList { "coverage", "information", "warranties", "notifications", "documents" }));
    EXPECT_FALSE(find(page, DetailIds::tags));
    EXPECT_TRUE(find(page, DetailIds::warrantiesEmpty));
    EXPECT_FALSE(page.contractSheet());
    EXPECT_FALSE(page.model().selectedSharedExtension());
    // Another item starts at the top, whereas a redraw of the same item, further down, keeps its
    // position.
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    find<QAbstractButton>(page, DetailIds::remove)->click();
    // The callback must receive the item now shown, not the one the page was constructed with.
    EXPECT_EQ(deletions, (QList<QUuid> { b->id() }));

    // A change to the first item leaves the page alone; one to the shown item redraws it where it
    // was scrolled to.
    a->setTitle(QStringLiteral("Sèche-linge"));
    save();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownTitle(), QStringLiteral("Radio"));
    scroll->verticalScrollBar()->setValue(100);
    // setValue() clamps to the scroll range, so this makes sure 100 was reachable before the
    // redraw is judged by it.
    ASSERT_EQ(scroll->verticalScrollBar()->value(), 100);
    b->setTitle(QStringLiteral("Radio-réveil"));
    save();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownTitle(), QStringLiteral("Radio-réveil"));
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 100);

    // From the editor of one item to the page of another: the editor goes, the page's record is back.
    find<QAbstractButton>(page, DetailIds::edit)->click();
    ASSERT_TRUE(page.editor());
    EXPECT_FALSE(values->value<ItemDocumentActions>(FocusedKeys::itemDocumentActions));
    page.setItemId(a->id());
    // Checked with no turn of the event loop in between: setItemId() itself must drop the editor
    // and bring the toolbar back.
    EXPECT_FALSE(page.editor());
    EXPECT_FALSE(page.model().showingEditor());
    EXPECT_TRUE(find(page, DetailIds::edit)->isVisible());
    EXPECT_TRUE(values->value<ItemDocumentActions>(FocusedKeys::itemDocumentActions));
    EXPECT_EQ(shownTitle(), QStringLiteral("Sèche-linge"));

    // The shown item deleted: the page withdraws its record; showing another brings it back.
    context().remove(a);
    // From here on the test leaves the pointer a alone, its item being deleted.
    save();
    QCoreApplication::processEvents();
    EXPECT_FALSE(values->value<ItemDocumentActions>(FocusedKeys::itemDocumentActions));
    // The button stays in the toolbar but is disabled, so find() still returns it and showing
    // another item can enable it again.
    EXPECT_FALSE(find(page, DetailIds::edit)->isEnabled());
    page.setItemId(b->id());
    EXPECT_TRUE(find(page, DetailIds::edit)->isEnabled());
    EXPECT_TRUE(values->value<ItemDocumentActions>(FocusedKeys::itemDocumentActions));
    EXPECT_EQ(shownTitle(), QStringLiteral("Radio-réveil"));

    // An identifier of no item: nothing of the previous item stays, its model gone with it.
    page.setItemId(QUuid::createUuid());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shownSections(page).isEmpty());
    EXPECT_FALSE(find(page, DetailIds::title));
}

TEST_F(ItemDetailViewTest, AFailedExportShowsItsAlertOnceAndClearsIt)
{
    WarrantyItem* i = item(QStringLiteral("Aspirateur"));
    save();
    ItemDetailView page(app.services, i->id(), {});
    // Queues the answer to the file prompt that the click brings up. The folder does not exist, so
    // writing the file there fails.
    app.prompts.answerNextFile(QStringLiteral("/nonexistent-folder/dossier.pdf"));
    find<QAbstractButton>(page, DetailIds::dossier)->click();
    ASSERT_EQ(app.prompts.alerts().size(), 1);
    EXPECT_EQ(app.prompts.alerts().first().alert.title, QStringLiteral("Partager le dossier"));
    // The error is cleared once its alert has been shown, so it cannot bring up the same alert a
    // second time.
    EXPECT_FALSE(page.model().exportError());
}
} // namespace
