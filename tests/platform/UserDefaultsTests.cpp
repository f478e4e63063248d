// Tests of UserDefaults: typed values kept across instances, registered defaults, strict readers, change signals.
#include "defaults/UserDefaults.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace
{

// Gives each test a temporary folder of its own, so no values pass from one test to another. Tests
// write through a UserDefaults on path(), then either read the same instance or call
// reopenedFromDisk to see what really reached the file. GoogleTest builds a new fixture per test,
// and the folder is removed with it, after the UserDefaults objects local to the test body are
// gone.
class UserDefaultsTest : public ::testing::Test
{
protected:
    // Only builds the name inside the temporary folder; no file is created by it.
    QString path(const QString& name = QStringLiteral("defaults.conf")) const { return m_dir.filePath(name); }

    // QSettings shares one cache per file inside a process; a copy of the file under another name
    // is read from disk, as the next launch would read it.
    std::unique_ptr<UserDefaults> reopenedFromDisk(const QString& name)
    {
        // QFile::copy fails if the source does not exist yet or the target already does, so
        // something must have been saved first and each name can be used once per test. The check
        // is an EXPECT because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(QFile::copy(path(), path(name)));
        return std::make_unique<UserDefaults>(path(name));
    }

    QTemporaryDir m_dir;
};

TEST_F(UserDefaultsTest, ValuesKeepTheirTypeInTheFile)
{
    const QUuid buyer = QUuid::createUuid();
    const QDateTime when(QDate(2026, 5, 4), QTime(10, 30), QTimeZone::utc());
    {
        // The inner scope destroys this instance before the file is copied, so everything it had
        // to write is on disk by then.
        UserDefaults defaults(path());
        defaults.set(QStringLiteral("tourCompleted"), true);
        defaults.set(QStringLiteral("legalWarrantyMonths"), 24);
        defaults.set(QStringLiteral("ratio"), 0.5);
        defaults.set(QStringLiteral("parkCurrencyCode"), QStringLiteral("EUR"));
        defaults.set(QStringLiteral("sampleReferentialIDs"), QStringList { QStringLiteral("a"), QStringLiteral("b") });
        // The length is given because the data begins with a zero byte; without it QByteArray
        // would stop there and hold nothing. The bytes 00 and FF also check that data survives
        // being saved in a text file.
        defaults.set(QStringLiteral("bookmark"), QByteArray("\x00\x01\xFF", 3));
        defaults.set(QStringLiteral("buyer"), buyer);
        defaults.set(QStringLiteral("lastReview"), when);
    }

    // This instance has seen none of the set calls, so each type below must be recoverable from
    // the file alone.
    const std::unique_ptr<UserDefaults> reopened = reopenedFromDisk(QStringLiteral("copy.conf"));
    EXPECT_EQ(reopened->status(), QSettings::NoError);
    EXPECT_EQ(reopened->boolValue(QStringLiteral("tourCompleted")), true);
    EXPECT_EQ(reopened->integerValue(QStringLiteral("legalWarrantyMonths")), 24);
    EXPECT_EQ(reopened->doubleValue(QStringLiteral("ratio")), 0.5);
    EXPECT_EQ(reopened->stringValue(QStringLiteral("parkCurrencyCode")), QStringLiteral("EUR"));
    EXPECT_EQ(reopened->stringList(QStringLiteral("sampleReferentialIDs")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(reopened->dataValue(QStringLiteral("bookmark")), QByteArray("\x00\x01\xFF", 3));
    EXPECT_EQ(reopened->uuidValue(QStringLiteral("buyer")), buyer);
    EXPECT_EQ(reopened->dateTimeValue(QStringLiteral("lastReview")), when);
}

TEST_F(UserDefaultsTest, AValueOfAnotherTypeReadsAsAbsent)
{
    // QVariant would convert many of these, such as "12" to 12 or true to 1. The readers must look
    // at the stored type instead and return nullopt, the same answer as for a missing key.
    UserDefaults defaults(path());
    defaults.set(QStringLiteral("text"), QStringLiteral("abc"));
    defaults.set(QStringLiteral("digits"), QStringLiteral("12"));
    defaults.set(QStringLiteral("count"), 5);
    defaults.set(QStringLiteral("flag"), true);
    // One entry that is not a string makes the whole list read as absent, rather than being
    // dropped or turned into "1".
    defaults.set(QStringLiteral("mixedList"), QVariantList { QStringLiteral("a"), 1 });

    EXPECT_EQ(defaults.integerValue(QStringLiteral("text")), std::nullopt);
    EXPECT_EQ(defaults.integerValue(QStringLiteral("digits")), std::nullopt);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("digits")), std::nullopt);
    EXPECT_EQ(defaults.uuidValue(QStringLiteral("text")), std::nullopt);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("count")), std::nullopt);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("count")), std::nullopt);
    // The one conversion accepted here: an integer can be read as a double, 5 as 5.0.
    EXPECT_EQ(defaults.doubleValue(QStringLiteral("count")), 5.0);
    EXPECT_EQ(defaults.integerValue(QStringLiteral("flag")), std::nullopt);
    EXPECT_EQ(defaults.stringList(QStringLiteral("mixedList")), std::nullopt);
    // QVariant would turn a single string into a list of one entry, which the strict reader must
    // not do.
    EXPECT_EQ(defaults.stringList(QStringLiteral("text")), std::nullopt);
    EXPECT_EQ(defaults.integerValue(QStringLiteral("missing")), std::nullopt);
}

TEST_F(UserDefaultsTest, UuidReadsTheCanonicalTextToo)
{
    UserDefaults defaults(path());
    const QUuid buyer(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    defaults.set(QStringLiteral("defaultBuyerID"), QStringLiteral("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"));
    EXPECT_EQ(defaults.uuidValue(QStringLiteral("defaultBuyerID")), buyer);
    // An empty text is a value like any other: it is stored and stringValue returns it, while
    // uuidValue finds no UUID in it. Removing the key takes an invalid QVariant or a call to
    // remove.
    defaults.set(QStringLiteral("defaultBuyerID"), QString());
    EXPECT_EQ(defaults.uuidValue(QStringLiteral("defaultBuyerID")), std::nullopt);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("defaultBuyerID")), QString());
}

TEST_F(UserDefaultsTest, WrittenValuesWinOverRegisteredDefaults)
{
    UserDefaults defaults(path());
    defaults.registerDefaults(
        { { QStringLiteral("notificationsEnabled"), true }, { QStringLiteral("legalWarrantyMonths"), 24 } });

    // Given nothing written, the registered values are read but not counted as written
    EXPECT_EQ(defaults.boolValue(QStringLiteral("notificationsEnabled")), true);
    EXPECT_FALSE(defaults.contains(QStringLiteral("notificationsEnabled")));

    // When a value is written, it wins
    defaults.set(QStringLiteral("notificationsEnabled"), false);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("notificationsEnabled")), false);
    EXPECT_TRUE(defaults.contains(QStringLiteral("notificationsEnabled")));

    // A written value of the wrong type hides the default rather than falling back to it
    defaults.set(QStringLiteral("legalWarrantyMonths"), QStringLiteral("vingt-quatre"));
    EXPECT_EQ(defaults.integerValue(QStringLiteral("legalWarrantyMonths")), std::nullopt);

    // Removing the written value brings the registered one back
    defaults.remove(QStringLiteral("legalWarrantyMonths"));
    EXPECT_EQ(defaults.integerValue(QStringLiteral("legalWarrantyMonths")), 24);

    // Registered values are never written to the file
    const std::unique_ptr<UserDefaults> reopened = reopenedFromDisk(QStringLiteral("copy.conf"));
    // The copy has no registered defaults, so an invalid value proves that 24 was not saved. The
    // first instance is still alive when the copy is made, so its writes must reach the file
    // without waiting for its destructor.
    EXPECT_FALSE(reopened->value(QStringLiteral("legalWarrantyMonths")).isValid());
    EXPECT_EQ(reopened->boolValue(QStringLiteral("notificationsEnabled")), false);
}

TEST_F(UserDefaultsTest, ValueChangedIsEmittedOncePerRealChange)
{
    UserDefaults defaults(path());
    defaults.registerDefaults({ { QStringLiteral("sidebarCollapsed"), false } });
    // The spy is attached after the registration, which would otherwise add a signal of its own
    // and shift the counts below.
    QSignalSpy spy(&defaults, &UserDefaults::valueChanged);

    defaults.set(QStringLiteral("parkCurrencyCode"), QStringLiteral("EUR"));
    defaults.set(QStringLiteral("parkCurrencyCode"), QStringLiteral("EUR"));
    // The second write of "EUR" is silent. ASSERT is used because the next line reads the first
    // recorded signal and needs it to exist.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("parkCurrencyCode"));

    // Writing the registered value changes nothing a reader sees
    defaults.set(QStringLiteral("sidebarCollapsed"), false);
    EXPECT_EQ(spy.count(), 1);

    // The same number with another type is a change
    defaults.set(QStringLiteral("months"), 24);
    defaults.set(QStringLiteral("months"), QString::number(24));
    // One signal came from "EUR", one from months going from absent to 24, and one from 24
    // becoming the text "24": three in all.
    EXPECT_EQ(spy.count(), 3);

    // Removing a key that was never written changes no reading, so it stays silent; removing "EUR"
    // just after does signal.
    defaults.remove(QStringLiteral("never-written"));
    EXPECT_EQ(spy.count(), 3);
    defaults.remove(QStringLiteral("parkCurrencyCode"));
    EXPECT_EQ(spy.count(), 4);
    defaults.set(QStringLiteral("months"), QVariant()); // an invalid value removes the key
    EXPECT_EQ(spy.count(), 5);
    EXPECT_FALSE(defaults.contains(QStringLiteral("months")));

    // A registration that changes what a key reads also signals
    defaults.registerDefaults({ { QStringLiteral("tourCompleted"), true } });
    // tourCompleted went from absent to true without any write, which makes this the sixth signal,
    // at index 5.
    EXPECT_EQ(spy.count(), 6);
    EXPECT_EQ(spy.at(5).at(0).toString(), QStringLiteral("tourCompleted"));
}

TEST_F(UserDefaultsTest, AValueThatCannotBeSavedIsRefused)
{
    UserDefaults defaults(path());
    QSignalSpy spy(&defaults, &UserDefaults::valueChanged);
    // A QObject pointer means nothing outside the running process. The refusal leaves no key
    // behind and sends no signal, so a caller learns of it only by reading the key back.
    defaults.set(QStringLiteral("object"), QVariant::fromValue(static_cast<QObject*>(&defaults)));
    EXPECT_FALSE(defaults.contains(QStringLiteral("object")));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(UserDefaultsTest, AnUnreadableFileIsKeptAsideAndReadsAsEmpty)
{
    {
        // The scope closes the file, which flushes it, before UserDefaults opens the same path.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\ntourCompleted=true\n");
    }
    UserDefaults defaults(path());
    // The failed load stays visible through status(), while the instance works on as if nothing
    // had been stored. The old bytes must be found unchanged beside the original, under the added
    // suffix.
    EXPECT_EQ(defaults.status(), QSettings::FormatError);
    EXPECT_FALSE(defaults.contains(QStringLiteral("tourCompleted")));

    QFile aside(path() + QStringLiteral(".unreadable"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("[General]\ntourCompleted=true\n"));
}

TEST_F(UserDefaultsTest, StandardCanBeReplacedForATest)
{
    // (The built-in standard defaults are never touched here: they live in the user's own folder.)
    UserDefaults first(path());
    UserDefaults second(path(QStringLiteral("second.conf")));
    // setStandard keeps a pointer without owning it: both objects live on the stack, and
    // standard() returns the very object that was passed.
    UserDefaults::setStandard(&first);
    EXPECT_EQ(&UserDefaults::standard(), &first);
    UserDefaults::setStandard(&second);
    UserDefaults::standard().set(QStringLiteral("tourCompleted"), true);
    // The replacement is withdrawn before the local objects go out of scope, or standard() would
    // be left referring to a destroyed one. second can still be read afterwards, since withdrawing
    // it does not destroy it.
    UserDefaults::setStandard(nullptr);
    EXPECT_EQ(second.boolValue(QStringLiteral("tourCompleted")), true);
    EXPECT_FALSE(first.contains(QStringLiteral("tourCompleted")));
}

} // namespace
