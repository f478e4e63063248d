// The repairs dashboard, a repair case's page and the new-case sheet, offscreen.
#include "app-dashboards/DashboardsFixture.h"
#include "dashboards/DashboardIdentifiers.h"
#include "dashboards/RepairCaseDetailModel.h"
#include "dashboards/RepairCaseDetailView.h"
#include "dashboards/RepairCaseEditorModel.h"
#include "dashboards/RepairCaseEditorView.h"
#include "dashboards/RepairsDashboardModel.h"
#include "design/DSColor.h"
#include "design/DSSmallPanels.h"
#include "shell/AmountField.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace
{
// Drives the repairs dashboard, a case's page and the new-case sheet as real widgets or models
// over the fixture's store. A test seeds records, saves them, builds a view or model from the
// services, acts on it, then reads both the screen and the stored records. The two helpers find
// the status buttons of a case's page by object name, so they don't depend on its layout.
class RepairScreensTest : public DashboardsFixture
{
protected:
    // Collects buttons whose object name starts with the move prefix. The test isHidden() is used
    // and not isVisible(), because the tests don't show the detail view, and a child of an unshown
    // window doesn't count as visible. The texts keep the order of findChildren, so the expected
    // lists also fix the order of the buttons.
    QStringList moveButtons(RepairCaseDetailView& view) const
    {
        QStringList texts;
        for (QPushButton* b : view.findChildren<QPushButton*>())
            if (b->objectName().startsWith(DashboardIds::repairMovePrefix) && !b->isHidden())
                texts.append(b->text());
        return texts;
    }
    // Builds the object name from the prefix and the raw value of the target status. The result is
    // null when the page has no such button, and the callers click it unchecked, so ask for a
    // status the page offers.
    QPushButton* move(RepairCaseDetailView& view, RepairCaseStatus to) const
    {
        return view.findChild<QPushButton*>(DashboardIds::repairMovePrefix + rawValue(to));
    }
};

TEST_F(RepairScreensTest, DashboardCountsEveryCaseAndListsOpenOnesNewestFirst)
{
    WarrantyItem* tv = item("Télé");
    repair(tv->id(), RepairCaseStatus::reported, paris(2026, 3, 15, 0)); // 12 hours before now
    // The hour works out to 24 - 12 - 12 = 0, so this case opens at midnight on 13 March, 60 hours
    // before the pinned noon of 15 March.
    repair(tv->id(), RepairCaseStatus::inRepair, paris(2026, 3, 13, 24 - 12 - 12), RepairCaseKind::warrantyClaim);
    // The random item id matches no stored item, which is what leads to the fallback title checked
    // further down.
    repair(QUuid::createUuid(), RepairCaseStatus::diagnosed, paris(2026, 3, 1));
    // Opened later than two of the open cases, so it would land in the middle of the list if
    // closed cases were not left out.
    repair(tv->id(), RepairCaseStatus::completed, paris(2026, 3, 14));
    repair(tv->id(), RepairCaseStatus::cancelled, paris(2026, 2, 1));
    save();

    RepairsDashboardModel model(app.services, state);

    // One expected count per status, in the order of allCases. The zero stands at the one status
    // that no case was seeded with. Closed cases are counted here too, unlike in the open list.
    const QList<qint64> counts { 1, 1, 0, 1, 1, 1 };
    for (int i = 0; i < counts.size(); ++i)
        EXPECT_EQ(model.count(allCases<RepairCaseStatus>()[i]), counts[i]) << i;
    // Five cases were seeded; the completed and the cancelled one are not in progress, which
    // leaves three.
    EXPECT_EQ(model.subtitle(), "3 dossier(s) en cours");
    ASSERT_EQ(model.openCases().size(), 3);
    const auto& open = model.openCases();
    EXPECT_EQ(open[0].title, "Télé");
    EXPECT_EQ(open[0].days, "0 jour(s)") << "opened 12 hours ago";
    EXPECT_EQ(open[0].symbol, "wrench.and.screwdriver");
    // 60 hours are two and a half days, and the half day is dropped.
    EXPECT_EQ(open[1].days, "2 jour(s)");
    EXPECT_EQ(open[1].symbol, "shield.lefthalf.filled");
    // The kind comes first, then the status, each by its French label.
    EXPECT_EQ(open[1].subtitle, "Sinistre de garantie · En réparation");
    EXPECT_EQ(open[2].title, "Appareil inconnu");

    // The model opens nothing itself: it writes the chosen id into the shared window state, and
    // starting a new case likewise just raises a flag there.
    model.choose(open[2].id);
    EXPECT_EQ(state.browsed(MainWindowState::Browsed::repairCase), open[2].id);
    model.startNewCase();
    EXPECT_TRUE(state.flag(MainWindowState::Flag::showingRepairEditor));
}

TEST_F(RepairScreensTest, AStatusMoveWritesExactlyOneEventInTheSameSave)
{
    WarrantyItem* tv = item("Télé");
    RepairCase* c = repair(tv->id(), RepairCaseStatus::reported, paris(2026, 3, 1));
    save();
    RepairCaseDetailView view(app.services, &state, c->id());
    // The current status is not offered, so a reported case has five targets.
    EXPECT_EQ(moveButtons(view),
        QStringList({ "Diagnostiqué", "En attente de pièces", "En réparation", "Terminé", "Annulé" }));

    QTest::mouseClick(move(view, RepairCaseStatus::completed), Qt::LeftButton);
    // Runs what the click may have queued before the buttons and the history are read again.
    QCoreApplication::processEvents();

    EXPECT_EQ(c->status(), RepairCaseStatus::completed);
    // The fixture's clock stands still, so the stored times can be compared for exact equality.
    EXPECT_EQ(c->closedAt(), app.services.now());
    EXPECT_EQ(c->updatedAt(), app.services.now());
    EXPECT_FALSE(context().hasChanges()) << "the case and its event saved together";
    // Read from the store by case id, apart from the view's own history below, so that both sides
    // are checked.
    const QList<RepairCaseEvent*> events = eventsOf(c->id());
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0]->status(), RepairCaseStatus::completed);
    EXPECT_EQ(view.model().history().size(), 1);
    EXPECT_TRUE(moveButtons(view).isEmpty()) << "a closed case cannot move";
    // Closing the case adds a row for its end after the opening date.
    EXPECT_EQ(view.model().details().last().label, "Fin");
}

TEST_F(RepairScreensTest, DeletingACaseIsShownAsDestructive)
{
    WarrantyItem* tv = item("Télé");
    RepairCase* c = repair(tv->id(), RepairCaseStatus::reported, paris(2026, 3, 1));
    save();
    RepairCaseDetailView view(app.services, &state, c->id());
    auto* remove = view.findChild<QPushButton*>(DashboardIds::repairDelete);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text(), "Supprimer");
    // A button takes its text colour from the active or the inactive group depending on whether
    // its window has the focus, so both must be destructive. The expected colour is derived from
    // the button's own palette and not from a fixed value.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
        EXPECT_EQ(remove->palette().color(group, QPalette::ButtonText), dsDestructive(remove->palette()));
}

TEST_F(RepairScreensTest, AFailedMoveIsRolledBackWithItsEvent)
{
    WarrantyItem* tv = item("Télé");
    RepairCase* c = repair(tv->id(), RepairCaseStatus::inRepair, paris(2026, 3, 1));
    save();
    RepairCaseDetailView view(app.services, &state, c->id());
    // Has to come after the seeding save, which would otherwise be the one to fail. It affects a
    // single save: the second click below succeeds without any reset.
    app.services.container->failNextSave();
    // The answer is queued before the click because the alert asks for it while the move is being
    // handled.
    app.prompts.answerNext(QStringLiteral("OK"));

    QTest::mouseClick(move(view, RepairCaseStatus::reported), Qt::LeftButton);
    QCoreApplication::processEvents();

    // The record is the same object the move changed in memory, so the old status here means the
    // change was undone and not merely left unsaved.
    EXPECT_EQ(c->status(), RepairCaseStatus::inRepair);
    EXPECT_EQ(c->closedAt(), std::nullopt);
    EXPECT_TRUE(eventsOf(c->id()).isEmpty());
    EXPECT_FALSE(context().hasChanges());
    // One failed move gives one alert, although both a case and an event were waiting to be saved.
    EXPECT_EQ(app.prompts.alerts().size(), 1);
    EXPECT_EQ(app.prompts.alerts().first().alert.title, "Enregistrement impossible");

    // An earlier status is allowed once the store accepts the save.
    QTest::mouseClick(move(view, RepairCaseStatus::reported), Qt::LeftButton);
    // No event loop turn is needed here: the move and its save are done by the time the click
    // returns.
    EXPECT_EQ(c->status(), RepairCaseStatus::reported);
    EXPECT_EQ(eventsOf(c->id()).size(), 1);
}

TEST_F(RepairScreensTest, TheQuoteShowsTheVerdictOrWhyThereIsNone)
{
    // The price of 800 gives the quote something to be compared with; the second item has neither
    // a price nor a replacement value.
    WarrantyItem* priced = item("Télé", paris(2025, 1, 1), 24, QString(), 800);
    WarrantyItem* free = item("Cadeau");
    RepairCase* withPrice = repair(priced->id(), RepairCaseStatus::reported, paris(2026, 3, 1));
    RepairCase* withoutPrice = repair(free->id(), RepairCaseStatus::reported, paris(2026, 3, 1));
    RepairCase* orphan = repair(QUuid::createUuid(), RepairCaseStatus::reported, paris(2026, 3, 1));
    save();

    // The rows run in order and the first four share one stored case, so each starts from the cost
    // the row before left. The third row expects 120 because the second stored it; moving or
    // removing rows changes what is tested.
    const struct {
        const char* name;
        RepairCase* repairCase;
        QString typed;
        // This flag and the next are never both true, but both are false once the cost is cleared:
        // without a quote there is neither a verdict nor a reason to give for its absence.
        bool verdict;
        bool noComparison;
        // An empty optional means that no cost is stored, which differs from a stored cost of 0.
        std::optional<double> cost;
    } cases[] = {
        { "a quote of 0", withPrice, "0", false, true, 0.0 },
        { "a positive quote on a priced item", withPrice, "120", true, false, 120.0 },
        { "letters leave the stored cost", withPrice, "12a", true, false, 120.0 },
        { "cleared", withPrice, "", false, false, std::nullopt },
        { "an item without price or replacement value", withoutPrice, "50", false, true, 50.0 },
    };
    for (const auto& c : cases) {
        // A new view for each row, so that it starts from the stored cost and not from what an
        // earlier view still showed.
        RepairCaseDetailView view(app.services, &state, c.repairCase->id());
        DSAmountField* field = view.findChild<DSAmountField*>(DashboardIds::repairQuote);
        ASSERT_NE(field, nullptr) << c.name;
        field->setText(c.typed);
        // In Qt, setText does not emit textEdited, which is kept for typing by the user. The
        // signal is raised by hand so that the view takes the text as an edit.
        emit field->textEdited(c.typed);
        // Widgets released with deleteLater stay in the tree until this event is delivered.
        // Without it, findChild could still return a card that the new quote has already replaced.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(c.repairCase->cost(), c.cost) << c.name;
        EXPECT_FALSE(context().hasChanges()) << c.name << ": saved at once";
        // The card must exist or be gone; a hidden card would count as present.
        EXPECT_EQ(view.findChild<DSRepairVerdictCard*>(DashboardIds::repairVerdict) != nullptr, c.verdict) << c.name;
        EXPECT_EQ(view.findChild<QWidget*>(DashboardIds::repairNoComparison) != nullptr, c.noComparison) << c.name;
    }

    RepairCaseDetailView orphanView(app.services, &state, orphan->id());
    EXPECT_EQ(orphanView.model().navigationTitle(), "Réparations");
    EXPECT_EQ(orphanView.model().headerTitle(), "Appareil inconnu");
    // With no item behind the case there is nothing to weigh a quote against, so the quote part is
    // left out altogether.
    EXPECT_FALSE(orphanView.model().showsQuote());
    EXPECT_EQ(orphanView.model().details().size(), 1) << "only the opening date";
}

TEST_F(RepairScreensTest, DeletingRemovesTheCaseAndItsHistoryOnly)
{
    WarrantyItem* tv = item("Télé");
    RepairCase* gone = repair(tv->id(), RepairCaseStatus::reported, paris(2026, 3, 1));
    RepairCase* kept = repair(tv->id(), RepairCaseStatus::reported, paris(2026, 3, 2));
    save();
    // Copied now because the record must not be read once it has been removed.
    const QUuid goneId = gone->id();
    // The case is made the browsed one first, so that the cleared selection at the end is an
    // effect of the removal.
    state.setBrowsed(MainWindowState::Browsed::repairCase, goneId);
    RepairCaseDetailModel model(app.services, &state, goneId);
    // Gives the case a history entry, since a new one from the factory has none; otherwise the
    // check for removed events would prove nothing.
    model.move(RepairCaseStatus::diagnosed);
    // The kept case gets an event of its own as a control. A temporary model is enough, since the
    // move is stored before it goes away.
    RepairCaseDetailModel(app.services, &state, kept->id()).move(RepairCaseStatus::diagnosed);

    model.remove();

    EXPECT_EQ(context().fetchCount<RepairCase>(), 1);
    EXPECT_TRUE(eventsOf(goneId).isEmpty());
    EXPECT_EQ(eventsOf(kept->id()).size(), 1);
    // The item outlives its case: removal goes down to the events, not up to the item.
    EXPECT_EQ(context().fetchCount<WarrantyItem>(), 1);
    EXPECT_EQ(state.browsed(MainWindowState::Browsed::repairCase), std::nullopt);
}

// As every other sheet: its title on top, "Annuler" then "Enregistrer" at the trailing side.
TEST_F(RepairScreensTest, EditorShowsItsTitleAndCancelBeforeSave)
{
    item("Premier");
    save();
    RepairCaseEditorView editor(app.services);
    // Needed for the checks below: positions are settled when the layout runs on showing, and the
    // heading is looked for among visible labels.
    editor.show();
    auto* cancel = editor.findChild<QPushButton*>(DashboardIds::repairEditorCancel);
    auto* confirm = editor.findChild<QPushButton*>(DashboardIds::repairEditorSave);
    ASSERT_TRUE(cancel && confirm);
    // Both corners are mapped into the sheet's coordinates, since x() alone is relative to a
    // button's own parent.
    EXPECT_LT(cancel->mapTo(&editor, QPoint()).x(), confirm->mapTo(&editor, QPoint()).x());
    // The default button is the one Enter presses in a dialog.
    EXPECT_TRUE(confirm->isDefault());
    const auto labels = editor.findChildren<QLabel*>();
    const auto heading = std::find_if(labels.begin(), labels.end(),
        [](const QLabel* label) { return label->isVisible() && label->text() == QStringLiteral("Nouveau dossier"); });
    ASSERT_NE(heading, labels.end());
    EXPECT_LT((*heading)->mapTo(&editor, QPoint()).y(), cancel->mapTo(&editor, QPoint()).y());
    EXPECT_TRUE((*heading)->font().bold());
}

TEST_F(RepairScreensTest, EditorNeedsAnItemAndSavesOneCaseWithItsFirstEvent)
{
    {
        // Lives in its own block so that the sheet without items is gone before the first item is
        // created.
        RepairCaseEditorView empty(app.services);
        EXPECT_FALSE(empty.findChild<QPushButton*>(DashboardIds::repairEditorSave)->isEnabled());
        EXPECT_EQ(empty.findChild<QComboBox*>(DashboardIds::repairEditorItem)->count(), 1) << "only Aucun";
        EXPECT_EQ(
            empty.model().hint(), "Ajoutez d’abord un équipement : un dossier se rattache toujours à un appareil.");
    }
    WarrantyItem* first = item("Premier");
    item("Second");
    save();
    RepairCaseEditorView editor(app.services);
    auto* items = editor.findChild<QComboBox*>(DashboardIds::repairEditorItem);
    // From here on the name hides the fixture's save(), so records have to be saved before this
    // line.
    auto* save = editor.findChild<QPushButton*>(DashboardIds::repairEditorSave);
    EXPECT_EQ(editor.model().item(), first->id()) << "the first item is chosen";
    // Index 0 is the "Aucun" entry, so the items start at index 1.
    items->setCurrentIndex(0);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(editor.model().hint(), "Choisissez l’appareil concerné pour pouvoir enregistrer.");
    items->setCurrentIndex(1);
    editor.findChild<QComboBox*>(DashboardIds::repairEditorKind)->setCurrentIndex(2);
    // Blank text in an optional field is stored as no value, whereas the blank summary further
    // down becomes an empty string. The reference loses its outer blanks and keeps the rest.
    editor.findChild<QLineEdit*>(DashboardIds::repairEditorProvider)->setText("   ");
    editor.findChild<QLineEdit*>(DashboardIds::repairEditorReference)->setText(" AB-12 ");
    editor.findChild<QPlainTextEdit*>(DashboardIds::repairEditorSummary)->setPlainText("  \n ");

    // A failed save keeps the sheet open with nothing written.
    app.services.container->failNextSave();
    app.prompts.answerNext(QStringLiteral("OK"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(context().fetchCount<RepairCase>(), 0);
    EXPECT_EQ(context().fetchCount<RepairCaseEvent>(), 0);
    // Zero is also the result of a dialog that was never finished, so this shows that the failed
    // save did not accept the sheet.
    EXPECT_EQ(editor.result(), 0);

    // Nothing is entered again: the second click saves what the sheet kept from the failed
    // attempt.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    const QList<RepairCase*> cases = context().fetch<RepairCase>();
    ASSERT_EQ(cases.size(), 1);
    const RepairCase* c = cases.first();
    EXPECT_EQ(c->itemID(), first->id());
    // Index 2 of the kind list, chosen above.
    EXPECT_EQ(c->kind(), RepairCaseKind::insuranceClaim);
    EXPECT_EQ(c->status(), RepairCaseStatus::reported);
    EXPECT_EQ(c->providerName(), std::nullopt);
    EXPECT_EQ(c->referenceNumber(), "AB-12");
    EXPECT_EQ(c->summary(), "");
    EXPECT_EQ(c->currency(), "EUR");
    EXPECT_EQ(c->cost(), std::nullopt);
    EXPECT_EQ(c->closedAt(), std::nullopt);
    EXPECT_EQ(c->openedAt(), app.services.now());
    const QList<RepairCaseEvent*> events = eventsOf(c->id());
    // The failed attempt left no event behind, so the case starts with a single one, bearing its
    // first status and the same time as its opening.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0]->status(), RepairCaseStatus::reported);
    EXPECT_EQ(events[0]->occurredAt(), app.services.now());
}

} // namespace
