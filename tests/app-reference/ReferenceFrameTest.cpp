// The shared frame of the reference tables: selection by id, actions, context menu, deletion, order.
#include "app-reference/ReferenceFixture.h"
#include "models/ListActions.h"
#include "reference/ReferenceIdentifiers.h"
#include "reference/ReferenceTableFrame.h"
#include "reference/ReferenceTableModel.h"
#include "reference/ReferenceTableSpecs.h"
#include "reference/ReferenceTableView.h"
#include "reference/ReferenceTables.h"
#include "shell/FocusedValues.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace
{
using Kind = ScreenFactories::ReferenceKind;

// Reads column 0 row by row through the model, so the list holds just the rows the current search
// lets through, in the current sort order.
QStringList displayedNames(const ReferenceTableModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.data(model.index(row, 0)).toString());
    return names;
}
} // namespace

// Each test starts from three saved brands, a frame over the brand table and a view on that frame.
// The tests drive the frame directly and use the view to check buttons, header and published
// actions.
class ReferenceFrameTest : public ReferenceFixture
{
protected:
    void SetUp() override
    {
        // The names are created in alphabetical order, so ids[0], ids[1] and ids[2] are also rows
        // 0, 1 and 2 of the unsearched table. The tests rely on this match when they mix ids with
        // displayed names.
        for (const char* name : { "Bosch", "Miele", "Sony" })
            ids.append(brand(QString::fromUtf8(name))->id());
        save();
        frame = new ReferenceTableFrame(services(), brandTableSpec(), &window);
        view = std::make_unique<ReferenceTableView>(frame);
    }

    QList<QUuid> ids;
    // Plain pointer that nothing in this class deletes. The view is built on it, so the tests use
    // both together.
    ReferenceTableFrame* frame = nullptr;
    // Destroyed before the ReferenceFixture part of the object, as members of a derived class go
    // first.
    std::unique_ptr<ReferenceTableView> view;
};

TEST_F(ReferenceFrameTest, ActionsFollowTheDisplayedSelection)
{
    struct Case {
        const char* name;
        // Positions in ids, not rows of the searched table: a position can name a record that the
        // search then hides.
        QList<int> selected;
        QString search;
        bool edit;
        bool remove;
        // Position in ids of the record expected in the detail column, or nullopt when the
        // selection did not hold exactly one record.
        std::optional<int> browsed;
    };
    // Edit needs exactly one selected row on display, remove at least one. With Bosch and Sony
    // selected, the search "so" leaves only Sony, so both are on, yet nothing is browsed because
    // two records were selected when the selection last changed. With Bosch alone selected the
    // same search turns both off, while Bosch stays browsed.
    const Case cases[] = {
        { "none", {}, {}, false, false, std::nullopt },
        { "one", { 1 }, {}, true, true, 1 },
        { "two", { 0, 2 }, {}, false, true, std::nullopt },
        { "two, one hidden by the search", { 0, 2 }, QStringLiteral("so"), true, true, std::nullopt },
        { "one, hidden", { 0 }, QStringLiteral("so"), false, false, 0 },
    };
    const auto* add = view->findChild<QToolButton*>(ReferenceIds::add);
    const auto* edit = view->findChild<QToolButton*>(ReferenceIds::edit);
    const auto* remove = view->findChild<QToolButton*>(ReferenceIds::remove);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame is shared by all cases, so search and selection are emptied first. Otherwise
        // the "so" left by the fourth case would still hide rows when the fifth sets its
        // selection.
        frame->model().setSearch(QString());
        frame->setSelection({});
        QSet<QUuid> selection;
        for (int i : c.selected)
            selection.insert(ids[i]);
        frame->setSelection(selection);
        // The search comes after the selection on purpose: a selected record is hidden while it
        // stays selected, which is what the last two cases need.
        frame->model().setSearch(c.search);
        const ReferenceActions actions = frame->actions();
        EXPECT_TRUE(bool(actions.add));
        EXPECT_EQ(bool(actions.edit), c.edit);
        EXPECT_EQ(bool(actions.remove), c.remove);
        EXPECT_TRUE(add->isEnabled());
        EXPECT_EQ(edit->isEnabled(), c.edit);
        EXPECT_EQ(remove->isEnabled(), c.remove);
        // The browsed record follows the selection when it changes, not the search.
        EXPECT_EQ(
            window.browsed(MainWindowState::Browsed::brand), c.browsed ? std::optional(ids[*c.browsed]) : std::nullopt);
        // The same actions must also be published for the window that holds the view. They are
        // looked up again in each case, after the change, so a stale value would show up here.
        const auto* published
            = FocusedValues::forWindow(view.get())->value<ReferenceActions>(FocusedKeys::referenceActions);
        ASSERT_NE(published, nullptr);
        EXPECT_EQ(bool(published->edit), c.edit);
    }
}

TEST_F(ReferenceFrameTest, EditAndDeleteActOnTheVisibleRowOnly)
{
    // Bosch and Sony are selected, then "SON" hides Bosch. Edit is possible only because one
    // selected row is left on display.
    frame->setSelection({ ids[0], ids[2] });
    frame->model().setSearch(QStringLiteral("SON"));
    // The spy has to exist before the first edit, since it records only signals sent after it is
    // connected.
    QSignalSpy requests(frame, &ReferenceTableFrame::editorRequested);
    frame->actions().edit();
    frame->actions().edit();
    ASSERT_EQ(requests.size(), 2);
    const auto first = requests.at(0).at(0).value<EditorRequest>();
    const auto second = requests.at(1).at(0).value<EditorRequest>();
    EXPECT_EQ(first.value, ids[2]);
    // Every request opens a fresh sheet, also for the same record.
    EXPECT_NE(first.id, second.id);

    frame->deleteSelected();
    // Three brands less one: Sony is gone, and Bosch survives although it was selected, because it
    // was hidden. The selection is emptied all the same, hidden Bosch included.
    EXPECT_EQ(context().fetchCount<Brand>(), 2);
    EXPECT_TRUE(frame->selection().isEmpty());
    // With "SON" still in force the list would be empty whatever was left, so the search is
    // cleared before the remaining names are compared.
    frame->model().setSearch(QString());
    EXPECT_EQ(displayedNames(frame->model()), (QStringList { "Bosch", "Miele" }));
}

TEST_F(ReferenceFrameTest, ContextMenuActsOnTheClickedRowOrTheSelectionHoldingIt)
{
    // No row under the pointer gives no targets, and no targets give an empty menu.
    EXPECT_TRUE(frame->menuEntries(frame->menuTargets(std::nullopt)).isEmpty());

    frame->setSelection({ ids[0], ids[1], ids[2] });
    QStringList texts;
    // Miele is part of the selection, so the menu targets all three brands. An editor takes one
    // record, which leaves deletion as the only entry.
    for (const auto& e : frame->menuEntries(frame->menuTargets(ids[1])))
        texts.append(e.text);
    EXPECT_EQ(texts, QStringList { "Supprimer la fiche…" });

    frame->setSelection({ ids[0] });
    // Sony lies outside the selection, so the menu targets Sony alone and offers both entries.
    // Bosch, though selected, is not touched.
    const auto entries = frame->menuEntries(frame->menuTargets(ids[2]));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].text, "Modifier");
    EXPECT_EQ(entries[1].text, "Supprimer la fiche…");
    EXPECT_TRUE(entries[1].destructive);
    QSignalSpy requests(frame, &ReferenceTableFrame::editorRequested);
    entries[0].run();
    // The clicked row becomes the selection (the detail column shows it), then its editor opens.
    EXPECT_EQ(frame->selection(), QSet<QUuid> { ids[2] });
    EXPECT_EQ(window.browsed(MainWindowState::Browsed::brand), ids[2]);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).at(0).value<EditorRequest>().value, ids[2]);
}

TEST_F(ReferenceFrameTest, ConfirmedDeleteAsksThenDeletesOnlyOnSupprimer)
{
    frame->setSelection({ ids[1] });
    // Cancelling keeps the selection as well as the records, so the second confirmDelete below
    // works on Miele without selecting it again.
    frame->confirmDelete(); // unanswered: "Annuler"
    EXPECT_EQ(context().fetchCount<Brand>(), 3);
    EXPECT_EQ(frame->selection(), QSet<QUuid> { ids[1] });
    ASSERT_EQ(app.prompts.alerts().size(), 1);
    EXPECT_EQ(app.prompts.alerts()[0].alert.title, "Supprimer cette marque ?");

    // The answer is queued before the call because confirmDelete asks and deletes before it
    // returns: the count is already 2 on the next line, with no event loop run in between.
    app.prompts.answerNext(QStringLiteral("Supprimer"));
    frame->confirmDelete();
    EXPECT_EQ(context().fetchCount<Brand>(), 2);
}

TEST_F(ReferenceFrameTest, AFailedDeleteRollsBackAndStillClearsTheSelection)
{
    frame->setSelection({ ids[0], ids[1] });
    // Arms a failure for the next save, so it must stand directly before the deletion that is
    // meant to fail.
    failNextSave();
    frame->deleteSelected();
    // Both brands are back in the store and in the table, so the failed save left no half-done
    // deletion. The selection and the browsed record are emptied even so, and the user is told by
    // an alert.
    EXPECT_EQ(context().fetchCount<Brand>(), 3);
    EXPECT_EQ(displayedNames(frame->model()), (QStringList { "Bosch", "Miele", "Sony" }));
    EXPECT_TRUE(frame->selection().isEmpty());
    EXPECT_EQ(window.browsed(MainWindowState::Browsed::brand), std::nullopt);
    EXPECT_EQ(app.prompts.alertTitles(), QStringList { "Enregistrement impossible" });
}

TEST_F(ReferenceFrameTest, RowsFollowTheStoreAndTheSearchIsUntrimmedAndCaseInsensitive)
{
    brand(QStringLiteral("REMARKABLE"));
    brand(QStringLiteral("Marker"));
    brand(QStringLiteral("Ma rque"));
    // No reload follows: the model picks up the saved brands by itself.
    save();
    ReferenceTableModel& model = frame->model();
    // "mark" is found inside "REMARKABLE" and at the start of "Marker". "Ma rque" is left out
    // because its blank breaks the sequence.
    model.setSearch(QStringLiteral("mark"));
    EXPECT_EQ(displayedNames(model), (QStringList { "Marker", "REMARKABLE" }));
    // A single blank is a real query that only "Ma rque" holds. If the search were trimmed it
    // would become empty and show all six brands.
    model.setSearch(QStringLiteral(" "));
    EXPECT_EQ(displayedNames(model), QStringList { "Ma rque" });
}

TEST_F(ReferenceFrameTest, HeadersSortSortableColumnsOnly)
{
    ReferenceTableModel& model = frame->model();
    model.clickColumn(1); // "Appareils": not sortable
    EXPECT_EQ(displayedNames(model), (QStringList { "Bosch", "Miele", "Sony" }));
    // The table already sorts by column 0 ascending, so the first click reverses it and the second
    // brings the first order back.
    model.clickColumn(0);
    EXPECT_EQ(displayedNames(model), (QStringList { "Sony", "Miele", "Bosch" }));
    model.clickColumn(0);
    EXPECT_EQ(displayedNames(model), (QStringList { "Bosch", "Miele", "Sony" }));
}

// The header moves its arrow to any clicked section: it must come back to the column that sorts.
TEST_F(ReferenceFrameTest, TheSortArrowStaysOnTheColumnThatSorts)
{
    view->resize(900, 400);
    // The view is shown at a fixed size so the header has real section positions for the clicks to
    // aim at.
    view->show();
    auto* table = view->findChild<QTableView*>(ReferenceIds::table);
    ASSERT_TRUE(table);
    QHeaderView* header = table->horizontalHeader();
    // Presses in the middle of a section, away from its edges, where a header takes the press as
    // the start of a resize. The point is in viewport coordinates, as mouseClick is sent to the
    // viewport.
    const auto click = [&](int section) {
        const QPoint at(
            header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    ASSERT_EQ(header->sortIndicatorSection(), 0);

    click(1); // "Appareils": not sortable
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(displayedNames(frame->model()), (QStringList { "Bosch", "Miele", "Sony" }));

    click(0);
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(displayedNames(frame->model()), (QStringList { "Sony", "Miele", "Bosch" }));
    // Done while the order is descending, so this also checks that the arrow comes back with its
    // direction and not just to its column.
    click(2); // "Site web": not sortable
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(ReferenceFrameTest, TextOrderIsTheLocalisedStandardOrder)
{
    for (const char* name : { "four 10", "Four 2", "éclair", "Zeta" })
        brand(QString::fromUtf8(name));
    save();
    frame->model().reload();
    // Case is ignored, digits compare as numbers (2 before 10) and "é" sorts with "e". Plain code
    // point order would instead put "four 10" and "éclair" after "Zeta".
    EXPECT_EQ(displayedNames(frame->model()),
        (QStringList { "Bosch", "éclair", "Four 2", "four 10", "Miele", "Sony", "Zeta" }));
}

// Each keystroke of a typed, corrected and retyped search over two searched texts (the item's
// title and the provider): a longer query narrows the rows found before, a shorter or another one
// searches them all again, and a query never runs across the end of one text into the next.
TEST_F(ReferenceFrameTest, EachKeystrokeFindsTheWarrantiesHoldingTheQueryInOneText)
{
    const QDateTime now = app.pinnedNow();
    // End dates one day apart fix the default row order, so the expected lists below can name the
    // providers in the order they are created here.
    warranty(item(QStringLiteral("Lave-linge")), QStringLiteral("Darty"), now.addDays(1));
    warranty(item(QStringLiteral("Lave-vaisselle")), QStringLiteral("Boulanger"), now.addDays(2));
    warranty(item(QStringLiteral("Perceuse")), QStringLiteral("LAVEUR Frères"), now.addDays(3));
    warranty(item(QStringLiteral("Four")), QStringLiteral("Électro Dépôt"), now.addDays(4));
    warranty(nullptr, QStringLiteral("Darty"), now.addDays(5));
    save();
    ReferenceTableModel model(services(), deviceWarrantyTableSpec());
    const auto providers = [&model] {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.append(model.data(model.index(row, 2)).toString());
        return shown;
    };
    // One model takes these in turn, so their order matters. "lave-" narrows "la" and drops
    // "LAVEUR Frères", which has no hyphen; "lave-l" leaves Darty alone. The shorter "lave" must
    // then bring back Boulanger and "LAVEUR Frères", which would stay lost if it searched only the
    // last rows found.
    const struct {
        const char* search;
        QStringList providers;
    } keystrokes[] = {
        { "l", { "Darty", "Boulanger", "LAVEUR Frères", "Électro Dépôt" } },
        { "la", { "Darty", "Boulanger", "LAVEUR Frères" } },
        { "lave-", { "Darty", "Boulanger" } },
        { "lave-l", { "Darty" } },
        { "lave", { "Darty", "Boulanger", "LAVEUR Frères" } },
        { "LAVE-V", { "Boulanger" } },
        { "éLEC", { "Électro Dépôt" } },
        { "fourél", {} }, // "Four" then "Électro": two texts, not one
        { "dar", { "Darty", "Darty" } }, // a warranty without an item still has its provider
        { "inconnu", {} },
        { "", { "Darty", "Boulanger", "LAVEUR Frères", "Électro Dépôt", "Darty" } },
    };
    for (const auto& k : keystrokes) {
        model.setSearch(QString::fromUtf8(k.search));
        EXPECT_EQ(providers(), k.providers) << k.search;
    }
}

// Hundreds of distinct texts, each item's title on its two warranties: folded once each on the
// worker, every row still finds its own.
TEST_F(ReferenceFrameTest, ALargeTableFindsEachWarrantyByItsOwnTexts)
{
    const QDateTime now = app.pinnedNow();
    // The first warranties end within 400 days and the second ones from day 1000 on, so an item's
    // "Garant" row always comes before its "Assureur" row. The "Garant" names repeat every 37
    // items, which puts one text on several rows.
    for (int i = 0; i < 400; ++i) {
        WarrantyItem* owner = item(QStringLiteral("Appareil n°%1").arg(i));
        warranty(owner, QStringLiteral("Garant %1").arg(i % 37), now.addDays(i));
        warranty(owner, QStringLiteral("Assureur %1").arg(i), now.addDays(i + 1000));
    }
    save();
    ReferenceTableModel model(services(), deviceWarrantyTableSpec());
    EXPECT_EQ(model.rowCount(), 800);
    model.setSearch(QStringLiteral("APPAREIL N°123"));
    ASSERT_EQ(model.rowCount(), 2);
    // Item numbers stop at 399, so "n°123" fits one item only. 123 % 37 is 12, which makes its
    // first provider "Garant 12".
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("Garant %1").arg(123 % 37));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("Assureur 123"));
    model.setSearch(QStringLiteral("assureur 39"));
    EXPECT_EQ(model.rowCount(), 11); // 39 and 390 to 399
}

// Sorting by provider keys each distinct name once: equal names keep the earlier order (end date).
TEST_F(ReferenceFrameTest, EqualProvidersKeepTheEndDateOrder)
{
    const QDateTime now = app.pinnedNow();
    const char* const providers[] = { "darty", "Boulanger", "Darty", "boulanger 2", "Boulanger 10", "Darty" };
    for (int i = 0; i < 6; ++i)
        warranty(item(QStringLiteral("Appareil %1").arg(i)), QString::fromUtf8(providers[i]), now.addDays(i));
    save();
    ReferenceTableModel model(services(), deviceWarrantyTableSpec());
    // Case does not separate names, so items 0, 2 and 5 tie as "darty" and stay in end date order.
    // Before them come "Boulanger", "boulanger 2" and "Boulanger 10", again with digits compared
    // as numbers.
    model.clickColumn(2);
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.data(model.index(row, 0)).toString());
    EXPECT_EQ(
        shown, (QStringList { "Appareil 1", "Appareil 3", "Appareil 4", "Appareil 0", "Appareil 2", "Appareil 5" }));
}

// End dates sort before and after 1970 alike, both ways, equal dates keeping the order they were
// made in.
TEST_F(ReferenceFrameTest, EndDatesSortAcrossTheEpochWithEqualDatesInTheirOrder)
{
    const auto utc = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc()); };
    // Items 1 and 3 share a date in 1965 and items 0 and 5 one in 2030. Ascending, that gives 1 3
    // for 1965, 4 for 1969, 2 for 1970, then 0 5 and 6.
    const QDateTime ends[] = { utc(2030, 1, 1), utc(1965, 6, 1), utc(1970, 1, 1), utc(1965, 6, 1), utc(1969, 12, 31),
        utc(2030, 1, 1), utc(2100, 1, 1) };
    for (int i = 0; i < 7; ++i)
        warranty(item(QStringLiteral("Appareil %1").arg(i)), QStringLiteral("Darty"), ends[i]);
    save();
    ReferenceTableModel model(services(), deviceWarrantyTableSpec());
    const auto shown = [&] {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out.append(model.data(model.index(row, 0)).toString().remove(QStringLiteral("Appareil ")));
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(shown(), QStringLiteral("1 3 4 2 0 5 6"));
    // Column 3 already sorts ascending, so one click turns it round. Equal dates keep their order:
    // a plain reversal of the rows would give 6 5 0 2 4 3 1 instead.
    model.clickColumn(3);
    EXPECT_EQ(shown(), QStringLiteral("6 0 5 2 4 1 3"));
    model.clickColumn(2); // one provider: the end date decides, as it was
    EXPECT_EQ(shown(), QStringLiteral("6 0 5 2 4 1 3"));
}

// A table of more rows than are read in one turn of the event loop: the rows on either side of
// the end of a turn's rows are found by a first search and by a longer one, whether the texts
// were read in turns of the event loop or all at once for the search.
TEST_F(ReferenceFrameTest, SearchesFindRowsOnBothSidesOfTheRowsReadInOneTurn)
{
    const QDateTime now = app.pinnedNow();
    for (int i = 0; i < 8600; ++i) {
        WarrantyItem* owner = item(QStringLiteral("Appareil n°%1").arg(i));
        warranty(owner, QStringLiteral("Garant %1").arg(i), now.addDays(i));
        // The offset of 20000 days exceeds the 8599 of the last first warranty, so all "Garant"
        // rows come before all "Assureur" rows. In that order "Garant 8191" and "Garant 8192" are
        // neighbours.
        warranty(owner, QStringLiteral("Assureur %1").arg(i), now.addDays(i + 20000));
    }
    save();
    for (const bool turns : { false, true }) {
        SCOPED_TRACE(turns ? "read in turns" : "read for the search");
        // Each pass gets a new model, so the second cannot profit from texts the first has already
        // read.
        ReferenceTableModel model(services(), deviceWarrantyTableSpec());
        if (turns)
            for (int turn = 0; turn < 4; ++turn)
                QCoreApplication::processEvents();
        const auto providers = [&] {
            QStringList out;
            for (int row = 0; row < model.rowCount(); ++row)
                out.append(model.data(model.index(row, 2)).toString());
            return out;
        };
        model.setSearch(QStringLiteral("n°819"));
        EXPECT_EQ(model.rowCount(), 22); // 819 and 8190 to 8199, two warranties each
        model.setSearch(QStringLiteral("n°8191"));
        EXPECT_EQ(providers(), (QStringList { "Garant 8191", "Assureur 8191" }));
        // Not an extension of "n°8191", so it must search the whole table again and not just the
        // two rows found before.
        model.setSearch(QStringLiteral("n°8192"));
        EXPECT_EQ(providers(), (QStringList { "Garant 8192", "Assureur 8192" }));
        model.setSearch(QStringLiteral("garant 8192"));
        EXPECT_EQ(providers(), (QStringList { "Garant 8192" }));
        // Matches item 0 alone, as no other number starts with 0. Its row is the first of the
        // second half, far from the rows searched for above.
        model.setSearch(QStringLiteral("assureur 0"));
        EXPECT_EQ(providers(), (QStringList { "Assureur 0" }));
    }
}
