// The widget snapshot file: its exact bytes, the strict reader, the atomic owner-only write.
#include "plans/WidgetSnapshotStore.h"

#include "files/WidgetCenter.h"
#include "plans/PlansTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using PlansTest::utc;

namespace
{

// Owner, group and others (the "user" bits repeat the owner's for the running user).
constexpr QFileDevice::Permissions kModeBits = QFileDevice::Permissions::fromInt(0x7077);

// The counterpart of kSampleBytes: a change to one needs the same change in the other. Its values
// exercise the encoder with quotes, a slash, accents, a lower-case UUID and fractions of a second.
WidgetSnapshot sampleSnapshot()
{
    WidgetSnapshot s;
    s.generatedAt = utc(2025, 3, 1, 9, 30, 0, 750); // the fraction is not written
    s.activeCount = 12;
    s.expiringWithin30Days = 2;
    s.replacementsWithin12Months = 1;
    // The first UUID is given in lower case but written in upper case. The second date ends in 999
    // ms and is written as 23:59:59, so fractions are cut off and not rounded up.
    s.upcoming = {
        { QUuid::fromString(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301")),
            QStringLiteral("Lave-linge \"Série 6\""), QStringLiteral("Bosch"), utc(2025, 3, 7, 9, 30), false },
        { QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-0000000000AB")), QStringLiteral("Barre de son"),
            QString::fromUtf8("Audio/Vidéo"), utc(2024, 3, 1, 23, 59, 59, 999), true },
    };
    s.localeIdentifier = QStringLiteral("fr_FR");
    return s;
}

// The exact file content: no spaces, keys in a fixed order, slashes written as \/ and accented
// letters left as plain UTF-8.
const char* const kSampleBytes
    = "{\"generatedAt\":\"2025-03-01T09:30:00Z\",\"activeCount\":12,\"expiringWithin30Days\":2,"
      "\"replacementsWithin12Months\":1,\"upcoming\":["
      "{\"id\":\"3F2504E0-4F89-41D3-9A0C-0305E82C3301\",\"title\":\"Lave-linge \\\"Série 6\\\"\",\"detail\":\"Bosch\","
      "\"date\":\"2025-03-07T09:30:00Z\",\"isOverdue\":false},"
      "{\"id\":\"00000000-0000-0000-0000-0000000000AB\",\"title\":\"Barre de son\",\"detail\":\"Audio\\/Vidéo\","
      "\"date\":\"2024-03-01T23:59:59Z\",\"isOverdue\":true}],"
      "\"localeIdentifier\":\"fr_FR\"}";

TEST(WidgetSnapshotCoding, WritesCompactJsonInFieldOrderWithEscapedSlashes)
{
    EXPECT_EQ(QString::fromUtf8(WidgetSnapshotStore::encode(sampleSnapshot()).value_or("<none>")),
        QString::fromUtf8(kSampleBytes));
}

TEST(WidgetSnapshotCoding, LeavesTheLocaleKeyOutWhenAbsent)
{
    // A default snapshot has zero counts, no entries and no locale; the date is set because
    // encoding fails without a valid one.
    WidgetSnapshot s;
    s.generatedAt = utc(2025, 1, 2, 3, 4, 5);
    EXPECT_EQ(QString::fromUtf8(WidgetSnapshotStore::encode(s).value_or("<none>")),
        QStringLiteral("{\"generatedAt\":\"2025-01-02T03:04:05Z\",\"activeCount\":0,\"expiringWithin30Days\":0,"
                       "\"replacementsWithin12Months\":0,\"upcoming\":[]}"));
    // A missing locale key reads back as no locale, so leaving it out loses nothing.
    const auto back = WidgetSnapshotStore::decode(WidgetSnapshotStore::encode(s).value_or(QByteArray()));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->localeIdentifier, std::nullopt);
}

TEST(WidgetSnapshotCoding, EscapesControlCharacters)
{
    WidgetSnapshot s;
    s.generatedAt = utc(2025, 1, 1);
    s.upcoming = { { QUuid(), QStringLiteral("a\\b\n\t") + QChar(0x01), QString(), utc(2025, 1, 1), false } };
    const QByteArray bytes = WidgetSnapshotStore::encode(s).value_or(QByteArray());
    EXPECT_TRUE(bytes.contains("\"title\":\"a\\\\b\\n\\t\\u0001\"")) << bytes.constData();
    EXPECT_EQ(WidgetSnapshotStore::decode(bytes)->upcoming.value(0).title, s.upcoming[0].title);
}

TEST(WidgetSnapshotCoding, ADateTheFormatCannotCarryFailsTheEncoding)
{
    WidgetSnapshot s = sampleSnapshot();
    // One invalid date in one entry fails the whole encoding; the entry is not skipped.
    s.upcoming[1].date = QDateTime();
    EXPECT_EQ(WidgetSnapshotStore::encode(s), std::nullopt);
    // Starts from a fresh sample so that the second flaw is tested alone. The year 10000 needs
    // five digits, while the date format has four.
    s = sampleSnapshot();
    s.generatedAt = utc(10000, 1, 1);
    EXPECT_EQ(WidgetSnapshotStore::encode(s), std::nullopt);
}

TEST(WidgetSnapshotCoding, ReadsBackEverythingToTheWholeSecond)
{
    const auto back = WidgetSnapshotStore::decode(kSampleBytes);
    ASSERT_TRUE(back.has_value());
    // The sample cannot be compared directly, since its 750 ms and 999 ms are lost in the file.
    // Both dates are replaced by their whole seconds.
    WidgetSnapshot expected = sampleSnapshot();
    expected.generatedAt = utc(2025, 3, 1, 9, 30, 0);
    expected.upcoming[1].date = utc(2024, 3, 1, 23, 59, 59);
    EXPECT_EQ(*back, expected);
}

// One edit to the sample bytes and whether the result may still be read. An empty "from" leaves
// the sample as it is.
struct ReadCase {
    const char* name;
    QByteArray from; // replaced in the sample bytes
    QByteArray to;
    bool readable;
};

TEST(WidgetSnapshotCoding, AnyFlawMakesTheWholeFileUnreadable)
{
    const QByteArray sample(kSampleBytes);
    // Tolerated are unknown keys, a null locale and a whole number written as 12.0. Dates must
    // have the exact written form: 10:30:00+01:00 names the same instant as 09:30:00Z and is still
    // refused. A flaw in a single entry rejects the whole file instead of dropping that entry.
    const ReadCase cases[] = {
        { "the sample itself", "", "", true },
        { "an extra key", "\"activeCount\"", "\"extra\":[1,2],\"activeCount\"", true },
        { "a null locale", "\"fr_FR\"", "null", true },
        { "a count written as 12.0", ":12,", ":12.0,", true },
        { "a fractional second", "2025-03-01T09:30:00Z", "2025-03-01T09:30:00.000Z", false },
        { "a date with an offset", "2025-03-01T09:30:00Z", "2025-03-01T10:30:00+01:00", false },
        { "a date without designator", "2025-03-01T09:30:00Z", "2025-03-01T09:30:00", false },
        { "a date that does not exist", "2025-03-07T09:30:00Z", "2025-02-30T09:30:00Z", false },
        { "a date as a number", "\"2025-03-01T09:30:00Z\"", "762514200", false },
        { "a missing count", "\"activeCount\":12,", "", false },
        { "a missing entry key", "\"isOverdue\":false", "\"other\":false", false },
        { "a count as text", ":12,", ":\"12\",", false },
        { "a fractional count", ":12,", ":12.5,", false },
        { "a flag as a number", "\"isOverdue\":false", "\"isOverdue\":0", false },
        { "a null title", "\"Barre de son\"", "null", false },
        { "an identifier that is no UUID", "00000000-0000-0000-0000-0000000000AB", "not-a-uuid", false },
        { "a locale as a number", "\"fr_FR\"", "7", false },
        { "upcoming as an object", "\"upcoming\":[", "\"upcoming\":{\"a\":[", false },
        { "trailing garbage", "\"fr_FR\"}", "\"fr_FR\"}x", false },
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = sample;
        if (!c.from.isEmpty()) {
            // Guards the table: if the sample changes and the text to replace is gone, the case
            // fails here instead of testing unmodified bytes.
            ASSERT_TRUE(bytes.contains(c.from));
            // The first match alone is replaced, so the 2025-03-01 edits hit generatedAt and the
            // isOverdue edits hit the first entry.
            const qsizetype at = bytes.indexOf(c.from);
            bytes.replace(at, c.from.size(), c.to);
        }
        EXPECT_EQ(WidgetSnapshotStore::decode(bytes).has_value(), c.readable) << bytes.constData();
    }
    // Well-formed JSON is not enough: an empty object, an array or an object with other keys is
    // refused like empty input.
    for (const QByteArray& other : { QByteArray(), QByteArray("{}"), QByteArray("[]"), QByteArray("{\"items\":[]}") }) {
        SCOPED_TRACE(other.constData());
        EXPECT_EQ(WidgetSnapshotStore::decode(other), std::nullopt);
    }
}

// The user's data directory is a throw-away folder for each test.
class WidgetSnapshotStoreFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Must be read before the next line overwrites it, so that TearDown can put it back.
        m_saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    }
    void TearDown() override
    {
        // qgetenv returns a null array for an unset variable and an empty one for a variable set
        // to nothing. The null check lets both states be restored as they were.
        if (m_saved.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_saved);
    }
    // Built here from the data directory and the group identifier, so the tests can compare it
    // with the location the store chooses.
    QString containerPath() const { return QDir(m_home.path()).filePath(WidgetSnapshotStore::appGroupIdentifier()); }

    // GoogleTest creates a new fixture object for each test, so each gets its own folder, deleted
    // with the object.
    QTemporaryDir m_home;
    QByteArray m_saved;
};

TEST_F(WidgetSnapshotStoreFile, ReadsNothingBeforeTheFirstWrite)
{
    EXPECT_EQ(WidgetSnapshotStore::read(), std::nullopt);
}

TEST_F(WidgetSnapshotStoreFile, WritesAnOwnerOnlyFileInTheGroupFolderAndReadsItBack)
{
    ASSERT_TRUE(WidgetSnapshotStore::write(sampleSnapshot()));

    const QString file = QDir(containerPath()).filePath(QStringLiteral("widget-snapshot.json"));
    EXPECT_EQ(WidgetSnapshotStore::filePath(), file);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray(kSampleBytes));
    // The mask drops the "user" bits that Qt reports as well, leaving mode 0600 to compare. The
    // folder check below expects 0700, as a folder needs the execute bit to be entered.
    EXPECT_EQ(QFileInfo(file).permissions() & kModeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QFileInfo(containerPath()).permissions() & kModeBits,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const auto back = WidgetSnapshotStore::read();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->upcoming.size(), 2);
    EXPECT_EQ(back->generatedAt, utc(2025, 3, 1, 9, 30, 0));
}

TEST_F(WidgetSnapshotStoreFile, ANewWriteReplacesTheFileWholeAndStaysOwnerOnly)
{
    // Made by hand, because the store has not written yet and the old file needs its folder.
    ASSERT_TRUE(QDir().mkpath(containerPath()));
    QFile old(QDir(containerPath()).filePath(QStringLiteral("widget-snapshot.json")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the snapshot written later, so any old bytes left behind it would make the file
    // unreadable.
    old.write(QByteArray(4096, 'x'));
    // Gives others read access, which must not carry over to the new file.
    old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    old.close();
    // A file that exists but holds no snapshot reads as nothing, the same as a missing one.
    EXPECT_EQ(WidgetSnapshotStore::read(), std::nullopt);

    WidgetSnapshot s = sampleSnapshot();
    s.upcoming.clear();
    ASSERT_TRUE(WidgetSnapshotStore::write(s));
    EXPECT_EQ(WidgetSnapshotStore::read()->upcoming.size(), 0);
    // Checked through the path and not the old handle, since a replaced file is a different one
    // under the same name.
    EXPECT_EQ(QFileInfo(old.fileName()).permissions() & kModeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(WidgetSnapshotStoreFile, AFailedEncodingLeavesThePreviousFile)
{
    ASSERT_TRUE(WidgetSnapshotStore::write(sampleSnapshot()));
    WidgetSnapshot broken = sampleSnapshot();
    // An invalid date makes the encoding fail, and the snapshot already on disk must survive that.
    broken.generatedAt = QDateTime();
    EXPECT_FALSE(WidgetSnapshotStore::write(broken));
    EXPECT_EQ(WidgetSnapshotStore::read()->activeCount, 12);
}

TEST_F(WidgetSnapshotStoreFile, WithoutAContainerWritingFailsAndReadingGivesNothing)
{
    // The data directory is a plain file: no folder can be made in it.
    const QString blocker = QDir(m_home.path()).filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Overrides the folder chosen in SetUp; TearDown still restores the value saved there.
    qputenv("XDG_DATA_HOME", blocker.toUtf8());

    EXPECT_FALSE(WidgetSnapshotStore::write(sampleSnapshot()));
    EXPECT_EQ(WidgetSnapshotStore::read(), std::nullopt);
}

TEST_F(WidgetSnapshotStoreFile, TheWidgetSeesTheWriteAndTheReloadRequest)
{
    ASSERT_TRUE(WidgetSnapshotStore::write(sampleSnapshot()));
    const QString file = *WidgetSnapshotStore::filePath();
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadOnly));
    // Two days back makes the later change of time unmistakable, whatever the time resolution of
    // the file system.
    const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-2);
    // Needs an open file, and happens before the watchers exist, so that this change is not what
    // they report.
    ASSERT_TRUE(touched.setFileTime(past, QFileDevice::FileModificationTime));
    touched.close();

    // Given the widget watching the folder, when the application asks for a reload,
    // then the file's time moves forward and both kinds of watch report a change.
    QFileSystemWatcher folderWatch({ containerPath() });
    QFileSystemWatcher fileWatch({ file });
    // The spies must be connected before the reload, or a signal emitted early would go uncounted.
    QSignalSpy folderChanged(&folderWatch, &QFileSystemWatcher::directoryChanged);
    QSignalSpy fileChanged(&fileWatch, &QFileSystemWatcher::fileChanged);
    WidgetCenter::reloadAllTimelines(WidgetSnapshotStore::appGroupIdentifier());
    // A new QFileInfo reads the time from disk again. One day after the old time is a wide margin
    // that the current time easily passes.
    EXPECT_GT(QFileInfo(file).lastModified(), past.addDays(1));
    // wait() succeeds on a signal that arrives after it is called, so signals already received are
    // counted first. This matters for the next line too: while this wait runs the event loop, the
    // file's signal may arrive, and waiting for it again would time out.
    EXPECT_TRUE(folderChanged.count() > 0 || folderChanged.wait(5000));
    EXPECT_TRUE(fileChanged.count() > 0 || fileChanged.wait(5000));
    EXPECT_EQ(WidgetSnapshotStore::read()->activeCount, 12); // content untouched
}

} // namespace
