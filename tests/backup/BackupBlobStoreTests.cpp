// Tests of the content-addressed blob store.
#include "BackupTestSupport.h"

#include "backup/BackupBlobStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace
{

class BlobStoreTest : public BackupFixture
{
protected:
    // Neither "a" nor "b" exists beforehand, so the store has to create the whole chain of
    // folders.
    QString blobFolder() const { return scratch() + QStringLiteral("/a/b/blobs"); }

    // Collects bare file names at every depth. Hidden and system entries are included so that a
    // temporary file left behind by a write would be noticed. Without NoDotAndDotDot the recursion
    // would enter "." again and never end.
    QStringList filesUnder(const QString& folder) const
    {
        QStringList files;
        for (const QFileInfo& entry :
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            files += entry.isDir() ? filesUnder(entry.absoluteFilePath()) : QStringList { entry.fileName() };
        return files;
    }

    // Masks off the file type bits that st_mode also holds, leaving the nine permission bits to
    // compare with octal values such as 0700.
    static int permissions(const QString& path)
    {
        struct stat info {
        };
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        return int(info.st_mode & 0777);
    }
};

} // namespace

TEST_F(BlobStoreTest, StoresEqualBytesOnceUnderTheirDigest)
{
    BackupBlobStore store(blobFolder());
    const QByteArray bytes("facture Darty n° 1234");
    const BlobDigest first = store.store(bytes);
    // Starts as true so that the check for false proves the second store() call set it.
    bool wrote = true;
    const BlobDigest second = store.store(bytes, &wrote);

    EXPECT_EQ(first, second);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(first, BlobDigest::hashing(bytes));
    // A blob lies in a subfolder named after the first two characters of its digest, under the
    // full digest as its file name. A digest starting with "3f" would be found at blobs/3f/3f….
    const QString path = blobFolder() + QLatin1Char('/') + first.value().left(2) + QLatin1Char('/') + first.value();
    EXPECT_EQ(readFile(path), bytes);
    // One file in the whole tree: no second copy and no leftover from writing.
    EXPECT_EQ(filesUnder(blobFolder()), QStringList { first.value() });
    EXPECT_TRUE(store.contains(first));
    EXPECT_EQ(store.data(first), bytes);
    EXPECT_EQ(store.totalBytes(), bytes.size());
}

TEST_F(BlobStoreTest, FoldersArePrivateAndBlobsReadableByTheOwnerOnly)
{
    // With the mask at 0 the modes seen below are those the store asks for, not ones narrowed by
    // the user's settings. It is set before the constructor, which already makes folders, and put
    // back at once because it applies to the whole process.
    const mode_t previous = ::umask(0);
    BackupBlobStore store(blobFolder());
    const BlobDigest digest = store.store("ticket");
    ::umask(previous);

    EXPECT_EQ(permissions(blobFolder()), 0700);
    // The parent folders made along the way are as private as the blob folder itself.
    EXPECT_EQ(permissions(scratch() + QStringLiteral("/a")), 0700);
    EXPECT_EQ(permissions(blobFolder() + QLatin1Char('/') + digest.value().left(2)), 0700);
    EXPECT_EQ(permissions(*store.path(digest)), 0600);
}

TEST_F(BlobStoreTest, ZeroBytesMakeAnEmptyBlob)
{
    BackupBlobStore store(blobFolder());
    const BlobDigest digest = store.store(QByteArray());
    EXPECT_EQ(digest.value(), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    // Empty content is stored as a real file of size 0, so data() can return empty bytes for it
    // and keep the "missing" error for digests that were never stored.
    EXPECT_TRUE(QFileInfo(*store.path(digest)).isFile());
    EXPECT_EQ(QFileInfo(*store.path(digest)).size(), 0);
    EXPECT_EQ(store.data(digest), QByteArray());
}

TEST_F(BlobStoreTest, AlteredBlobIsCorruptedButStillListedAndCounted)
{
    BackupLogCapture log;
    BackupBlobStore store(blobFolder());
    const BlobDigest digest = store.store("garantie 2 ans");
    // Both texts are 14 bytes long, so the size gives nothing away; the change can be found just
    // by hashing the content again when it is read.
    writeFile(*store.path(digest), "garantie 5 ans");

    try {
        store.data(digest);
        ADD_FAILURE() << "altered bytes were returned";
    } catch (const BackupBlobStore::StoreError& error) {
        EXPECT_EQ(error, BackupBlobStore::StoreError::corrupted(digest));
    }
    EXPECT_EQ(log.lines(), QStringList { QStringLiteral("Binaire abîmé : ") + digest.value() });
    // Listing goes by file name and the total by file size, and neither reads the content. The
    // altered blob therefore still counts with its 14 bytes.
    EXPECT_EQ(store.allDigests(), QSet<BlobDigest> { digest });
    EXPECT_EQ(store.totalBytes(), 14);
}

TEST_F(BlobStoreTest, DamagedBlobOfAnotherSizeIsRewrittenWhenStoredAgain)
{
    BackupBlobStore store(blobFolder());
    const QByteArray bytes(4096, 'r');
    const BlobDigest digest = store.store(bytes);
    // A write cut short by a full disk or a crash of another tool.
    writeFile(*store.path(digest), bytes.left(1000));

    bool wrote = false;
    EXPECT_EQ(store.store(bytes, &wrote), digest);
    // Finding a file under the digest isn't enough for store() to skip the write: the size has to
    // match as well. That lets a new backup repair a truncated blob.
    EXPECT_TRUE(wrote);
    EXPECT_EQ(store.data(digest), bytes);
    EXPECT_EQ(filesUnder(blobFolder()), QStringList { digest.value() });
}

TEST_F(BlobStoreTest, DigestsThatAreNotBlobNamesNeverReachTheFileSystem)
{
    BackupBlobStore store(blobFolder());
    // A file the traversal would reach if the digest text were used as a path.
    writeFile(scratch() + QStringLiteral("/secret"), "not a blob");
    // Three steps up from a/b/blobs lead to the scratch folder, where the file above lies.
    const QString traversal = QStringLiteral("../../../secret");
    // "../" plus 61 letters makes 64 characters, the length of a real digest, so a check of the
    // length alone would accept it. The 64 capital letters in the loop have the right length too,
    // but blob names are in lower case.
    const QString padded = QStringLiteral("../") + QStringLiteral("a").repeated(61);
    for (const QString& text : { traversal, padded, QStringLiteral("A").repeated(64), QString() }) {
        SCOPED_TRACE(qPrintable(text));
        const BlobDigest digest(text);
        EXPECT_FALSE(store.path(digest).has_value());
        EXPECT_FALSE(store.contains(digest));
        try {
            store.data(digest);
            ADD_FAILURE() << "bytes were returned";
        } catch (const BackupBlobStore::StoreError& error) {
            // A malformed digest is reported as missing, the same error as for a blob that isn't
            // there, so callers have one case to handle.
            EXPECT_EQ(error, BackupBlobStore::StoreError::missing(digest));
        }
    }
    // This digest is well formed but was never stored, so it gets past the check of its form and
    // fails because there is no such file.
    const BlobDigest absent = BlobDigest::hashing("jamais écrit");
    EXPECT_FALSE(store.contains(absent));
    EXPECT_THROW(store.data(absent), BackupBlobStore::StoreError);
}

TEST_F(BlobStoreTest, NamesNotOfTheBlobFormAreIgnoredAndNeverPruned)
{
    BackupBlobStore store(blobFolder());
    const BlobDigest kept = store.store("reçu");
    // Sixteen characters four times make 64, so the case of the letters is all that sets this name
    // apart from a blob's.
    const QString upper = QStringLiteral("ABCDEF0123456789").repeated(4);
    QDir(blobFolder()).mkpath(QStringLiteral("ab"));
    writeFile(blobFolder() + QStringLiteral("/ab/") + upper, "upper case");
    writeFile(blobFolder() + QStringLiteral("/notes.txt"), "notes");

    EXPECT_EQ(store.allDigests(), QSet<BlobDigest> { kept });
    EXPECT_EQ(store.totalBytes(), QByteArray("reçu").size());
    // An empty keep set asks for everything to go, yet the count is 1: the two foreign files are
    // neither removed nor counted, and the folder "ab" stays because it isn't empty.
    EXPECT_EQ(store.prune({}), 1);
    EXPECT_TRUE(QFileInfo::exists(blobFolder() + QStringLiteral("/ab/") + upper));
    EXPECT_TRUE(QFileInfo::exists(blobFolder() + QStringLiteral("/notes.txt")));
}

TEST_F(BlobStoreTest, PruneKeepingEverythingRemovesOnlyEmptySubfolders)
{
    BackupLogCapture log;
    BackupBlobStore store(blobFolder());
    const BlobDigest a = store.store("a");
    const BlobDigest b = store.store("b");
    QDir(blobFolder()).mkpath(QStringLiteral("00"));
    QDir(blobFolder()).mkpath(QStringLiteral("01"));
    // A hidden file is enough to make a subfolder count as occupied. Removing "01" would take a
    // file with it that the store didn't write.
    writeFile(blobFolder() + QStringLiteral("/01/.DS_Store"), "hidden");

    // The return value counts blobs, not folders: it is 0 although "00" is removed. The log stays
    // silent as well when no blob was deleted.
    EXPECT_EQ(store.prune({ a, b }), 0);
    EXPECT_TRUE(log.lines().isEmpty()) << qPrintable(log.lines().join('\n'));
    EXPECT_FALSE(QFileInfo::exists(blobFolder() + QStringLiteral("/00")));
    EXPECT_TRUE(QFileInfo::exists(blobFolder() + QStringLiteral("/01/.DS_Store")));
    EXPECT_EQ(store.allDigests(), QSet<BlobDigest>({ a, b }));
}

TEST_F(BlobStoreTest, PruneWithNothingKeptRemovesEveryBlobAndSubfolder)
{
    BackupLogCapture log;
    BackupBlobStore store(blobFolder());
    // The numbers 0 to 19 as text are all different, so they make 20 separate blobs, spread over
    // subfolders by their digests.
    for (int i = 0; i < 20; ++i)
        store.store(QByteArray::number(i));

    EXPECT_EQ(store.prune({}), 20);
    // One line gives the total for the whole run, not a line for each blob.
    EXPECT_EQ(log.lines(), QStringList { QStringLiteral("Binaires effacés : 20") });
    // The subfolders go once they are empty, but the blob folder itself may stay; hidden entries
    // are listed too, so nothing is left unseen.
    EXPECT_TRUE(QDir(blobFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(store.allDigests().isEmpty());
    EXPECT_EQ(store.totalBytes(), 0);
}

TEST_F(BlobStoreTest, FolderThatCannotBeMadeFailsTheStore)
{
    writeFile(scratch() + QStringLiteral("/file"), "x");
    // The constructor makes the folder, so the failure shows up there and not at the first call to
    // store().
    EXPECT_ANY_THROW(BackupBlobStore(scratch() + QStringLiteral("/file/blobs")));
}
