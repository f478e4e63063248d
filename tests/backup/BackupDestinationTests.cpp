// Tests of the backup destination and of the durable record of a chosen folder.
#include "BackupTestSupport.h"

#include "backup/BackupDestinationStore.h"
#include "backup/BackupFileError.h"
#include "backup/BackupFolderRecord.h"
#include "defaults/UserDefaults.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <memory>

namespace
{

// Checks how BackupDestinationStore turns three stored values, a kind, a folder record and a
// display name, into a usable directory or a problem to show. Tests either call choose() or write
// the values directly, then build a new store on the same defaults to stand for the next launch. A
// folder is recognised by its recorded identity and not by its path alone, so several tests swap
// the folder or alter the record's device number. The last test covers the record's encoding by
// itself.
const QString kUnknown = QStringLiteral("Le dossier de sauvegarde n’est plus connu. Choisissez-le à nouveau.");
// Shown when a record exists but no longer leads to its folder; the message above is for a folder
// choice with no record at all.
const QString kMissing = QStringLiteral("Le dossier de sauvegarde est introuvable. Le volume est peut-être débranché.");

class DestinationTest : public BackupFixture
{
protected:
    DestinationTest()
        : defaults(std::make_unique<UserDefaults>(scratch() + QStringLiteral("/defaults.conf")))
    {
    }

    QString makeFolder(const QString& name) const
    {
        const QString path = scratch() + QLatin1Char('/') + name;
        // EXPECT and not ASSERT, because ASSERT macros return without a value and so cannot be
        // used in a function that returns a string.
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // The same folder path, now a different folder (deleted and made again).
    static void replaceFolder(const QString& path)
    {
        // Made before the old one goes, so it cannot reuse the old inode.
        ASSERT_TRUE(QDir().mkdir(path + QStringLiteral(".new")));
        ASSERT_TRUE(QDir(path).removeRecursively());
        // The new folder takes over the old path but keeps its own inode, which is the difference
        // the store has to notice.
        ASSERT_TRUE(QDir().rename(path + QStringLiteral(".new"), path));
    }

    std::unique_ptr<UserDefaults> defaults;
};

} // namespace

TEST_F(DestinationTest, NothingChosenYet)
{
    BackupDestinationStore destination(*defaults);
    EXPECT_EQ(destination.kind(), std::nullopt);
    EXPECT_EQ(destination.displayName(), QStringLiteral("Cet appareil"));
    // Having chosen nothing is not a problem to report, even though there is no directory to write
    // to.
    EXPECT_EQ(destination.problem(), std::nullopt);
    EXPECT_EQ(destination.resolvedDirectory(), std::nullopt);
    EXPECT_EQ(destination.folderURL(), std::nullopt);
}

TEST_F(DestinationTest, ApplicationFolderIsBackupsInTheDataFolder)
{
    // Writes the stored text directly, so the test also fixes the spelling that existing settings
    // depend on.
    defaults->set(BackupDestinationStore::kindKey, QStringLiteral("appPrivate"));
    BackupDestinationStore destination(*defaults);
    const QString expected
        = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Backups");
    EXPECT_EQ(destination.kind(), BackupDestinationStore::Kind::appPrivate);
    EXPECT_EQ(destination.resolvedDirectory(), expected);
    EXPECT_EQ(BackupDestinationStore::appPrivateDirectory(), expected);
    EXPECT_EQ(destination.problem(), std::nullopt);
}

TEST_F(DestinationTest, UnrecognisedKindCountsAsNoChoice)
{
    // A value this code does not know reads as no choice at all, so the user is asked again and no
    // folder is guessed.
    defaults->set(BackupDestinationStore::kindKey, QStringLiteral("cloud"));
    BackupDestinationStore destination(*defaults);
    EXPECT_EQ(destination.kind(), std::nullopt);
    EXPECT_EQ(destination.resolvedDirectory(), std::nullopt);
}

TEST_F(DestinationTest, FolderKindWithoutRecordAsksForTheFolderAgain)
{
    defaults->set(BackupDestinationStore::kindKey, QStringLiteral("folder"));
    BackupDestinationStore destination(*defaults);
    EXPECT_EQ(destination.kind(), BackupDestinationStore::Kind::folder);
    // The kind survives without its record, so the store can say that a folder was chosen and is
    // no longer known, which differs from a first launch.
    EXPECT_EQ(destination.problem(), kUnknown);
    EXPECT_EQ(destination.resolvedDirectory(), std::nullopt);
    // Without a stored name the label falls back to the same text as the application folder.
    EXPECT_EQ(destination.displayName(), QStringLiteral("Cet appareil"));
}

TEST_F(DestinationTest, ChosenFolderIsFoundAgainAtTheNextLaunchUnderItsStoredName)
{
    // The space and the accent check that such a path survives being stored and read back.
    const QString folder = makeFolder(QStringLiteral("Clé USB/Sauvegardes"));
    {
        BackupDestinationStore destination(*defaults);
        QSignalSpy changed(&destination, &BackupDestinationStore::changed);
        destination.choose(folder);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(destination.kind(), BackupDestinationStore::Kind::folder);
        EXPECT_EQ(destination.folderURL(), folder);
        EXPECT_EQ(destination.displayName(), QStringLiteral("Sauvegardes"));
        EXPECT_EQ(defaults->stringValue(BackupDestinationStore::kindKey), QStringLiteral("folder"));
        EXPECT_EQ(defaults->stringValue(BackupDestinationStore::nameKey), QStringLiteral("Sauvegardes"));
        EXPECT_TRUE(defaults->dataValue(BackupDestinationStore::bookmarkKey).has_value());
    }
    // Differs from the folder's real name on purpose: the relaunched store must show the stored
    // name and not take it from the path again.
    defaults->set(BackupDestinationStore::nameKey, QStringLiteral("Mes sauvegardes"));
    BackupDestinationStore relaunched(*defaults);
    EXPECT_EQ(relaunched.resolvedDirectory(), folder);
    EXPECT_EQ(relaunched.displayName(), QStringLiteral("Mes sauvegardes"));
    EXPECT_EQ(relaunched.problem(), std::nullopt);
}

TEST_F(DestinationTest, UnmountedVolumeReadsAsMissing)
{
    // A drive mounted on this folder: unplugged, the folder is a plain folder of the disk beneath,
    // no longer the root of its own volume.
    const QString mountPoint = makeFolder(QStringLiteral("media/CLE"));
    // Starts from a real record so that the inode is right, and only the mount point and the
    // device number are changed.
    auto record = BackupFolderRecord::make(mountPoint);
    ASSERT_TRUE(record.has_value());
    // Makes the record say that the folder was itself the root of a volume. The changed device
    // number then means that the volume is gone, whereas for a folder inside a volume it is only a
    // renumbering.
    record->mountPoint = record->path;
    record->device += 1;
    defaults->set(BackupDestinationStore::kindKey, QStringLiteral("folder"));
    defaults->set(BackupDestinationStore::bookmarkKey, record->encode());
    defaults->set(BackupDestinationStore::nameKey, QStringLiteral("CLE"));

    // In place before the store is built, so a line logged during construction is caught as well.
    // Asking for both the problem and the directory must still log just one line.
    BackupLogCapture log;
    BackupDestinationStore destination(*defaults);
    EXPECT_EQ(destination.problem(), kMissing);
    EXPECT_EQ(destination.resolvedDirectory(), std::nullopt);
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("Signet de sauvegarde irrésolu : ")).size(), 1);
    // The record is kept for when the drive comes back.
    EXPECT_EQ(defaults->dataValue(BackupDestinationStore::bookmarkKey), record->encode());
}

TEST_F(DestinationTest, DeletedOrReplacedFolderReadsAsMissing)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> change;
    };
    // The second case is the subtle one: a folder exists at the right path, and only its identity
    // shows that it is not the chosen one.
    const Case cases[] = {
        { "deleted", [](const QString& path) { QDir(path).removeRecursively(); } },
        { "replaced by a new folder of the same name", [](const QString& path) { replaceFolder(path); } },
        { "replaced by a file",
            [](const QString& path) {
                QDir(path).removeRecursively();
                writeFile(path, "x");
            } },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, dest1 to dest3, so what one leaves behind cannot
        // affect the next.
        const QString folder = makeFolder(QStringLiteral("dest%1").arg(++n));
        // The temporary store is gone before the folder changes, so the new store below has
        // nothing but the defaults to go by.
        BackupDestinationStore(*defaults).choose(folder);
        c.change(folder);
        BackupDestinationStore relaunched(*defaults);
        EXPECT_EQ(relaunched.problem(), kMissing);
        EXPECT_EQ(relaunched.resolvedDirectory(), std::nullopt);
    }
}

TEST_F(DestinationTest, FolderThatGoesMissingWhileRunningIsNoLongerGiven)
{
    const QString folder = makeFolder(QStringLiteral("Sauvegardes"));
    BackupDestinationStore destination(*defaults);
    destination.choose(folder);
    ASSERT_EQ(destination.resolvedDirectory(), folder);
    // Created after choose(), whose own signal would otherwise be counted.
    QSignalSpy changed(&destination, &BackupDestinationStore::changed);

    replaceFolder(folder);

    // Asking for the directory checks the folder again, so a swap is noticed without a relaunch
    // and before a backup could be written there.
    EXPECT_EQ(destination.resolvedDirectory(), std::nullopt);
    EXPECT_EQ(destination.problem(), kMissing);
    EXPECT_EQ(destination.folderURL(), std::nullopt);
    // One signal for the loss, although three questions were asked about the same missing folder.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(DestinationTest, RenumberedDeviceIsStaleAndTheRecordIsRenewed)
{
    const QString folder = makeFolder(QStringLiteral("Sauvegardes"));
    auto record = BackupFolderRecord::make(folder);
    ASSERT_TRUE(record.has_value());
    // Kept before the device number is altered, as the value the store is expected to write back.
    const QByteArray current = record->encode();
    // The path and inode still match and the folder is not recorded as a mount point, so a
    // different device number makes the record out of date, not wrong.
    record->device += 7;
    defaults->set(BackupDestinationStore::kindKey, QStringLiteral("folder"));
    defaults->set(BackupDestinationStore::bookmarkKey, record->encode());
    defaults->set(BackupDestinationStore::nameKey, QStringLiteral("Sauvegardes"));

    BackupDestinationStore destination(*defaults);
    EXPECT_EQ(destination.resolvedDirectory(), folder);
    // Finding the folder also rewrote its record with the present device number, while the kind
    // and the name stay as they were.
    EXPECT_EQ(defaults->dataValue(BackupDestinationStore::bookmarkKey), current);
    EXPECT_EQ(defaults->stringValue(BackupDestinationStore::kindKey), QStringLiteral("folder"));
    EXPECT_EQ(defaults->stringValue(BackupDestinationStore::nameKey), QStringLiteral("Sauvegardes"));
}

TEST_F(DestinationTest, ChoosingTheApplicationFolderForgetsTheChosenOne)
{
    BackupDestinationStore destination(*defaults);
    destination.choose(makeFolder(QStringLiteral("Sauvegardes")));
    destination.chooseAppPrivate();
    EXPECT_EQ(destination.kind(), BackupDestinationStore::Kind::appPrivate);
    EXPECT_EQ(destination.folderURL(), std::nullopt);
    EXPECT_EQ(destination.displayName(), QStringLiteral("Cet appareil"));
    // Both folder values are removed, so a record of the old folder cannot come back into use
    // later.
    EXPECT_FALSE(defaults->contains(BackupDestinationStore::bookmarkKey));
    EXPECT_FALSE(defaults->contains(BackupDestinationStore::nameKey));
    EXPECT_EQ(defaults->stringValue(BackupDestinationStore::kindKey), QStringLiteral("appPrivate"));
}

TEST_F(DestinationTest, FolderThatCannotBeRecordedChangesNothing)
{
    BackupDestinationStore destination(*defaults);
    destination.chooseAppPrivate();
    // The throw must come before anything is stored: the earlier choice stays in force, in memory
    // and in the defaults, and no record is left behind.
    EXPECT_THROW(destination.choose(scratch() + QStringLiteral("/absent")), BackupFileError);
    EXPECT_EQ(destination.kind(), BackupDestinationStore::Kind::appPrivate);
    EXPECT_EQ(defaults->stringValue(BackupDestinationStore::kindKey), QStringLiteral("appPrivate"));
    EXPECT_FALSE(defaults->contains(BackupDestinationStore::bookmarkKey));
}

TEST(BackupFolderRecordTest, DecodeRefusesAnythingButARecord)
{
    EXPECT_FALSE(BackupFolderRecord::decode(QByteArray()).has_value());
    EXPECT_FALSE(BackupFolderRecord::decode("bookmark").has_value());
    // The other fields are well formed, so it is the relative path that gets this one refused; it
    // would depend on the working directory.
    EXPECT_FALSE(BackupFolderRecord::decode(R"({"path": "relative", "mountPoint": "/", "fileSystemType": "1",
                                               "device": "1", "inode": "1"})")
                     .has_value());
    // The inode is 2^64 - 1, the largest a 64-bit unsigned number can hold. As a JSON number read
    // into a double it would lose digits, since doubles are exact only up to 2^53; kept as text,
    // it comes back unchanged.
    const BackupFolderRecord record { QStringLiteral("/media/u/CLE"), QStringLiteral("/media/u/CLE"), 0x4d44, 2049,
        18446744073709551615ull };
    EXPECT_EQ(BackupFolderRecord::decode(record.encode()), record);
}
