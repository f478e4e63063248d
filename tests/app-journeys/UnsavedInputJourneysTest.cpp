// Journeys of a user who has typed into the item editor and then goes elsewhere: another sidebar
// destination, "Retour" of a page pushed from a brand, Escape, Return in an open list. Nothing
// typed is lost without the question "Abandonner la saisie en cours ?".
#include "JourneyFixture.h"

#include "app/AppShell.h"
#include "app/MainWindow.h"
#include "design/DSSmallPanels.h"
#include "detail/DetailIdentifiers.h"
#include "editor/ItemEditorView.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/DetailColumn.h"
#include "mainwindow/ItemListColumn.h"
#include "mainwindow/MainRootView.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "mainwindow/NavigationStack.h"
#include "mainwindow/ReferentialItemsListView.h"
#include "mainwindow/SidebarView.h"
#include "model/Brand.h"
#include "model/WarrantyItem.h"
#include "models/ItemListModel.h"
#include "models/MainWindowModel.h"
#include "models/SidebarModel.h"
#include "persistence/ModelContext.h"
#include "reference/ReferenceIdentifiers.h"
#include "shell/ItemEditorIdentifiers.h"
#include "shell/ItemRowsListView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace
{
const QString abandonTitle = QStringLiteral("Abandonner la saisie en cours ?");
const QString abandon = QStringLiteral("Abandonner");
const QString keepTyping = QStringLiteral("Continuer la saisie");

class UnsavedInputJourneys : public JourneyFixture
{
protected:
    void SetUp() override
    {
        launch({ QStringLiteral("-demo-data") });
        ASSERT_NE(page(), nullptr);
    }

    MainWindowState& state() const { return page()->model().state(); }
    ModelContext& context() const { return *shell().services().context; }
    QString destination() const
    {
        const auto& d = state().destination();
        return d ? SidebarModel::identifierOf(*d).remove(QStringLiteral("vestaloom.sidebar.")) : QString();
    }
    QStringList titles() const
    {
        QStringList all;
        for (const WarrantyItem* item : context().fetch<WarrantyItem>())
            all.append(item->title());
        all.sort();
        return all;
    }

    void clickSidebar(const QString& destination)
    {
        auto* sidebar = page()->sidebar();
        click(sidebar, sidebar->rowOf(QStringLiteral("vestaloom.sidebar.") + destination));
    }
    // The question, asked once more than before, and what the screen showed meanwhile.
    bool asked(qsizetype before) const
    {
        return waitFor([&] { return prompts().alerts().size() == before + 1; })
            && prompts().alerts().last().alert.title == abandonTitle;
    }

    // The editor shown in the detail column (its top page), null when none is.
    ItemEditorView* editor() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* top = page()->detailColumn()->stack()->top();
        auto* shown = top ? top->findChild<ItemEditorView*>() : nullptr;
        if (!shown)
            shown = qobject_cast<ItemEditorView*>(top);
        return shown && shown->isVisible() ? shown : nullptr;
    }
    QLineEdit* titleField() const
    {
        return editor() ? editor()->findChild<QLineEdit*>(QLatin1String(ItemEditorIdentifiers::title)) : nullptr;
    }
    void type(const QString& text)
    {
        QLineEdit* field = titleField();
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClicks(field, text);
        ASSERT_TRUE(state().editeurModifie());
    }

    // A stored item, chosen in "Tous les matériels", edited on its page.
    void editStoredItem(const QString& title)
    {
        clickSidebar(QStringLiteral("all"));
        QListView* list = page()->itemListColumn()->list();
        click(list, rowTitled(list, title));
        pressEdit();
    }
    void pressEdit()
    {
        QAbstractButton* edit = nullptr;
        ASSERT_TRUE(waitFor([&] {
            QWidget* top = page()->detailColumn()->stack()->top();
            edit = top ? top->findChild<QAbstractButton*>(QLatin1String(DetailIds::edit)) : nullptr;
            return edit && edit->isVisible();
        }));
        edit->click();
        ASSERT_TRUE(waitFor([&] { return titleField() != nullptr; }));
    }
    void newItem()
    {
        ASSERT_TRUE(press(mainWindow(), QKeySequence(Qt::CTRL | Qt::Key_N)));
        ASSERT_TRUE(waitFor([&] { return titleField() != nullptr; }));
    }

    // A brand of the household with items, its page shown from the brands' table.
    Brand* showBrandWithItems()
    {
        Brand* chosen = nullptr;
        for (Brand* brand : context().fetch<Brand>())
            if (!brand->items().isEmpty() && (!chosen || brand->name() < chosen->name()))
                chosen = brand;
        EXPECT_NE(chosen, nullptr);
        if (!chosen)
            return nullptr;
        clickSidebar(QStringLiteral("brands"));
        QAbstractItemView* table = nullptr;
        EXPECT_TRUE(waitFor([&] {
            return (table = page()->contentColumn()->findChild<QAbstractItemView*>(ReferenceIds::table)) != nullptr;
        }));
        if (table)
            click(table, rowTitled(table, chosen->name()));
        EXPECT_TRUE(waitFor([&] { return brandPage() != nullptr; }));
        return chosen;
    }
    ReferentialItemsListView* brandPage() const
    {
        return qobject_cast<ReferentialItemsListView*>(page()->detailColumn()->stack()->root());
    }
};

// A change of destination would make the detail column again: with input in either editor it asks
// first; "Continuer la saisie" keeps the destination, its row and the editor with what was typed,
// "Abandonner" goes and nothing typed reaches the store.
TEST_F(UnsavedInputJourneys, ASidebarClickAsksBeforeTheEditorsInputIsLost)
{
    const QString stored = context().fetch<WarrantyItem>().first()->title();
    struct Case {
        const char* editor;
        const char* to;
    };
    for (const Case& c : { Case { "stored", "brands" }, Case { "new", "dashboard" } }) {
        SCOPED_TRACE(c.editor);
        const QStringList before = titles();
        if (QLatin1String(c.editor) == QLatin1String("stored"))
            editStoredItem(stored);
        else
            newItem();
        type(QStringLiteral(" bis"));
        ItemEditorView* typedInto = editor();

        prompts().answerNext(keepTyping);
        const qsizetype asks = prompts().alerts().size();
        clickSidebar(QString::fromLatin1(c.to));
        ASSERT_TRUE(asked(asks));
        QTest::qWait(50);
        EXPECT_EQ(destination(), QStringLiteral("all"));
        EXPECT_EQ(SidebarModel::destinationAt(page()->sidebar()->currentIndex()), state().destination());
        EXPECT_EQ(editor(), typedInto);
        EXPECT_TRUE(titleField()->text().endsWith(QStringLiteral(" bis")));

        prompts().answerNext(abandon);
        clickSidebar(QString::fromLatin1(c.to));
        ASSERT_TRUE(asked(asks + 1));
        EXPECT_TRUE(waitFor([&] { return destination() == QLatin1String(c.to); }));
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(titles(), before);
        EXPECT_FALSE(state().editeurModifie());
    }

    // Without input nothing is asked: the editor simply goes with the column.
    const qsizetype asks = prompts().alerts().size();
    newItem();
    clickSidebar(QStringLiteral("brands"));
    EXPECT_TRUE(waitFor([&] { return destination() == QStringLiteral("brands"); }));
    EXPECT_EQ(prompts().alerts().size(), asks);
    EXPECT_EQ(prompts().unusedAnswers(), 0);
}

// "Nouvel équipement" takes the place of a stored item's editor: asked first as well.
TEST_F(UnsavedInputJourneys, ANewItemOverAStoredItemsEditorAsksFirst)
{
    const QStringList before = titles();
    editStoredItem(before.first());
    type(QStringLiteral(" bis"));
    ItemEditorView* typedInto = editor();
    const QKeySequence newItemKeys(Qt::CTRL | Qt::Key_N);

    prompts().answerNext(keepTyping);
    ASSERT_TRUE(press(mainWindow(), newItemKeys));
    ASSERT_TRUE(asked(0));
    QTest::qWait(50);
    EXPECT_EQ(editor(), typedInto);
    EXPECT_FALSE(state().showingItemEditor());

    prompts().answerNext(abandon);
    ASSERT_TRUE(press(mainWindow(), newItemKeys));
    ASSERT_TRUE(asked(1));
    EXPECT_TRUE(waitFor([&] { return editor() && editor() != typedInto && titleField()->text().isEmpty(); }));
    EXPECT_TRUE(state().showingItemEditor());
    EXPECT_EQ(titles(), before);
}

// The page of an item pushed from a brand's page has the design system's back bar; its editor's
// input is asked about before "Retour", a sidebar click or another brand of the table drops it.
TEST_F(UnsavedInputJourneys, APushedPagesEditorAsksBeforeRetourOrASidebarClick)
{
    const QStringList before = titles();
    for (const char* way : { "Retour", "sidebar", "another brand" }) {
        SCOPED_TRACE(way);
        Brand* brand = showBrandWithItems();
        ASSERT_NE(brand, nullptr);
        auto* list = qobject_cast<ItemRowsListView*>(brandPage()->list());
        ASSERT_NE(list, nullptr);
        const QString item = brand->items().first()->title();
        click(list, ItemListModel::rowTitled(*list->model(), item));
        NavigationStack* stack = page()->detailColumn()->stack();
        ASSERT_TRUE(waitFor([&] { return stack->depth() == 2; }));
        auto* back = stack->top()->findChild<QToolButton*>(MainWindowIds::detailBack);
        ASSERT_NE(back, nullptr);
        EXPECT_NE(qobject_cast<DSBackBar*>(back->parentWidget()), nullptr);
        EXPECT_EQ(back->text(), QStringLiteral("Retour"));
        pressEdit();
        type(QStringLiteral(" bis"));
        EXPECT_TRUE(back->isVisible());

        auto* table = page()->contentColumn()->findChild<QAbstractItemView*>(ReferenceIds::table);
        ASSERT_NE(table, nullptr);
        const auto highlighted = [&] {
            const QModelIndexList rows = table->selectionModel()->selectedRows();
            return rows.size() == 1 ? rows.first().data().toString() : QString();
        };
        QString other;
        for (const Brand* b : context().fetch<Brand>())
            if (b != brand && !b->items().isEmpty())
                other = b->name();
        ASSERT_FALSE(other.isEmpty());
        const auto leave = [&] {
            if (QLatin1String(way) == QLatin1String("Retour"))
                back->click();
            else if (QLatin1String(way) == QLatin1String("sidebar"))
                clickSidebar(QStringLiteral("all"));
            else
                click(table, rowTitled(table, other));
        };
        prompts().answerNext(keepTyping);
        const qsizetype asks = prompts().alerts().size();
        leave();
        ASSERT_TRUE(asked(asks));
        QTest::qWait(50);
        EXPECT_EQ(stack->depth(), 2);
        EXPECT_EQ(destination(), QStringLiteral("brands"));
        ASSERT_NE(titleField(), nullptr);
        EXPECT_EQ(titleField()->text(), item + QStringLiteral(" bis"));
        EXPECT_EQ(highlighted(), brand->name());

        prompts().answerNext(abandon);
        leave();
        ASSERT_TRUE(asked(asks + 1));
        if (QLatin1String(way) == QLatin1String("Retour")) {
            EXPECT_TRUE(waitFor([&] { return stack->depth() == 1; }));
            EXPECT_EQ(brandPage()->title(), brand->name());
        } else if (QLatin1String(way) == QLatin1String("another brand")) {
            EXPECT_TRUE(waitFor([&] { return brandPage() && brandPage()->title() == other; }));
            EXPECT_EQ(highlighted(), other);
        } else {
            EXPECT_TRUE(waitFor([&] { return destination() == QStringLiteral("all"); }));
        }
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(titles(), before);
    }
    EXPECT_EQ(prompts().unusedAnswers(), 0);
}

// Return in an open drop-down list picks the entry and leaves the form open; Return in a text
// field still saves.
TEST_F(UnsavedInputJourneys, ReturnInAnOpenListPicksTheEntryAndReturnInAFieldSaves)
{
    const qsizetype stored = context().fetchCount<WarrantyItem>();
    newItem();
    type(QStringLiteral("Lave-vaisselle"));
    // Held by a guarded pointer: a form saved and closed by the Return takes its list with it.
    QPointer<QComboBox> category = editor()->findChild<QComboBox*>(QLatin1String(ItemEditorIdentifiers::category));
    ASSERT_FALSE(category.isNull());
    ASSERT_GE(category->count(), 2);
    const int first = category->currentIndex();
    category->setFocus();
    category->showPopup();
    QPointer<QWidget> popup = category->view();
    ASSERT_TRUE(waitFor([&] { return popup && popup->isVisible(); }));
    // The keys go where the user's go: to the focused widget, the open list's.
    const auto focused = [&] { return QApplication::focusWidget() ? QApplication::focusWidget() : popup.data(); };
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(context().fetchCount<WarrantyItem>(), stored);
    ASSERT_NE(editor(), nullptr);
    ASSERT_FALSE(category.isNull());
    EXPECT_TRUE(waitFor([&] { return !popup || !popup->isVisible(); }));
    EXPECT_NE(category->currentIndex(), first);

    QLineEdit* field = titleField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return editor() == nullptr; }));
    EXPECT_EQ(context().fetchCount<WarrantyItem>(), stored + 1);
    EXPECT_TRUE(titles().contains(QStringLiteral("Lave-vaisselle")));
    EXPECT_TRUE(prompts().alerts().isEmpty());
}

// A stored item renamed in its editor and saved with Return: the page shows the new title in its
// header, with the rest of the page as it stood, the list's row too, still selected; the sidebar's
// counts stay as they were.
TEST_F(UnsavedInputJourneys, ReturnInAStoredItemsEditorShowsItsNewTitleOnItsPageAndInTheList)
{
    clickSidebar(QStringLiteral("all"));
    QListView* list = page()->itemListColumn()->list();
    ASSERT_TRUE(waitFor([&] { return list->model()->rowCount() > 2; }));
    const QString title = list->model()->index(1, 0).data(Qt::DisplayRole).toString();
    const auto counts = [&] {
        QStringList all;
        const QAbstractItemModel* sidebar = page()->sidebar()->model();
        for (int section = 0; section < sidebar->rowCount(); ++section)
            for (int row = 0; row < sidebar->rowCount(sidebar->index(section, 0)); ++row)
                all.append(sidebar->index(row, 0, sidebar->index(section, 0)).data(SidebarModel::CountRole).toString());
        return all;
    };
    const QStringList countsBefore = counts();
    editStoredItem(title);
    const auto selected = state().selectedItem();
    ASSERT_TRUE(selected);
    const auto shownPage = [&]() -> QWidget* {
        QWidget* top = page()->detailColumn()->stack()->top();
        return top && top->isVisible() ? top : nullptr;
    };
    const QPointer<QWidget> coverage
        = shownPage()->findChild<QWidget*>(QString::fromLatin1(DetailIds::sectionPrefix) + QLatin1String("coverage"));
    ASSERT_FALSE(coverage.isNull());
    QLineEdit* field = titleField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    type(QStringLiteral(" du salon"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return editor() == nullptr; }));

    const QString renamed = title + QStringLiteral(" du salon");
    ASSERT_TRUE(waitFor([&] {
        const QWidget* shown = shownPage();
        const auto* heading = shown ? shown->findChild<QLabel*>(QString::fromLatin1(DetailIds::title)) : nullptr;
        return heading && heading->isVisible() && heading->text() == renamed;
    }));
    EXPECT_FALSE(coverage.isNull()); // kept as it stood
    EXPECT_TRUE(waitFor([&] { return rowTitled(list, renamed).isValid(); }));
    EXPECT_EQ(state().selectedItem(), selected);
    EXPECT_TRUE(list->selectionModel()->isSelected(rowTitled(list, renamed)));
    EXPECT_EQ(counts(), countsBefore);
    EXPECT_TRUE(prompts().alerts().isEmpty());
}

// Escape cancels the editor shown wherever the focus is in the window: at once without input,
// after the question with some.
TEST_F(UnsavedInputJourneys, EscapeAnywhereCancelsTheEditorAskingWhenItHoldsInput)
{
    const QStringList before = titles();
    QLineEdit* search = page()->itemListColumn()->searchField();
    struct Case {
        const char* focus;
        bool typed;
    };
    for (const Case& c : { Case { "search", false }, Case { "search", true }, Case { "editor", true } }) {
        SCOPED_TRACE(std::string(c.focus) + (c.typed ? ", typed" : ", untouched"));
        newItem();
        if (c.typed)
            type(QStringLiteral("Grille-pain"));
        QWidget* focus = QLatin1String(c.focus) == QLatin1String("search") ? static_cast<QWidget*>(search)
                                                                           : static_cast<QWidget*>(titleField());
        focus->setFocus();
        const qsizetype asks = prompts().alerts().size();
        if (c.typed) {
            prompts().answerNext(keepTyping);
            QTest::keyClick(focus, Qt::Key_Escape);
            ASSERT_TRUE(asked(asks));
            QTest::qWait(50);
            ASSERT_NE(editor(), nullptr);
            EXPECT_EQ(titleField()->text(), QStringLiteral("Grille-pain"));
            prompts().answerNext(abandon);
            QTest::keyClick(focus, Qt::Key_Escape);
            ASSERT_TRUE(asked(asks + 1));
        } else {
            QTest::keyClick(focus, Qt::Key_Escape);
        }
        EXPECT_TRUE(waitFor([&] { return editor() == nullptr; }));
        EXPECT_FALSE(state().showingItemEditor());
        EXPECT_EQ(prompts().alerts().size(), asks + (c.typed ? 2 : 0));
        EXPECT_EQ(titles(), before);
    }
}

// Ctrl+F takes the focus to the search field of the list shown, or of "Rechercher".
TEST_F(UnsavedInputJourneys, CtrlFFocusesTheSearchFieldShown)
{
    const QKeySequence find(Qt::CTRL | Qt::Key_F);
    clickSidebar(QStringLiteral("expiring"));
    page()->sidebar()->setFocus();
    ASSERT_TRUE(press(mainWindow(), find));
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == page()->itemListColumn()->searchField(); }));

    clickSidebar(QStringLiteral("search"));
    page()->sidebar()->setFocus();
    ASSERT_TRUE(press(mainWindow(), find));
    EXPECT_TRUE(waitFor([&] {
        QWidget* focused = QApplication::focusWidget();
        return focused && focused->objectName() == MainWindowIds::globalSearchField;
    }));
}
} // namespace
