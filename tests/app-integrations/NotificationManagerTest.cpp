// Reminders handed to the notification center: prefix-only removal, the trigger hour, refused requests.
#include "integrations/NotificationManager.h"
#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationDesktopCenter.h"
#include "integrations/NotificationRequestQueue.h"
#include "support/StoreFixture.h"

#include <QTemporaryDir>
#include <QTimeZone>

namespace
{

// A center that keeps its requests in memory and refuses the identifiers it is told to.
class FakeNotificationCenter : public NotificationCenter
{
public:
    // Switches isAvailable() only. The other methods keep working when it is false, so an
    // unchanged list proves that the manager held back by itself.
    bool available = true;
    bool grants = true;
    // Raised before `grants` is looked at, so a request that ends in an exception is counted too.
    int authorizationRequests = 0;
    int commits = 0;
    QStringList refused;
    // Kept in the order of add() and without looking for duplicates: the same identifier added
    // twice gives two entries, whereas NotificationDesktopCenter replaces the first.
    QList<NotificationRequest> pending;

    bool isAvailable() override { return available; }
    bool requestAuthorization() override
    {
        ++authorizationRequests;
        // A denial is an exception here, not a false return; the authorization test expects this
        // same type to come out of the manager's future.
        if (!grants)
            throw NotificationCenterError("no notification service");
        return true;
    }
    QList<NotificationRequest> pendingRequests() override { return pending; }
    void removePendingRequests(const QStringList& identifiers) override
    {
        // Compares whole identifiers, so the choice by prefix has to be made by the manager. What
        // survives keeps its order, which the tests compare.
        pending.removeIf([&](const NotificationRequest& r) { return identifiers.contains(r.identifier); });
    }
    bool add(const NotificationRequest& request) override
    {
        if (refused.contains(request.identifier))
            return false;
        pending.append(request);
        return true;
    }
    // add() and removePendingRequests() have already changed the list, so the counter is the only
    // trace of a commit.
    void commit() override { ++commits; }

    QStringList identifiers() const
    {
        QStringList ids;
        for (const NotificationRequest& r : pending)
            ids.append(r.identifier);
        return ids;
    }
};

// Stands for a reminder left by an earlier pass. Only the identifier matters to the tests; the
// texts and the 2030 trigger are filler.
NotificationRequest pendingRequest(const QString& identifier)
{
    return { identifier, QStringLiteral("t"), QStringLiteral("b"),
        NotificationRequest::wallTime(QDate(2030, 1, 1), QTime(9, 0)) };
}

// The identifier is repeated in the title, so a test can check that the title of a plan reaches
// its request.
WarrantyNotificationPlan plan(const QString& identifier, const QDateTime& fireDate)
{
    return { identifier, QStringLiteral("Titre ") + identifier, QStringLiteral("Corps"), fireDate };
}

class NotificationManagerTest : public StoreFixture
{
protected:
    // Must stay declared before `manager`: members are initialized in this order, and the manager
    // is built from this pointer. Sharing it lets a test change the center and read it afterwards.
    std::shared_ptr<FakeNotificationCenter> center = std::make_shared<FakeNotificationCenter>();
    NotificationManager manager { center };
};

TEST_F(NotificationManagerTest, RemovalTouchesOnlyTheApplicationsPrefix)
{
    // Rescheduling with no items and removing everything must leave the same list. Each round
    // fills the center again because the round before has emptied part of it.
    for (const bool reschedule : { true, false }) {
        // The first two identifiers start with "Vestaloom." and go. The other three stay: one
        // differs by its lower-case v, one has the prefix in the middle, and the last lacks the
        // full stop.
        center->pending = { pendingRequest(QStringLiteral("Vestaloom.expiry.A.7")),
            pendingRequest(QStringLiteral("Vestaloom.custom")), pendingRequest(QStringLiteral("vestaloom.expiry.B")),
            pendingRequest(QStringLiteral("Other.Vestaloom.x")), pendingRequest(QStringLiteral("Vestaloom")) };
        QFuture<void> pass = reschedule ? manager.reschedule(QList<WarrantyItem*> {}) : manager.removeAll();
        // The fake has no lock, so its list may be read only once the pass has ended.
        pass.waitForFinished();
        EXPECT_EQ(center->identifiers(),
            (QStringList { QStringLiteral("vestaloom.expiry.B"), QStringLiteral("Other.Vestaloom.x"),
                QStringLiteral("Vestaloom") }))
            << (reschedule ? "reschedule" : "removeAll");
    }
}

TEST_F(NotificationManagerTest, TriggerIsTheStartOfTheHourHoldingTheFireDate)
{
    struct Case {
        QTime fire;
        QTime trigger;
    };
    // The hour is cut, not rounded: 14:45 gives 14:00, and 23:59:59 gives 23:00 of the same day
    // instead of midnight of the next. A time already on the hour stays as it is.
    for (const Case& c : { Case { QTime(14, 45), QTime(14, 0) }, Case { QTime(14, 0), QTime(14, 0) },
             Case { QTime(23, 59, 59), QTime(23, 0) }, Case { QTime(0, 0, 1), QTime(0, 0) } }) {
        const QDateTime fire(QDate(2026, 3, 15), c.fire, QTimeZone("Europe/Paris"));
        const std::optional<NotificationRequest> request
            = NotificationManager::request(plan(QStringLiteral("Vestaloom.expiry.X.0"), fire), calendar);
        // An ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(request);
        EXPECT_EQ(request->trigger.date(), QDate(2026, 3, 15));
        EXPECT_EQ(request->trigger.time(), c.trigger) << c.fire.toString().toStdString();
        EXPECT_EQ(request->title, QStringLiteral("Titre Vestaloom.expiry.X.0"));
    }
}

TEST_F(NotificationManagerTest, RefusedRequestIsSkippedAndTheOthersAreAdded)
{
    // The refused identifier is the middle one of three: A shows that earlier additions are kept,
    // C that the loop goes on after a refusal.
    center->refused = { QStringLiteral("Vestaloom.expiry.B.0") };
    const QDateTime fire = paris(2026, 1, 1, 10);
    manager
        .reschedule(
            { plan(QStringLiteral("Vestaloom.expiry.A.0"), fire), plan(QStringLiteral("Vestaloom.expiry.B.0"), fire),
                plan(QStringLiteral("Vestaloom.expiry.C.0"), fire) },
            calendar)
        .waitForFinished();
    EXPECT_EQ(center->identifiers(),
        (QStringList { QStringLiteral("Vestaloom.expiry.A.0"), QStringLiteral("Vestaloom.expiry.C.0") }));
    // One commit closes the whole pass, whatever the number of requests added or refused.
    EXPECT_EQ(center->commits, 1);
}

TEST_F(NotificationManagerTest, ItemsWithoutPlansLeaveNoReminder)
{
    WarrantyItem* expired = makeItem(QStringLiteral("Vieux grille-pain"), paris(2001, 1, 1), 12);
    expired->setAlertLeadDays({ 7 });
    // No plan carries this identifier. It goes because a pass clears the reminders under the
    // prefix even when it has nothing to put in their place.
    center->pending = { pendingRequest(QStringLiteral("Vestaloom.expiry.old.7")) };
    manager.reschedule(QList<WarrantyItem*> { expired }).waitForFinished();
    EXPECT_TRUE(center->pending.isEmpty());
}

TEST_F(NotificationManagerTest, UnavailableCenterIsNeitherAskedNorChanged)
{
    center->available = false;
    center->pending = { pendingRequest(QStringLiteral("Vestaloom.expiry.A.7")) };
    // `grants` is still true, so the false answer comes from the availability check, and it comes
    // as a value and not as an exception. The counter below confirms that the service was not
    // asked.
    EXPECT_FALSE(manager.requestAuthorization().result());
    EXPECT_EQ(center->authorizationRequests, 0);
    manager.reschedule({ plan(QStringLiteral("Vestaloom.expiry.B.0"), paris(2026, 1, 1)) }, calendar).waitForFinished();
    manager.removeAll().waitForFinished();
    // With an available center either call would have removed A, and the first would have added B.
    // Both futures still finish normally.
    EXPECT_EQ(center->identifiers(), QStringList { QStringLiteral("Vestaloom.expiry.A.7") });
    EXPECT_EQ(center->commits, 0);
}

TEST_F(NotificationManagerTest, AuthorizationAnswersOrCarriesTheServicesError)
{
    EXPECT_TRUE(manager.requestAuthorization().result());
    center->grants = false;
    QFuture<bool> refused = manager.requestAuthorization();
    // The exception thrown inside the center is stored in the future and rethrown by result(), so
    // a caller sees it only on reading the answer.
    EXPECT_THROW(refused.result(), NotificationCenterError);
}

// --- The desktop center: the queue file the agent reads -----------------------------------

TEST(NotificationDesktopCenterTest, CommitsOneFileThatTheQueueReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notification-requests.json"));
    // No bus connection is registered under this name, so the object is a disconnected one and the
    // test needs no running bus.
    NotificationDesktopCenter center(path, QDBusConnection(QStringLiteral("none")));
    // Guillemets, a line break and a slash have to come back from the file unchanged.
    const NotificationRequest a { QStringLiteral("Vestaloom.expiry.A.7"), QStringLiteral("Lave-linge « Bosch »"),
        QStringLiteral("Fin de garantie dans 7 jours\n/"),
        NotificationRequest::wallTime(QDate(2026, 3, 8), QTime(9, 0)) };
    // The center itself does not filter by prefix, and an empty body is accepted.
    const NotificationRequest foreign { QStringLiteral("Autre"), QStringLiteral("x"), QString(),
        NotificationRequest::wallTime(QDate(2026, 4, 1), QTime(0, 0)) };
    EXPECT_TRUE(center.add(a));
    EXPECT_TRUE(center.add(foreign));
    // An empty identifier is refused although its trigger is valid; the next request has an
    // identifier but an invalid trigger.
    EXPECT_FALSE(center.add({ QString(), QStringLiteral("sans identifiant"), QString(), a.trigger }));
    EXPECT_FALSE(center.add({ QStringLiteral("Vestaloom.x"), QString(), QString(), QDateTime() }));
    EXPECT_FALSE(QFileInfo::exists(path)) << "nothing is written before the commit";
    center.commit();
    // Whole lists are compared, so the file must also keep the order of the additions.
    EXPECT_EQ(NotificationRequestQueue::load(path), (QList<NotificationRequest> { a, foreign }));
    // The mask drops the 0x0700 digit, in which Qt reports the rights of the current user. What
    // remains must be read and write for the owner and nothing for group or others.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Adding an identifier again replaces its request; another center reads the file afresh.
    NotificationRequest moved = a;
    moved.trigger = NotificationRequest::wallTime(QDate(2026, 3, 9), QTime(10, 0));
    NotificationDesktopCenter other(path, QDBusConnection(QStringLiteral("none")));
    other.add(moved);
    other.removePendingRequests({ QStringLiteral("Autre") });
    other.commit();
    // `center` added the old version itself, yet reports the change committed through `other`: its
    // answer comes from the file and not from a list kept in memory.
    EXPECT_EQ(center.pendingRequests(), QList<NotificationRequest> { moved });
    EXPECT_FALSE(center.isAvailable()) << "no bus, no service";
}

TEST(NotificationRequestQueueTest, DamagedFileReadsAsNothingAndBadEntriesAreLeftOut)
{
    // Valid JSON of the wrong shape and text that is no JSON both give no value, which keeps a
    // damaged file apart from one holding an empty list.
    EXPECT_FALSE(NotificationRequestQueue::decode("{\"requests\": 3}"));
    EXPECT_FALSE(NotificationRequestQueue::decode("not json"));
    // Entry "a" names month 13 and "c" has no trigger, so both are dropped and "b" alone remains.
    // One bad entry does not cost the others.
    const std::optional<QList<NotificationRequest>> partial = NotificationRequestQueue::decode(
        R"({"version":1,"requests":[{"identifier":"a","title":"t","body":"b","trigger":"2026-13-01T00:00:00"},
            {"identifier":"b","title":"t","body":"b","trigger":"2026-03-01T08:00:00"},{"identifier":"c"}]})");
    ASSERT_TRUE(partial);
    ASSERT_EQ(partial->size(), 1);
    EXPECT_EQ(partial->first().identifier, QStringLiteral("b"));
    EXPECT_EQ(partial->first().trigger, NotificationRequest::wallTime(QDate(2026, 3, 1), QTime(8, 0)));
}

} // namespace
