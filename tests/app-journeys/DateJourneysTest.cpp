// Journeys over an item's dates: a corrected purchase date carries the legal warranty with it,
// and a date past the year 9999 that stops the launch backup is told in the backups pane.
#include "JourneyFixture.h"

#include "analytics/LegalWarrantyPolicy.h"
#include "app/AppShell.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "calendar/Calendar.h"
#include "design/DSContentUnavailable.h"
#include "detail/DetailIdentifiers.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/ItemListColumn.h"
#include "mainwindow/MainRootView.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "mainwindow/SidebarView.h"
#include "model/DeviceWarranty.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "settings/SettingsIdentifiers.h"
#include "shell/ItemEditorIdentifiers.h"
#include "shortcuts/ApplicationStore.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListView>
#include <QTest>

namespace
{
// Each journey fills the store first, launches the program over it, then reads what the widgets
// show. Seeded objects belong to a container that is gone by then, so only identifiers and titles
// are carried over to the checks.
class DateJourneys : public JourneyFixture
{
protected:
    // Writes into the application's store before the program starts, as an earlier session did.
    void beforeLaunch(const std::function<void(ModelContext&)>& fill)
    {
        // Comes before the store is opened: the program's names decide the folder, and launch()
        // must find the same one.
        Application::prepare();
        // Owned by this call, so the seeding container is destroyed on return, before launch()
        // opens the store for the program.
        std::unique_ptr<ModelContainer> store = ApplicationStore::open(defaults());
        fill(*store->mainContext());
        // Saves once for the whole of fill, so the callers' lambdas only insert.
        store->mainContext()->save();
    }

    // At 10 o'clock on that day. The date must exist in the calendar, as the result is
    // dereferenced unchecked.
    static QDateTime day(int year, int month, int dayOfMonth)
    {
        return *Calendar::current().makeDate(year, month, dayOfMonth, 10);
    }

    // Shows the page of the item of that title, from the list of all items.
    void openItem(const QString& title)
    {
        auto* sidebar = mainWindow()->findChild<SidebarView*>(MainWindowIds::sidebar);
        ASSERT_NE(sidebar, nullptr);
        click(sidebar, sidebar->rowOf(QStringLiteral("vestaloom.sidebar.all")));
        // Needs a content page, so the tests assert page() before they call this.
        QListView* list = page()->itemListColumn()->list();
        QModelIndex row;
        ASSERT_TRUE(waitFor([&] {
            const QModelIndexList found
                = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, title, 1, Qt::MatchExactly);
            // Set afresh at each poll, so an index found before the list changed is not kept. An
            // empty list or an absent title leaves it invalid and the wait goes on.
            row = found.isEmpty() ? QModelIndex() : found.first();
            return row.isValid();
        }));
        click(list, row);
    }

    // Skips hidden widgets that bear the same name. A null result also serves as a sign: the
    // editor counts as closed once its date field is no longer shown.
    template <class W> W* shown(const char* objectName) const
    {
        for (W* widget : mainWindow()->findChildren<W*>(QString::fromLatin1(objectName)))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }

    // The texts of a warranty's row on the item page, joined.
    QString warrantyRowText(const QUuid& id) const
    {
        auto* row = mainWindow()->findChild<QWidget*>(
            QString::fromLatin1(DetailIds::warrantyPrefix) + id.toString(QUuid::WithoutBraces));
        // A missing row and a hidden one both read as empty, so waiting for a text that is not
        // empty is waiting for the row to be in sight.
        if (!row || !row->isVisible())
            return QString();
        QStringList texts;
        for (const QLabel* label : row->findChildren<QLabel*>())
            texts.append(label->text());
        // The separator keeps neighbouring labels from running together, so a match has to lie
        // within one label's text.
        return texts.join(QLatin1Char('|'));
    }
};

// The vendor is stored but not attached to the item, so that choosing it in the editor is what
// brings its name into the legal warranty's row.
TEST_F(DateJourneys, ACorrectedPurchaseDateCarriesTheLegalWarrantyAndTheChosenVendorNamesIt)
{
    // Saved on 17/12/2026 without a vendor: the legal warranty runs 24 months from then, "Vendeur".
    QUuid legalID;
    beforeLaunch([&](ModelContext& context) {
        context.insert(std::make_unique<Vendor>(QUuid::createUuid(), QStringLiteral("Darty"), std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, day(2026, 1, 1)));
        auto* item = context.insert(std::make_unique<WarrantyItem>(QUuid::createUuid(), QStringLiteral("Lave-linge"),
            ItemCategory::other, QStringLiteral("Bosch"), nullptr, std::nullopt, std::nullopt, day(2026, 12, 17), 24,
            std::nullopt, QStringLiteral("EUR"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            QList<qint64>(), false));
        // It has the same dates as the legal warranty, 17/12/2026 to 17/12/2028, so dates alone
        // could not tell the two rows apart: the row is found by identifier.
        auto* manufacturer
            = context.insert(std::make_unique<DeviceWarranty>(QUuid::createUuid(), WarrantyKind::manufacturer,
                QStringLiteral("Bosch"), day(2026, 12, 17), day(2028, 12, 17), std::nullopt, 30, std::nullopt));
        item->appendWarranty(manufacturer);
        DeviceWarranty* legal = context.insert(LegalWarrantyPolicy::makeWarranty(*item, 24, Calendar::current()));
        item->appendWarranty(legal);
        // Copied out while the warranty is alive; the pointer itself would not outlive the
        // seeding.
        legalID = legal->id();
    });
    launch();
    ASSERT_NE(page(), nullptr);
    openItem(QStringLiteral("Lave-linge"));
    ASSERT_TRUE(waitFor([&] { return !warrantyRowText(legalID).isEmpty(); }));
    // The starting point, checked before the edit so that the dates expected later can be put down
    // to the correction.
    EXPECT_TRUE(warrantyRowText(legalID).contains(QStringLiteral("Du 17 déc. 2026 au 17 déc. 2028")))
        << warrantyRowText(legalID).toStdString();

    QAbstractButton* edit = nullptr;
    ASSERT_TRUE(waitFor([&] { return (edit = shown<QAbstractButton>(DetailIds::edit)) != nullptr; }));
    edit->click();
    QDateEdit* purchase = nullptr;
    ASSERT_TRUE(waitFor([&] { return (purchase = shown<QDateEdit>(ItemEditorIdentifiers::purchaseDate)) != nullptr; }));
    // With the duration left at 24 months, 12/09/2024 must give an end on 12/09/2026.
    purchase->setDate(QDate(2024, 9, 12));
    auto* vendor = shown<QComboBox>(ItemEditorIdentifiers::vendor);
    ASSERT_NE(vendor, nullptr);
    // findText() gives -1 for a name that is not listed, which clears the selection; the wait for
    // "Darty" below would then fail.
    vendor->setCurrentIndex(vendor->findText(QStringLiteral("Darty")));
    auto* save = shown<QAbstractButton>(ItemEditorIdentifiers::save);
    ASSERT_NE(save, nullptr);
    save->click();

    // The editor must close first: a save that was refused would leave its date field in sight.
    ASSERT_TRUE(waitFor([&] { return shown<QDateEdit>(ItemEditorIdentifiers::purchaseDate) == nullptr; }));
    // Dates and vendor are awaited together, in one reading of the row, as it may be refreshed
    // after the editor closes.
    EXPECT_TRUE(waitFor([&] {
        const QString text = warrantyRowText(legalID);
        return text.contains(QStringLiteral("Du 12 sept. 2024 au 12 sept. 2026"))
            && text.contains(QStringLiteral("Darty"));
    })) << warrantyRowText(legalID).toStdString();
    EXPECT_EQ(prompts().alerts().size(), 0);
    EXPECT_EQ(quits(), 0);
}

// The backup runs by itself at launch, so the journey triggers nothing: it opens the settings and
// reads how the backup ended.
TEST_F(DateJourneys, ALaunchBackupStoppedByADatePast9999IsToldInTheBackupsPane)
{
    // Made before such dates were refused where they enter, with the warranty an earlier launch
    // gave it: 24 months from 31/12/9999.
    beforeLaunch([&](ModelContext& context) {
        // The last day inside the range. The purchase date is valid by itself; it is the
        // warranty's end, 24 months later, that falls in the year 10001.
        const QDateTime bought = *Calendar::current().makeDate(9999, 12, 31);
        auto* item = context.insert(
            std::make_unique<WarrantyItem>(QUuid::createUuid(), QStringLiteral("Horloge"), ItemCategory::other,
                QString(), nullptr, std::nullopt, std::nullopt, bought, 24, std::nullopt, QStringLiteral("EUR"),
                std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QList<qint64>(), false));
        item->appendWarranty(
            context.insert(std::make_unique<DeviceWarranty>(QUuid::createUuid(), WarrantyKind::manufacturer, QString(),
                bought, *Calendar::current().addingMonths(24, bought), std::nullopt, std::nullopt, std::nullopt)));
    });
    launch();
    ASSERT_NE(mainWindow(), nullptr);
    // The shortcut for the settings, typed into the main window. It is asserted because a window
    // that cannot become active receives no keys.
    ASSERT_TRUE(press(mainWindow(), QKeySequence(Qt::CTRL | Qt::Key_Comma)));
    QWidget* settings = nullptr;
    ASSERT_TRUE(waitFor([&] { return (settings = window(QStringLiteral("vestaloom.settings.window"))) != nullptr; }));
    auto* section = settings->findChild<QAbstractButton*>(SettingsIds::sectionPrefix + QStringLiteral("backups"));
    ASSERT_NE(section, nullptr);
    section->click();

    // The whole text is compared, including the title of the seeded item, so the message must name
    // the item at fault and not just the range.
    const QString failure = QStringLiteral("La sauvegarde du lancement a échoué : Impossible d’écrire l’archive : une "
                                           "date est hors de la plage des années 1 à 9999. Équipement en cause : "
                                           "« Horloge ».");
    // The list of copies is rebuilt as the backup ends: the placeholder shown is the one that counts.
    const auto placeholder = [&]() -> DSContentUnavailable* {
        for (auto* shown : settings->findChildren<DSContentUnavailable*>(SettingsIds::backupEmpty))
            if (shown->isVisible())
                return shown;
        return nullptr;
    };
    // The lambda searches again at each call, because a pointer kept from one poll to the next
    // could belong to a list since rebuilt.
    EXPECT_TRUE(waitFor([&] { return placeholder() && placeholder()->description() == failure; }))
        << (placeholder() ? placeholder()->description().toStdString() : std::string("no placeholder"));
    auto* footer = settings->findChild<QLabel*>(SettingsIds::backupStatusFooter);
    ASSERT_NE(footer, nullptr);
    // Read without a wait of its own, as the placeholder already shows that the backup has ended.
    EXPECT_EQ(footer->text(), QStringLiteral("⚠ ") + failure);
    // A failed launch backup must leave the program running.
    EXPECT_EQ(quits(), 0);
}
} // namespace
