// Journeys through the screens of the main window as a user clicks them, over the demonstration
// household: every sidebar destination, then an item's page and the preview of its receipt.
#include "JourneyFixture.h"

#include "app/AppShell.h"
#include "app/MainWindow.h"
#include "detail/DetailIdentifiers.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/ItemListColumn.h"
#include "mainwindow/MainRootView.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "mainwindow/SidebarView.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowModel.h"
#include "models/SidebarModel.h"
#include "persistence/ModelContext.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace
{
// Launches with the demonstration data and clicks through the sidebar and the lists, waiting after
// each click until the page model or the visible widgets match what was clicked. One test walks
// the rows gathered by destinationRows, one opens and closes a receipt's preview in two ways, and
// one measures each item page at the window's minimum size. The waits matter: without them a check
// could read the page of the previous click. Each test ends by checking that no quit was counted.
class ScreenJourneys : public JourneyFixture
{
protected:
    // The destination rows of the sidebar, in their order, section headers left out.
    static QList<QPersistentModelIndex> destinationRows(const QAbstractItemModel& model, const QModelIndex& parent = {})
    {
        // Persistent indexes, because the rows are clicked long after they are collected and must
        // follow the model if it changes in between.
        QList<QPersistentModelIndex> rows;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (!index.data(SidebarModel::SectionRole).toBool())
                rows.append(index);
            // Runs for headers too: a header is left out of the result, but the rows beneath it
            // are still visited. A row comes before its own children, which keeps the order seen
            // on screen.
            rows += destinationRows(model, index);
        }
        return rows;
    }
};

TEST_F(ScreenJourneys, EverySidebarDestinationShowsItsPage)
{
    launch({ QStringLiteral("-demo-data") });
    ASSERT_NE(page(), nullptr);
    auto* sidebar = mainWindow()->findChild<SidebarView*>(MainWindowIds::sidebar);
    ASSERT_NE(sidebar, nullptr);
    auto* content = mainWindow()->findChild<QWidget*>(MainWindowIds::contentColumn);
    ASSERT_NE(content, nullptr);

    const QList<QPersistentModelIndex> rows = destinationRows(*sidebar->model());
    // Also keeps the loop below from passing over an empty or half-filled sidebar.
    ASSERT_GE(rows.size(), 20); // dashboards, lists, records, the demonstration's categories
    for (const QPersistentModelIndex& row : rows) {
        const QString identifier = row.data(SidebarModel::IdentifierRole).toString();
        SCOPED_TRACE(identifier.toStdString());
        click(sidebar, row);
        EXPECT_TRUE(waitFor([&] {
            // The destination may be unset, so it is tested before it is dereferenced. Comparing
            // identifiers ties the model's state to the exact row clicked.
            const auto& destination = page()->model().state().destination();
            return destination && SidebarModel::identifierOf(*destination) == identifier;
        }));
        EXPECT_TRUE(content->isVisible());
        EXPECT_TRUE(mainWindow()->isVisible());
    }
    EXPECT_EQ(quits(), 0);
}

// The preview of a real PDF (the demonstration receipt) opens from the item's page and closes,
// with its button and with Ctrl+W, and the program goes on.
TEST_F(ScreenJourneys, TheReceiptOfAnItemPreviewsAndClosesFromItsPage)
{
    launch({ QStringLiteral("-demo-data") });
    ASSERT_NE(page(), nullptr);
    QString title;
    // The loop does not stop at the first match: with several receipts, the last item fetched
    // gives the title.
    for (const WarrantyItem* item : shell().services().context->fetch<WarrantyItem>())
        if (item->receiptData())
            title = item->title();
    ASSERT_FALSE(title.isEmpty());

    auto* sidebar = mainWindow()->findChild<SidebarView*>(MainWindowIds::sidebar);
    // The list of all items is shown first, so the item can be found whatever its category.
    click(sidebar, sidebar->rowOf(QStringLiteral("vestaloom.sidebar.all")));
    QListView* list = page()->itemListColumn()->list();
    const QModelIndex row = rowTitled(list, title);
    ASSERT_TRUE(row.isValid());
    click(list, row);

    // Searches again at each call and treats a hidden button as none. The loop below uses the
    // result directly, so the button must be back in view once the first preview has closed.
    const auto previewButton = [&] {
        auto* button = mainWindow()->findChild<QAbstractButton*>(QString::fromLatin1(DetailIds::documentPreview));
        return button && button->isVisible() ? button : nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return previewButton() != nullptr; }));

    const QString previewName = QString::fromLatin1(DetailIds::preview);
    for (const char* way : { "its button", "Ctrl+W" }) {
        SCOPED_TRACE(way);
        previewButton()->click();
        QWidget* preview = nullptr;
        ASSERT_TRUE(waitFor([&] { return (preview = window(previewName)) != nullptr; }));
        EXPECT_NE(preview->findChild<QWidget*>(QString::fromLatin1(DetailIds::previewPdf)), nullptr);
        if (QLatin1String(way) == QLatin1String("Ctrl+W")) {
            ASSERT_TRUE(press(preview, QKeySequence(Qt::CTRL | Qt::Key_W)));
        } else {
            auto* close = preview->findChild<QAbstractButton*>(QString::fromLatin1(DetailIds::previewClose));
            ASSERT_NE(close, nullptr);
            close->click();
        }
        EXPECT_TRUE(waitFor([&] { return window(previewName) == nullptr; }));
        // Widgets released with deleteLater are destroyed here and now, so a fault in the
        // preview's destruction shows up in this turn, and the next turn cannot find the old
        // preview.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(mainWindow()->isVisible());
    }
    EXPECT_EQ(quits(), 0);
}

// At the window's smallest size every item's page fits its column: it scrolls only downwards, and
// no button title or value is cut.
TEST_F(ScreenJourneys, AtTheSmallestWindowSizeEveryItemPageFitsItsColumn)
{
    launch({ QStringLiteral("-demo-data") });
    ASSERT_NE(page(), nullptr);
    MainWindow* main = mainWindow();
    main->resize(main->minimumSize());
    // A window system may apply a resize later, and measuring before that would judge the pages at
    // the larger size.
    ASSERT_TRUE(waitFor([&] { return main->size() == main->minimumSize(); }));
    auto* sidebar = mainWindow()->findChild<SidebarView*>(MainWindowIds::sidebar);
    click(sidebar, sidebar->rowOf(QStringLiteral("vestaloom.sidebar.all")));
    QListView* list = page()->itemListColumn()->list();
    ASSERT_TRUE(waitFor([&] { return list->model()->rowCount() > 5; }));

    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        const QString title = index.data(Qt::DisplayRole).toString();
        SCOPED_TRACE(title.toStdString());
        click(list, index);
        QWidget* shown = nullptr;
        ASSERT_TRUE(waitFor([&] {
            // Cleared at each poll, or a page found earlier and hidden since would linger. Several
            // pages can exist at once; only a visible one whose heading bears the clicked title is
            // accepted.
            shown = nullptr;
            for (QWidget* candidate : main->findChildren<QWidget*>(QString::fromLatin1(DetailIds::page)))
                if (candidate->isVisible())
                    shown = candidate;
            const auto* heading = shown ? shown->findChild<QLabel*>(QString::fromLatin1(DetailIds::title)) : nullptr;
            return heading && heading->isVisible() && heading->text() == title;
        }));
        auto* scroll = shown->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        QWidget* viewport = scroll->viewport();
        // Each shown text and button inside what the user sees across, and at its full width.
        const auto within = [&](QWidget* widget) {
            // Widgets inside the scrolled contents are measured against the viewport, the others,
            // outside the scroll area, against the whole page.
            QWidget* frame = scroll->widget()->isAncestorOf(widget) ? viewport : shown;
            const QRect box(widget->mapTo(frame, QPoint()), widget->size());
            // QRect::right() is left + width - 1, hence the strict comparison. In a frame 400
            // wide, a widget 30 wide fits at x = 370 (right edge 399) but not at 380 (409).
            return box.left() >= 0 && box.right() < frame->width();
        };
        const auto faults = [&] {
            QStringList found;
            // The widths are compared as well, since contents can be too wide while the bar itself
            // is not shown.
            if (scroll->horizontalScrollBar()->isVisible() || scroll->widget()->width() > viewport->width())
                found << QStringLiteral("scrolls sideways");
            for (QLabel* label : shown->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                // Whole words at least, whole lines when it does not wrap.
                const int needed = label->wordWrap() ? label->minimumSizeHint().width() : label->sizeHint().width();
                if (!within(label) || label->width() < needed)
                    found << label->text();
            }
            for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
                if (!button->isVisible())
                    continue;
                const auto* tool = qobject_cast<QToolButton*>(button);
                // An icon-only tool button can hold a text that it never draws, so its width is
                // not held against that text; it must still lie within the frame.
                const bool titled
                    = !button->text().isEmpty() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
                if (!within(button) || (titled && button->width() < button->sizeHint().width()))
                    found << button->objectName();
            }
            return found;
        };
        // Rows that put their controls under their texts settle over a few turns of the event loop.
        waitFor([&] { return faults().isEmpty(); });
        // The wait above only gives the layout time and its result is ignored. Measuring again
        // here makes a failure list the texts and buttons still at fault.
        EXPECT_EQ(faults(), QStringList());
    }
    EXPECT_EQ(quits(), 0);
}
} // namespace
