// The integrations pane over scripted desktop services: notifications, store choice, calendar passes.
#include "defaults/UserDefaults.h"
#include "settings/AppleSettingsModel.h"
#include "settings/AppleSettingsView.h"
#include "settings/SettingsIdentifiers.h"
#include "shell/ErrorText.h"
#include "store/AppError.h"
#include "support/app/AppServicesFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// What the pane asked of the services, and how they answer.
struct Desktop {
    // The answer to the permission request; a test sets it to false to play a refusal.
    bool authorised = true;
    // When set, each calendar pass fails with this error instead of returning a count.
    std::optional<AppError> calendarFailure;
    // One calendar on offer, so the picker shows two entries: the one that creates a calendar,
    // then this one.
    QList<CalendarInfo> calendars { { "perso", "Perso", "/tmp/perso.ics", true } };
    // The names of the calls in the order they came, which is what the tests compare.
    QStringList calls;

    // Each callback notes its name, then answers with a future that is already finished, so no
    // test depends on a real service. The callbacks keep a pointer to this object and read its
    // fields when called: a test may change an answer after the view is built, but the object must
    // outlive the view.
    AppleIntegrations integrations(bool entitled = false)
    {
        AppleIntegrations services;
        services.requestAuthorization = [this] {
            calls << "authorise";
            return QtFuture::makeReadyFuture(authorised);
        };
        services.reschedule = [this](const AppleIntegrations::Items&) {
            calls << "reschedule";
            return QtFuture::makeReadyFuture();
        };
        services.removeAllNotifications = [this] {
            calls << "remove";
            return QtFuture::makeReadyFuture();
        };
        services.refreshWidget = [this](const AppleIntegrations::Items&) {
            calls << "widget";
            return QtFuture::makeReadyFuture(true);
        };
        services.writableCalendars = [this] {
            calls << "calendars";
            return QtFuture::makeReadyFuture(calendars);
        };
        services.syncCalendar = [this](const AppleIntegrations::Items&, const std::optional<QString>& target) {
            // The target is part of the note: a pass without one reads "sync:-", a pass into the
            // calendar above "sync:perso".
            calls << "sync:" + target.value_or("-");
            // The error travels inside the future, as it would from a pass that failed while
            // running, and is not thrown at the caller.
            if (calendarFailure)
                return QtFuture::makeExceptionalFuture<int>(std::make_exception_ptr(*calendarFailure));
            return QtFuture::makeReadyFuture(0);
        };
        services.cloudKitEntitled = entitled;
        return services;
    }
};

class AppleSettingsTest : public ::testing::Test
{
protected:
    // Builds the model and the view from the current defaults and answers, so a test sets both
    // before calling this. A fallback always comes with a reason, and without one the reason is
    // empty.
    AppleSettingsView& makeView(bool entitled = false, bool fellBack = false)
    {
        auto* model = new AppleSettingsModel(*app.services.context, *app.services.defaults,
            desktop.integrations(entitled), fellBack, fellBack ? std::optional<QString>("disque plein") : std::nullopt);
        view = std::make_unique<AppleSettingsView>(model, app.prompts, nullptr);
        view->show();
        return *view;
    }

    // Finds a child by its object name and gives null when there is none, which one test uses to
    // check that a notice is absent.
    template <class T> T* find(QLatin1String identifier) const { return view->findChild<T*>(identifier); }

    void waitForTask(int count = 1)
    {
        QSignalSpy finished(&view->model(), &AppleSettingsModel::taskFinished);
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() >= count; }));
    }

    QStringList alertTitles() const { return app.prompts.alertTitles(); }

    // The order matters for destruction: the view goes first, then the desktop its callbacks point
    // into, and the services last.
    AppServicesFixture app;
    Desktop desktop;
    std::unique_ptr<AppleSettingsView> view;
};

const QString refusal = QString::fromUtf8(
    "Les notifications n’ont pas été autorisées. Vous pouvez les activer dans les paramètres du système.");
} // namespace

// A refusal must undo the click: the stored choice, the switch and the progress text are all back
// before the user reads the message.
TEST_F(AppleSettingsTest, NotificationsRefusedTurnTheSwitchBackOff)
{
    // The stored value is off, so the single click below asks to turn notifications on.
    app.services.defaults->set(AppleSettingsModel::notificationsKey, false);
    desktop.authorised = false;
    makeView();
    // While the refusal is told, the switch is already off and the progress text gone.
    bool switchOn = true;
    // Both flags start at the wrong value, so a handler that never ran would fail the checks
    // below.
    bool progressShown = true;
    // The state is read at the moment the alert is raised. Read only afterwards, a switch put back
    // too late would look right.
    app.prompts.onNextAlert([&] {
        switchOn = find<QCheckBox>(SettingsIds::notifications)->isChecked();
        progressShown = !find<QWidget>(SettingsIds::notificationsUpdating)->isHidden();
    });
    QTest::mouseClick(find<QCheckBox>(SettingsIds::notifications), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.alerts().isEmpty(); }));
    // The filter drops the listing of calendars, which is not under test. What remains shows that
    // a refusal plans nothing and leaves the widget alone, but does remove what was planned.
    EXPECT_EQ(desktop.calls.filter(QRegularExpression("authorise|reschedule|widget|remove")),
        (QStringList { "authorise", "remove" }));
    EXPECT_EQ(app.prompts.alerts().size(), 1);
    EXPECT_EQ(app.prompts.alerts().last().alert.message, refusal);
    EXPECT_FALSE(switchOn);
    EXPECT_FALSE(progressShown);
    EXPECT_FALSE(find<QCheckBox>(SettingsIds::notifications)->isChecked());
    EXPECT_FALSE(view->model().isUpdatingNotifications());
}

// One switch is clicked twice, off and then on, and the whole sequence of calls is compared at the
// end.
TEST_F(AppleSettingsTest, NotificationsOnPlanThenRefreshTheWidgetAndOffOnlyRemoves)
{
    makeView();
    QCheckBox* notifications = find<QCheckBox>(SettingsIds::notifications);
    EXPECT_TRUE(notifications->isChecked()); // registered default
    // The switch starts on, so this click turns it off.
    QTest::mouseClick(notifications, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.calls.contains("remove"); }));
    // Turning off must not refresh the widget. It also makes the wait for "widget" below depend on
    // the second click alone.
    EXPECT_FALSE(desktop.calls.contains("widget"));
    QTest::mouseClick(notifications, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.calls.contains("widget"); }));
    // The permission is asked first, then the reminders are planned and the widget is refreshed
    // last. The single "remove" belongs to the first click.
    EXPECT_EQ(desktop.calls.filter(QRegularExpression("authorise|reschedule|widget|remove")),
        (QStringList { "remove", "authorise", "reschedule", "widget" }));
    EXPECT_TRUE(app.prompts.alerts().isEmpty());
}

// Each case builds a new pane, as the entitlement and the fallback are given to the model when it
// is made.
TEST_F(AppleSettingsTest, TheStoreLabelAndTheSwitchFollowTheEntitlementAndTheFallBack)
{
    struct Case {
        const char* name;
        bool entitled, enabled, fellBack;
        const char* label;
    };
    // The label says CloudKit only when the version is entitled, the choice is on and the store
    // did not fall back. With the choice on but no entitlement it reads Local.
    for (const Case& c :
        { Case { "not entitled", false, true, false, "Local" }, Case { "entitled, on", true, true, false, "CloudKit" },
            Case { "entitled, off", true, false, false, "Local" },
            Case { "fell back", true, true, true, "Local — secours CloudKit" } }) {
        // The old view is dropped before the default changes, so only the new pane sees the value.
        view.reset();
        app.services.defaults->set(AppleSettingsModel::cloudKitKey, c.enabled);
        makeView(c.entitled, c.fellBack);
        EXPECT_EQ(find<QLabel>(SettingsIds::storeLabel)->text(), QString::fromUtf8(c.label)) << c.name;
        // The switch follows the entitlement alone: it stays usable after a fallback and when the
        // choice is off.
        EXPECT_EQ(find<QCheckBox>(SettingsIds::cloudKit)->isEnabled(), c.entitled) << c.name;
        // The notice is not merely hidden: without a fallback the widget does not exist.
        EXPECT_EQ(find<QWidget>(SettingsIds::fallbackNotice) != nullptr, c.fellBack) << c.name;
    }
    view.reset();
    makeView(false, false);
    EXPECT_EQ(find<QLabel>(SettingsIds::cloudKitCaption)->text(),
        QString::fromUtf8("CloudKit nécessite la version signée de l’application et un compte iCloud configuré."));
    EXPECT_TRUE(app.prompts.alerts().isEmpty());
}

// Three choices give three alerts, even when the second click only returns the switch to where it
// was.
TEST_F(AppleSettingsTest, EveryStoreChoiceAsksForARestart)
{
    // The entitlement makes the switch usable, and the fallback brings the notice that goes with
    // it.
    makeView(true, true);
    QTest::mouseClick(find<QCheckBox>(SettingsIds::cloudKit), Qt::LeftButton);
    QTest::mouseClick(find<QCheckBox>(SettingsIds::cloudKit), Qt::LeftButton);
    // The last choice is the local store, so the setting ends up off whatever the two clicks left.
    QTest::mouseClick(find<QAbstractButton>(SettingsIds::useLocalStore), Qt::LeftButton);
    EXPECT_EQ(alertTitles(), QStringList(3, QString::fromUtf8("Redémarrage nécessaire")));
    EXPECT_FALSE(view->model().cloudKitSyncEnabled());
    EXPECT_FALSE(view->model().showsRestartNotice());
}

// Follows one pane through the whole life of the synchronisation: off, on, another calendar, then
// a refusal. The steps build on one another and cannot be reordered.
TEST_F(AppleSettingsTest, CalendarPassesReportTheirCountOrTurnTheSynchronisationOff)
{
    makeView();
    // Off: the picker and the button are disabled, yet the calendars were listed.
    EXPECT_FALSE(find<QComboBox>(SettingsIds::calendarTarget)->isEnabled());
    EXPECT_FALSE(find<QAbstractButton>(SettingsIds::calendarUpdate)->isEnabled());
    // The list arrives later, through a future, hence the wait. The 2 is the entry that creates a
    // calendar plus the one scripted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QComboBox>(SettingsIds::calendarTarget)->count() == 2; }));
    EXPECT_EQ(find<QComboBox>(SettingsIds::calendarTarget)->itemText(0),
        QString::fromUtf8("Créer un nouveau calendrier « Vestaloom »"));

    // On: a pass into the calendar named after the product, then "Mettre à jour maintenant".
    QTest::mouseClick(find<QCheckBox>(SettingsIds::calendarSync), Qt::LeftButton);
    // No calendar has been picked yet, so the pass carries no target.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.calls.contains("sync:-"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.prompts.alerts().size() == 1; }));
    // The 0 is the count the scripted pass returns.
    EXPECT_EQ(app.prompts.alerts().last().alert.message, QString::fromUtf8("Calendrier mis à jour : 0 échéance(s)."));
    EXPECT_EQ(app.prompts.alerts().last().alert.title, QStringLiteral("Vestaloom"));
    // The button comes back only after the pass has ended, so the next step starts from a pane at
    // rest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QAbstractButton>(SettingsIds::calendarUpdate)->isEnabled(); }));

    // Choosing another calendar passes into it.
    find<QComboBox>(SettingsIds::calendarTarget)->activated(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.calls.contains("sync:perso"); }));

    // A refused access turns the synchronisation off with the error's text, told once the
    // switch is off and the progress text gone.
    desktop.calendarFailure = AppError::calendarAccessDenied();
    // As with the notifications, both flags start at the value that fails and are read while the
    // alert is being raised.
    bool switchOn = true;
    bool progressShown = true;
    app.prompts.onNextAlert([&] {
        switchOn = find<QCheckBox>(SettingsIds::calendarSync)->isChecked();
        progressShown = !find<QWidget>(SettingsIds::calendarSyncing)->isHidden();
    });
    // Earlier passes have already left alerts in the list, so the wait looks for growth and not
    // for a non-empty list.
    const qsizetype told = app.prompts.alerts().size();
    QTest::mouseClick(find<QAbstractButton>(SettingsIds::calendarUpdate), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.prompts.alerts().size() > told; }));
    // The failure switches off the setting in the model as well as the check box.
    EXPECT_FALSE(view->model().calendarSyncEnabled());
    EXPECT_FALSE(find<QCheckBox>(SettingsIds::calendarSync)->isChecked());
    // The message is the error's own text, not a general one for the pane.
    EXPECT_EQ(app.prompts.alerts().last().alert.message, errorText(AppError::calendarAccessDenied()));
    EXPECT_FALSE(switchOn);
    EXPECT_FALSE(progressShown);
}
