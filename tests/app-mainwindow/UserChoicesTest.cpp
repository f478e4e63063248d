// What the window does on its own must never pass for what the user did, nor drop what the user
// typed or was told: selections moved by the list, the editor's input, the search's empty state,
// the pages of a record's items and the window's messages.
#include "MainWindowFixture.h"

#include "detail/DetailIdentifiers.h"
#include "editor/ItemEditorView.h"
#include "mainwindow/DetailColumn.h"
#include "mainwindow/ItemListColumn.h"
#include "mainwindow/ItemRowDelegate.h"
#include "mainwindow/MainToolbar.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "mainwindow/ReferentialItemsListView.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/ItemTag.h"
#include "models/ItemListModel.h"
#include "models/ItemRowsModel.h"
#include "shell/EmptyStateView.h"
#include "shell/ItemEditorIdentifiers.h"
#include "shell/PromptService.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using K = SidebarDestination::Kind;
using F = MainWindowState::Flag;
using B = MainWindowState::Browsed;

namespace
{
const QString abandonTitle = QString::fromUtf8("Abandonner la saisie en cours ?");

template <class T> T* findIn(QWidget* root, const char* name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return root->findChild<T*>(QLatin1String(name));
}

void clickRow(QListView* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}
} // namespace

// The list takes rows out and puts them back while a save updates it; the view then selects a
// neighbour by itself. That is no click: nothing is asked and the selection stays the user's.
TEST_F(MainWindowFixture, SavingANewItemAsksNothingAndKeepsTheSelection)
{
    for (const char* title : { "Aspirateur", "Bouilloire", "Cafetière", "Four" })
        valid(QString::fromUtf8(title));
    context()->save();
    view().show();
    QListView* list = view().itemListColumn()->list();
    const QUuid chosen = model().itemList().idAt(2);
    clickRow(list, 2);
    ASSERT_EQ(state().selectedItem(), chosen);

    for (const bool byReturn : { false, true }) {
        SCOPED_TRACE(byReturn ? "Return" : "the button");
        view().toolbar()->addButton()->click();
        auto* editor = view().detailColumn()->findChild<ItemEditorView*>();
        ASSERT_NE(editor, nullptr);
        auto* title = findIn<QLineEdit>(editor, ItemEditorIdentifiers::title);
        QTest::keyClicks(title, byReturn ? QStringLiteral("Radiateur") : QStringLiteral("Grille-pain"));
        ASSERT_TRUE(state().editeurModifie());
        if (byReturn)
            QTest::keyClick(title, Qt::Key_Return);
        else
            findIn<QPushButton>(editor, ItemEditorIdentifiers::save)->click();
        QTest::qWait(30);
        EXPECT_FALSE(state().showingItemEditor());
        EXPECT_FALSE(app.prompts.alertTitles().contains(abandonTitle));
        EXPECT_FALSE(state().selectionEnAttente().has_value());
        EXPECT_EQ(state().selectedItem(), chosen);
        EXPECT_EQ(model().itemList().idAt(list->currentIndex().row()), chosen);
    }
    EXPECT_EQ(context()->fetchCount<WarrantyItem>(), 6);
}

// A stored item edited on its page holds input as a new one does: another row asks first.
TEST_F(MainWindowFixture, EditingAStoredItemAsksBeforeAnotherRowTakesItsPlace)
{
    auto* a = valid("Aspirateur");
    auto* b = valid("Bouilloire");
    context()->save();
    view().show();
    QListView* list = view().itemListColumn()->list();
    const auto rowOf = [&](WarrantyItem* item) { return model().itemList().rowOf(item->id()); };
    state().setSelectedItem(a->id());
    findIn<QToolButton>(view().detailColumn(), DetailIds::edit)->click();
    auto* editor = view().detailColumn()->findChild<ItemEditorView*>();
    ASSERT_NE(editor, nullptr);
    auto* title = findIn<QLineEdit>(editor, ItemEditorIdentifiers::title);
    QTest::keyClicks(title, QStringLiteral(" Dyson"));
    ASSERT_TRUE(state().editeurModifie());

    app.prompts.answerNext(QStringLiteral("Continuer la saisie"));
    clickRow(list, rowOf(b));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.prompts.alerts().size() == 1; }));
    EXPECT_EQ(app.prompts.alerts().last().alert.title, abandonTitle);
    QTest::qWait(20);
    EXPECT_EQ(state().selectedItem(), a->id());
    EXPECT_EQ(view().detailColumn()->findChild<ItemEditorView*>(), editor);
    EXPECT_EQ(title->text(), QStringLiteral("Aspirateur Dyson"));

    app.prompts.answerNext(QStringLiteral("Abandonner"));
    clickRow(list, rowOf(b));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().selectedItem() == std::optional<QUuid>(b->id()); }));
    EXPECT_EQ(app.prompts.alerts().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view().detailColumn()->findChild<ItemEditorView*>(), nullptr);
    EXPECT_EQ(a->title(), QStringLiteral("Aspirateur"));
    EXPECT_FALSE(state().editeurModifie());

    // Without input the page simply follows the selection.
    clickRow(list, rowOf(a));
    QTest::qWait(20);
    EXPECT_EQ(state().selectedItem(), a->id());
    EXPECT_EQ(app.prompts.alerts().size(), 2);
}

// Each search without a match names itself, however many came before it without one.
TEST_F(MainWindowFixture, TheNoMatchTextNamesTheSearchTyped)
{
    valid("Four");
    context()->save();
    view().show();
    ItemListColumn* column = view().itemListColumn();
    const auto shownTitle = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QString title;
        for (const EmptyStateView* empty : column->findChildren<EmptyStateView*>())
            title = empty->title();
        return title;
    };
    for (const char* typed : { "z", "zz", "zzz", "zzzq" }) {
        column->searchField()->setFocus();
        column->searchField()->clear();
        QTest::keyClicks(column->searchField(), QString::fromLatin1(typed));
        EXPECT_EQ(column->emptyCase(), "search") << typed;
        EXPECT_EQ(shownTitle(), QString::fromUtf8("Aucun résultat pour « %1 »").arg(QString::fromLatin1(typed)));
    }
    // Typed one key at a time, each intermediate search matching nothing.
    column->searchField()->clear();
    state().setSearchText(QString());
    QTest::keyClicks(column->searchField(), QStringLiteral("qwerty"));
    EXPECT_EQ(shownTitle(), QString::fromUtf8("Aucun résultat pour « qwerty »"));
}

// A brand's page, and a dashboard row's, follow their items: a new price, an item moved to another
// brand, an item deleted.
TEST_F(MainWindowFixture, ARecordsItemsPageFollowsItsItems)
{
    auto* bosch = context()->create<Brand>();
    bosch->setName(QStringLiteral("Bosch"));
    auto* miele = context()->create<Brand>();
    miele->setName(QStringLiteral("Miele"));
    auto* drill = valid("Perceuse");
    auto* saw = valid("Scie");
    auto* oven = valid("Four");
    for (auto* item : { drill, saw })
        item->setBrandEntity(bosch);
    drill->setPurchasePrice(100.0);
    saw->setPurchasePrice(50.0);
    context()->save();
    view().show();
    state().setDestination(K::brands);
    state().setBrowsed(B::brand, bosch->id());
    auto* page = view().detailColumn()->findChild<ReferentialItemsListView*>();
    ASSERT_NE(page, nullptr);
    const auto rows = [&] { return page->list()->model()->rowCount(); };
    EXPECT_EQ(rows(), 2);
    const QString before = page->summary();
    EXPECT_TRUE(before.startsWith(QStringLiteral("2 équipement(s) · "))) << before.toStdString();

    drill->setPurchasePrice(400.0);
    context()->save();
    EXPECT_NE(page->summary(), before);
    EXPECT_TRUE(page->summary().startsWith(QStringLiteral("2 équipement(s) · ")));
    EXPECT_TRUE(page->summary().contains(QStringLiteral("450"))) << page->summary().toStdString();

    saw->setBrandEntity(miele);
    context()->save();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(page->list()->model()->index(0, 0).data().toString(), QStringLiteral("Perceuse"));
    EXPECT_TRUE(page->summary().startsWith(QStringLiteral("1 équipement(s) · ")));

    context()->remove(drill);
    context()->save();
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(page->list()->isVisible());
    EXPECT_TRUE(page->summary().startsWith(QStringLiteral("0 équipement(s) · ")));

    // A dashboard row lists the items it names, as long as they exist.
    state().setDestination(K::timeline);
    state().setDashboardSlice(DashboardSlice { "row", "Ligne", { saw->id(), oven->id() } });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the brand's page goes
    page = view().detailColumn()->findChild<ReferentialItemsListView*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rows(), 2);
    context()->remove(oven);
    context()->save();
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(page->summary().startsWith(QStringLiteral("1 équipement(s) · ")));
}

// A record renamed anywhere else (another screen, another window) renames its page's header and
// what its rows show of it; the rows answer to the item's row identifier.
TEST_F(MainWindowFixture, ARecordsItemsPageFollowsItsRecordsName)
{
    auto* brand = context()->create<Brand>();
    brand->setName(QStringLiteral("Bosch"));
    auto* buyer = context()->create<Buyer>();
    buyer->setFirstName(QStringLiteral("Alice"));
    buyer->setLastName(QStringLiteral("Martin"));
    auto* tag = context()->create<ItemTag>();
    tag->setName(QStringLiteral("atelier"));
    auto* drill = valid("Perceuse");
    drill->setBrandEntity(brand);
    drill->setBuyer(buyer);
    drill->setTags({ tag });
    context()->save();
    view().show();

    struct Case {
        K destination;
        B browsed;
        QUuid id;
        QString before;
        std::function<void()> rename;
        QString after;
    };
    const QList<Case> cases {
        { K::brands, B::brand, brand->id(), QStringLiteral("Bosch"), [&] { brand->setName(QStringLiteral("Metabo")); },
            QStringLiteral("Metabo") },
        { K::buyers, B::buyer, buyer->id(), buyer->displayName(), [&] { buyer->setFirstName(QStringLiteral("Léa")); },
            QString() },
        { K::tags, B::tag, tag->id(), QStringLiteral("#atelier"), [&] { tag->setName(QStringLiteral("garage")); },
            QStringLiteral("#garage") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        state().setDestination(c.destination);
        state().setBrowsed(c.browsed, c.id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* page = view().detailColumn()->findChild<ReferentialItemsListView*>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->title(), c.before);
        QSignalSpy redrawn(page->list()->model(), &QAbstractItemModel::dataChanged);
        c.rename();
        context()->save();
        const QString after = c.after.isEmpty() ? buyer->displayName() : c.after;
        EXPECT_NE(after, c.before);
        EXPECT_EQ(page->title(), after);
        EXPECT_EQ(findIn<QLabel>(page, "vestaloom.referential-items.title")->text(), after);
        EXPECT_GE(redrawn.count(), 1);
        const QModelIndex row = ItemListModel::rowTitled(*page->list()->model(), QStringLiteral("Perceuse"));
        ASSERT_TRUE(row.isValid());
        EXPECT_EQ(row.data(ItemListModel::RowIdentifierRole).toString(), MainWindowIds::itemRow("Perceuse"));
    }
    EXPECT_EQ(view()
                  .detailColumn()
                  ->findChild<ReferentialItemsListView*>()
                  ->list()
                  ->model()
                  ->index(0, 0)
                  .data(ItemListModel::BrandLineRole)
                  .toString(),
        QStringLiteral("Metabo"));

    // The list of every item names its rows the same way.
    state().setDestination(K::all);
    QListView* list = view().itemListColumn()->list();
    EXPECT_EQ(list->model()->index(0, 0).data(ItemListModel::RowIdentifierRole).toString(),
        QStringLiteral("vestaloom.item.row.Perceuse"));
}

// Until its list is set again, the row of a deleted item is blank: no symbol, no "Valide" badge.
TEST_F(MainWindowFixture, TheRowOfADeletedItemDrawsNothing)
{
    auto* gone = valid("Four");
    context()->save();
    ItemRowsModel rows(context(), app.services.calendar, app.services.now);
    rows.setItems({ gone });
    QListView list;
    list.setModel(&rows);
    ItemRowDelegate delegate(&list);
    const auto paint = [&] {
        QImage image(360, 80, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = image.rect();
        option.state &= ~QStyle::State_Selected;
        delegate.paint(&painter, option, rows.index(0));
        return image;
    };
    QImage blank(360, 80, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    EXPECT_NE(paint(), blank);
    context()->remove(gone);
    context()->save();
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(paint(), blank);
}

// The window's message is never lost: set during a confirmation it comes once that closes, and a
// later message of the same text comes again.
TEST_F(MainWindowFixture, AMessageSetDuringAQuestionComesAfterIt)
{
    auto* a = valid("A");
    context()->save();
    view().show();
    // Asked to delete an item, the user reads a message that arrived meanwhile, then cancels.
    app.prompts.onNextAlert([&] { state().setAlertMessage(QStringLiteral("Import terminé.")); });
    state().setPendingItemDeletion(a->id());
    const auto told = [&] {
        int count = 0;
        for (const auto& asked : app.prompts.alerts())
            if (asked.alert.title == QStringLiteral("Vestaloom") && asked.alert.message == "Import terminé.")
                ++count;
        return count;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return told() == 1; }));
    EXPECT_EQ(app.prompts.alerts().first().alert.title, QString::fromUtf8("Supprimer « A » ?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().alertMessage().has_value(); }));

    state().setAlertMessage(QStringLiteral("Import terminé."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return told() == 2; }));

    // A second message while the alert is up: shown after it, never dropped.
    app.prompts.onNextAlert([&] { state().setAlertMessage(QStringLiteral("Deuxième")); });
    state().setAlertMessage(QStringLiteral("Premier"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().alertMessage().has_value(); }));
    QStringList messages;
    for (const auto& asked : app.prompts.alerts())
        messages.append(asked.alert.message);
    EXPECT_EQ(messages.mid(messages.size() - 2), (QStringList { "Premier", "Deuxième" }));
}

// With the application's own dialogs, a second message replaces the open alert's text.
TEST_F(MainWindowFixture, ASecondMessageReplacesTheOpenAlertsText)
{
    DialogPromptService dialogs;
    app.services.prompts = &dialogs;
    view().show();
    QStringList seen;
    int closedBoxes = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QMessageBox* box : view().window()->findChildren<QMessageBox*>()) {
            if (!box->isVisible())
                continue;
            seen.append(box->informativeText());
            if (box->informativeText() == QStringLiteral("Premier")) {
                state().setAlertMessage(QStringLiteral("Deuxième"));
                seen.append(box->informativeText());
            }
            box->buttons().first()->click();
            ++closedBoxes;
        }
    });
    poll.start();
    state().setAlertMessage(QStringLiteral("Premier"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedBoxes == 1; }));
    QTest::qWait(50);
    poll.stop();
    app.services.prompts = &app.prompts;
    EXPECT_EQ(seen, (QStringList { "Premier", "Deuxième" }));
    EXPECT_EQ(closedBoxes, 1);
    EXPECT_FALSE(state().alertMessage().has_value());
}
