// vestaloom-shortcuts run as a process against a temporary store: output, exit statuses, JSON, change messages.
#include "ipc/InstanceChannel.h"
#include "model/Brand.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "shortcuts/ApplicationStore.h"
#include "store/StoreErrorDescription.h"
#include "support/DamagedStore.h"
#include "support/ModelPrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{
// Runs the command-line program as a separate process and checks its exit status, output, error
// text and effect on the store. The fixture gives a test one temporary folder; run() starts the
// program there with a fixed locale, time zone and date, and json() adds the JSON option and
// parses the answer. Runs within a test share the store file, so later commands see what earlier
// ones committed. Tests about change messages listen on a socket in the same runtime folder before
// they run a command. A run that did not exit normally carries status -1.
struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

// Found relative to the test executable, in the sibling Vestaloom folder, so it does not depend on
// the current directory.
QString program()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Vestaloom/vestaloom-shortcuts"));
}
} // namespace

// Every run reads and writes a store of its own, in French, in Paris, at 15 March 2026, with
// home, data and runtime folders inside the temporary folder.
class CommandLineProcessTest : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running. The runtime folder is made for its
    // owner alone, as the XDG convention requires of XDG_RUNTIME_DIR; the socket shared with the
    // command lives there.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFileInfo::exists(program())) << "build vestaloom-shortcuts first: " << program().toStdString();
        QDir(dir.path()).mkpath(QStringLiteral("run"));
        QFile(dir.filePath(QStringLiteral("run")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Starts from the system environment and overrides what could change the output or reach the
    // user's own files: language, time zone, home, data, configuration and runtime folders. It
    // blocks until the program ends, for at most 30 seconds.
    ProcessRun run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
        environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        process.setProcessEnvironment(environment);
        // The store path and the reference date come before the test's own arguments, so an empty
        // list still runs the program with these two options and no command.
        process.start(program(),
            QStringList { QStringLiteral("--store"), storePath(), QStringLiteral("-demo-reference-date"),
                QStringLiteral("2026-03-15") }
                + arguments);
        process.waitForFinished(30000);
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()) };
    }

    // The status check does not stop the test: after a failed run with no output the document is
    // null, and its array or object is simply empty.
    QJsonDocument json(const QStringList& arguments)
    {
        const ProcessRun result = run(arguments + QStringList { QStringLiteral("--json") });
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        return QJsonDocument::fromJson(result.out.toUtf8());
    }

    QString storePath() const { return dir.filePath(QStringLiteral("foyer.store")); }

    // The application's end of the socket, in the runtime folder the command runs with; null
    // when it cannot listen.
    std::unique_ptr<InstanceChannel> listeningApplication()
    {
        // Listening takes its folder from this process's environment, so the variable points to
        // the command's runtime folder just for the call to listen() and is then put back. It must
        // name the same folder as run() does, or the two ends would not meet.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toUtf8());
        auto channel = std::make_unique<InstanceChannel>();
        const bool listening = channel->listen();
        qputenv("XDG_RUNTIME_DIR", runtime);
        return listening ? std::move(channel) : nullptr;
    }

    // New for each test and removed with the fixture, so no store carries over from one test to
    // another.
    QTemporaryDir dir;
};

TEST_F(CommandLineProcessTest, CreatesListsAndAnswersInJson)
{
    // The blanks and the line break around the name must be gone from both the message and the
    // stored brand.
    const ProcessRun created
        = run({ QStringLiteral("create-brand"), QStringLiteral("--name"), QStringLiteral("  Dyson \n") });
    EXPECT_EQ(created.status, 0);
    EXPECT_EQ(created.out, QStringLiteral("La marque Dyson a été créée.\n"));
    EXPECT_EQ(created.err, QString());

    const QJsonArray brands = json({ QStringLiteral("list-brands") }).array();
    ASSERT_EQ(brands.size(), 1);
    EXPECT_EQ(brands.at(0)[QStringLiteral("name")].toString(), QStringLiteral("Dyson"));
    EXPECT_TRUE(brands.at(0)[QStringLiteral("website")].isNull());
    EXPECT_FALSE(QUuid::fromString(brands.at(0)[QStringLiteral("id")].toString()).isNull());

    // A shortcut is its short title, typed with or without accents and capitals.
    EXPECT_EQ(run({ QStringLiteral("lister-les-marques") }).out, QStringLiteral("Vestaloom a trouvé 1 marque.\n"));
    EXPECT_EQ(run({ QStringLiteral("Lister les marques") }).out, QStringLiteral("Vestaloom a trouvé 1 marque.\n"));
}

TEST_F(CommandLineProcessTest, EachErrorKindHasItsExitStatusAndItsMessageOnStandardError)
{
    // Two names that both contain "iel", one of which is exactly "Miele" apart from capitals; the
    // ambiguity checks at the end rely on this pair.
    ASSERT_EQ(run({ QStringLiteral("create-brand"), QStringLiteral("--name"), QStringLiteral("Miele") }).status, 0);
    ASSERT_EQ(run({ QStringLiteral("create-brand"), QStringLiteral("--name"), QStringLiteral("Miele Pro") }).status, 0);
    struct Case {
        const char* name;
        QStringList arguments;
        int status;
        QString message;
    };
    // Well formed but belonging to no record, which gives a different message from a word that
    // matches nothing, with the same status 4.
    const QString unknownID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Status 3 is a blank required field, 4 a record that cannot be found, 5 a value out of
    // bounds, and 2 a command line that cannot be understood. 1201 months is one past the upper
    // bound of 1200.
    const QList<Case> cases {
        { "blank required name", { "create-brand", "--name", " \t " }, 3,
            QStringLiteral("Le champ nom de la marque est obligatoire.") },
        { "record gone", { "update-brand", "--brand", unknownID, "--name", "X" }, 4,
            QStringLiteral("Ce marque n’existe plus.") },
        { "no record matches the word", { "update-brand", "--brand", "Inconnue", "--name", "X" }, 4,
            QStringLiteral("Aucune marque ne correspond à « Inconnue ».") },
        { "duration out of bounds", { "create-device", "--name", "Radio", "--warranty-duration-months", "1201" }, 5,
            QStringLiteral("La durée de garantie doit être comprise entre 1 et 1 200 mois.") },
        { "unknown command", { "vider-la-base" }, 2,
            QStringLiteral("Commande inconnue : vider-la-base. « vestaloom-shortcuts --help » les liste toutes.") },
        { "unknown option", { "create-brand", "--name", "X", "--couleur", "bleu" }, 2,
            QStringLiteral("Option inconnue pour create-brand : --couleur") },
        { "unreadable number", { "create-device", "--name", "Radio", "--warranty-duration-months", "deux" }, 2,
            QStringLiteral("Nombre entier attendu pour --warranty-duration-months : deux") },
    };
    for (const Case& c : cases) {
        const ProcessRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.err, c.message + QLatin1Char('\n')) << c.name;
        EXPECT_EQ(result.out, QString()) << c.name;
    }

    // A word naming several records, none of them exactly, lists them.
    const ProcessRun ambiguous = run({ QStringLiteral("delete-brands"), QStringLiteral("iel") });
    // "iel" is part of both names and equal to neither, so nothing is chosen. "miele" below is
    // also part of both but equals one of them, so one brand is deleted.
    EXPECT_EQ(ambiguous.status, 2);
    EXPECT_TRUE(ambiguous.err.startsWith(QStringLiteral("Plusieurs marques correspondent à « iel » :\n")));
    EXPECT_TRUE(ambiguous.err.contains(QStringLiteral("Miele Pro")));
    // The exact name wins over the other matches.
    EXPECT_EQ(
        run({ QStringLiteral("delete-brands"), QStringLiteral("miele") }).out, QStringLiteral("1 marque supprimée.\n"));
}

TEST_F(CommandLineProcessTest, DatesPastTheYear9999AreRefusedAndNothingIsCreatedOrChanged)
{
    const QString pastTheEnd = QStringLiteral(
        "La garantie se terminerait après l’an 9999 : choisissez une date d’achat plus ancienne ou une durée plus "
        "courte.\n");
    struct Case {
        const char* name;
        QString date;
        int status;
        QString err;
    };
    // 31/12/9999 plus 24 months would end in 10001 and is refused for its end date. The year 10000
    // already fails as the date is read, hence another message. 31/12/9997 plus 24 months ends on
    // 31/12/9999, the last day allowed.
    const QList<Case> cases {
        { "31/12/9999 and 24 months", QStringLiteral("9999-12-31"), 2, pastTheEnd },
        { "year 10000", QStringLiteral("10000-01-01"), 2,
            QStringLiteral("Date illisible pour --purchase-date : 10000-01-01 (attendu : AAAA-MM-JJ).\n") },
        { "31/12/9997 and 24 months", QStringLiteral("9997-12-31"), 0, QString() },
    };
    int created = 0;
    for (const Case& c : cases) {
        const ProcessRun result = run({ QStringLiteral("create-device"), QStringLiteral("--name"),
            QStringLiteral("Horloge"), QStringLiteral("--purchase-date"), c.date,
            QStringLiteral("--warranty-duration-months"), QStringLiteral("24") });
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.err, c.err) << c.name;
        // Follows the number of devices that should exist: 0, 0, then 1. Listing after every case
        // shows that a refused creation left nothing behind.
        created += c.status == 0 ? 1 : 0;
        EXPECT_EQ(run({ QStringLiteral("list-devices") }).out,
            QStringLiteral("Vestaloom a trouvé %1 appareil.\n").arg(created))
            << c.name;
    }

    // Lengthening the stored device's warranty past the year 9999 leaves it as it was.
    const ProcessRun longer = run({ QStringLiteral("update-device"), QStringLiteral("--device"),
        QStringLiteral("Horloge"), QStringLiteral("--warranty-duration-months"), QStringLiteral("36") });
    EXPECT_EQ(longer.status, 2);
    EXPECT_EQ(longer.err, pastTheEnd);
    // 36 months from 31/12/9997 would end on 31/12/10000. The device is read back through a new
    // process, so the 24 months seen here are the stored ones.
    const QJsonArray devices = json({ QStringLiteral("list-devices") }).array();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.at(0)[QStringLiteral("warrantyDurationMonths")].toInt(), 24);
}

TEST_F(CommandLineProcessTest, AStoreThatCannotBeOpenedIsUnavailable)
{
    // Plain text in place of a database: the file exists but lacks the SQLite header, so the
    // command must report it and not start a new store over it.
    QFile garbage(storePath());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("ceci n’est pas une base de données, mais un texte assez long pour être lu en entier");
    garbage.close();

    const ProcessRun result = run({ QStringLiteral("warranty-summary") });

    EXPECT_EQ(result.status, 6);
    EXPECT_EQ(result.err, QStringLiteral("La base de données Vestaloom n’est pas disponible.\n"));
}

// A page of the items overwritten: no command reads or writes the store, whatever table it
// touches, each says why as the window does, and the file stays as it was for a backup or a
// repair to work on.
TEST_F(CommandLineProcessTest, ADamagedStoreIsRefusedWhateverTheCommand)
{
    DamagedStore::writeItems(storePath(), 150);
    ASSERT_TRUE(DamagedStore::damageItemsPage(storePath()));
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Kept to compare with the file after all the commands have run, three of which try to create
    // a record.
    const QByteArray before = file.readAll();
    file.close();

    // The damage is in the items, yet commands about brands, vendors and manufacturers are
    // included: they must be refused even though their own tables are intact.
    for (const QStringList& arguments :
        { QStringList { "create-brand", "--name", "Miele" }, QStringList { "create-vendor", "--company-name", "Darty" },
            QStringList { "create-manufacturer", "--name", "Bosch" }, QStringList { "list-devices" },
            QStringList { "warranty-summary" }, QStringList { "list-brands", "--json" } }) {
        const ProcessRun result = run(arguments);
        EXPECT_EQ(result.status, 6) << arguments.join(' ').toStdString();
        EXPECT_EQ(result.err,
            describeStoreError(PersistenceError(PersistenceError::Code::Damaged, QString())) + QLatin1Char('\n'));
        EXPECT_EQ(result.out, QString());
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // A log that is absent or empty passes. One with content would mean that a command had written
    // something not yet merged into the main file.
    EXPECT_FALSE(QFileInfo::exists(storePath() + QStringLiteral("-wal"))
        && QFileInfo(storePath() + QStringLiteral("-wal")).size() > 0);
}

TEST_F(CommandLineProcessTest, AStoreOfANewerVersionIsSaidToBeOne)
{
    // Lets the program create a valid store first, so that the version number changed below is the
    // one thing wrong with it.
    ASSERT_EQ(run({ QStringLiteral("create-brand"), QStringLiteral("--name"), QStringLiteral("Seb") }).status, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
    // user_version is an integer that SQLite keeps in the file header for the application's own
    // use. Setting it from outside makes the store look as if a later program had written it.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const ProcessRun result = run({ QStringLiteral("list-brands") });

    EXPECT_EQ(result.status, 6);
    EXPECT_EQ(result.err,
        describeStoreError(PersistenceError(PersistenceError::Code::NewerStoreVersion, QString())) + QLatin1Char('\n'));
    // The comparison above takes its expected text from describeStoreError() and would follow any
    // change there; this pins the wording itself.
    EXPECT_TRUE(result.err.contains(QStringLiteral("version plus récente de Vestaloom")));
}

TEST_F(CommandLineProcessTest, DevicesRoundTripThroughTheirIdentifiersAndNames)
{
    // The brand is created through the English command name and the vendor through the French
    // title form. Both are then named by word when the device is created, the brand in lower case.
    run({ QStringLiteral("create-brand"), QStringLiteral("--name"), QStringLiteral("Dyson") });
    run({ QStringLiteral("creer-un-vendeur"), QStringLiteral("--company-name"), QStringLiteral("Darty"),
        QStringLiteral("--phone"), QStringLiteral("01 02 03") });

    const QJsonObject device
        = json({ QStringLiteral("create-device"), QStringLiteral("--name"), QStringLiteral("Aspirateur V15"),
                   QStringLiteral("--brand"), QStringLiteral("dyson"), QStringLiteral("--vendor"),
                   QStringLiteral("Darty"), QStringLiteral("--purchase-date"), QStringLiteral("2026-01-15"),
                   QStringLiteral("--serial-number"), QStringLiteral(" SN-9 ") })
              .object();
    EXPECT_EQ(device[QStringLiteral("brandName")].toString(), QStringLiteral("Dyson"));
    EXPECT_EQ(device[QStringLiteral("vendorName")].toString(), QStringLiteral("Darty"));
    EXPECT_EQ(device[QStringLiteral("serialNumber")].toString(), QStringLiteral("SN-9"));
    // No duration was given, so this is the default.
    EXPECT_EQ(device[QStringLiteral("warrantyDurationMonths")].toInt(), 24);
    // Midnight on 15 January in Paris is one hour ahead of UTC in winter, hence 23:00 on the 14th.
    // The value depends on the time zone set by run().
    EXPECT_EQ(device[QStringLiteral("purchaseDate")].toString(), QStringLiteral("2026-01-14T23:00:00Z"));
    const QString id = device[QStringLiteral("id")].toString();

    // Bought on 15/01/2026 with 24 months, the device is covered until 15/01/2028. At the
    // reference date of 15/03/2026 that is 22 months away, so it counts as valid and not as one to
    // watch.
    EXPECT_EQ(run({ QStringLiteral("resume-des-garanties") }).out,
        QStringLiteral("Vous suivez 1 appareil. 1 garantie valide et 0 garantie à surveiller.\n"));
    // The search finds the serial number from a part of it in lower case.
    EXPECT_EQ(run({ QStringLiteral("rechercher"), QStringLiteral("--search-term"), QStringLiteral("sn-") }).out,
        QStringLiteral("Résultats : Aspirateur V15, Valide, 15 janv. 2028\n"));
    EXPECT_EQ(
        run({ QStringLiteral("brand-warranty-expirations"), QStringLiteral("--brand"), QStringLiteral("Dyson") }).out,
        QStringLiteral("1 appareil trouvé pour Dyson.\nAspirateur V15 : 15 janvier 2028\n"));

    // Blanks never clear a field.
    const QJsonObject vendor
        = json({ QStringLiteral("update-vendor"), QStringLiteral("--vendor"), QStringLiteral("Darty"),
                   QStringLiteral("--company-name"), QStringLiteral("Darty Rennes"), QStringLiteral("--phone"),
                   QStringLiteral("  ") })
              .object();
    EXPECT_EQ(vendor[QStringLiteral("phone")].toString(), QStringLiteral("01 02 03"));

    // The same device is given twice, once as a plain argument and once through the option, along
    // with an identifier that matches nothing. It must be counted once and the unknown one passed
    // over.
    const ProcessRun deleted = run({ QStringLiteral("delete-devices"), id,
        QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("--device"), id });
    EXPECT_EQ(deleted.out, QStringLiteral("1 appareil supprimé.\n"));
    EXPECT_EQ(run({ QStringLiteral("list-devices") }).out, QStringLiteral("Vestaloom a trouvé 0 appareil.\n"));
}

TEST_F(CommandLineProcessTest, ARunningApplicationIsToldWhichRecordsAChangeTouched)
{
    // Listening has to begin before the command runs, since the program sends its message during
    // its own short life.
    const std::unique_ptr<InstanceChannel> application = listeningApplication();
    ASSERT_TRUE(application);
    QSignalSpy changed(application.get(), &InstanceChannel::changed);

    const QString id = json({ QStringLiteral("create-brand"), QStringLiteral("--name"), QStringLiteral("Seb") })
                           .object()[QStringLiteral("id")]
                           .toString();

    // run() blocks without turning the event loop, so the message waits on the socket until wait()
    // lets it be read.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(changed.at(0).at(0).value<QList<QUuid>>(), QList<QUuid> { QUuid::fromString(id) });

    // Reading changes nothing, so nothing is sent.
    run({ QStringLiteral("list-brands") });
    // Expects the wait to time out, so this line takes the full 300 ms when it passes.
    EXPECT_FALSE(changed.wait(300));
}

// The program leaves what it loaded to the operating system at exit: every committed change must
// be in the store file itself by then, with no log left to replay, whatever the command.
TEST_F(CommandLineProcessTest, ChangesAreInTheStoreFileItselfWhenTheProgramEnds)
{
    // Counts the brands of that exact name in the store file. It gives -1 when the query yields no
    // row, so a failed query cannot pass for the 0 expected after a deletion.
    const auto inStoreFile = [&](const QString& name) {
        // Immutable: the file alone, without its write-ahead log.
        sqlite3* db = nullptr;
        const QByteArray uri = "file:" + storePath().toUtf8() + "?immutable=1";
        EXPECT_EQ(sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM \"Brand\" WHERE \"name\" = ?", -1, &query, nullptr),
            SQLITE_OK);
        const QByteArray utf8 = name.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
        sqlite3_bind_text(query, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        const int count = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
        sqlite3_finalize(query);
        sqlite3_close(db);
        return count;
    };
    // The log may have been removed or cut to zero length; in both cases nothing remains to be
    // replayed.
    const auto noLogToReplay = [&] {
        const QFileInfo log(storePath() + QStringLiteral("-wal"));
        return !log.exists() || log.size() == 0;
    };
    struct Case {
        const char* name;
        QStringList arguments;
        QString brand;
        int stored;
    };
    // The cases share one store and their order matters: Seb is created, renamed to Tefal, joined
    // by Moulinex, then Tefal is deleted. The refused creation must leave Moulinex in place. The
    // JSON case also puts its option before the command name.
    const QList<Case> cases {
        { "created", { "create-brand", "--name", "Seb" }, "Seb", 1 },
        { "read only", { "list-devices" }, "Seb", 1 },
        { "renamed", { "update-brand", "--brand", "Seb", "--name", "Tefal" }, "Tefal", 1 },
        { "answered in JSON", { "--json", "create-brand", "--name", "Moulinex" }, "Moulinex", 1 },
        { "deleted", { "delete-brands", "Tefal" }, "Tefal", 0 },
        { "refused", { "create-brand", "--name", " " }, "Moulinex", 1 },
    };
    for (const Case& c : cases) {
        run(c.arguments);
        EXPECT_EQ(inStoreFile(c.brand), c.stored) << c.name;
        EXPECT_TRUE(noLogToReplay()) << c.name;
    }
    // Of the brands created above, Moulinex alone is left.
    EXPECT_EQ(run({ QStringLiteral("list-brands") }).out, QStringLiteral("Vestaloom a trouvé 1 marque.\n"));
}

TEST_F(CommandLineProcessTest, HelpListsTheShortcutsWithTheirPhrases)
{
    const ProcessRun help = run({ QStringLiteral("--help") });
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("« Qu’est-ce que je dois remplacer dans Vestaloom »")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("« Dates de fin de garantie pour <marque> dans Vestaloom »")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("  creer-un-appareil            Créer un appareil\n")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("--support-phone <texte>")));

    // Without a command the same help is printed, but on standard error and with status 2, so a
    // script can tell it from help that was asked for.
    const ProcessRun bare = run({});
    EXPECT_EQ(bare.status, 2);
    EXPECT_EQ(bare.err, help.out);
}

TEST_F(CommandLineProcessTest, AFailedSaveIsReportedInFrenchWithoutTheDatabaseText)
{
    ASSERT_EQ(run({ QStringLiteral("create-brand"), QStringLiteral("--name"), QStringLiteral("Seb") }).status, 0);
    // The store refuses every new brand, as a full or locked disk would refuse the write.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
    // The trigger is saved in the store's schema, so it is still there when the next process opens
    // the file. RAISE(ABORT) makes the insertion fail with SQLITE_CONSTRAINT_TRIGGER, the code
    // used for the expected message below.
    EXPECT_EQ(sqlite3_exec(db,
                  "CREATE TRIGGER refuse BEFORE INSERT ON \"Brand\" BEGIN SELECT RAISE(ABORT, 'INSERT refused'); END",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    const ProcessRun result
        = run({ QStringLiteral("create-brand"), QStringLiteral("--name"), QStringLiteral("Moulinex") });

    // The store opens and the write then fails, which gives 1 and not the 6 of a store that cannot
    // be opened.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
        describeStoreError(PersistenceError(PersistenceError::Code::Sqlite, QString(), SQLITE_CONSTRAINT_TRIGGER))
            + QLatin1Char('\n'));
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("La base de données Vestaloom a rencontré une erreur")));
    // "INSERT" occurs in the trigger's own message, so finding it would mean that the database
    // text had leaked into the answer.
    EXPECT_FALSE(result.err.contains(QLatin1String("INSERT")));
    EXPECT_EQ(result.out, QString());
}

// A window of the application listens while the command line creates, updates and deletes: each
// change is in the store by the time its message arrives, and the message names the records it
// touched.
TEST_F(CommandLineProcessTest, EachChangeIsCommittedAndTheListeningWindowHearsItsRecords)
{
    const std::unique_ptr<InstanceChannel> window = listeningApplication();
    ASSERT_TRUE(window);
    QSignalSpy changed(window.get(), &InstanceChannel::changed);
    // Takes one message off the spy, so the next call waits for the next change. After five
    // seconds without one it returns an empty list, which fails both the equality and the contains
    // checks below.
    const auto heard = [&]() -> QList<QUuid> {
        if (!changed.wait(5000))
            return {};
        return changed.takeFirst().at(0).value<QList<QUuid>>();
    };
    // What the store holds, read by a process of its own as the window would after the message.
    struct Stored {
        // Stays empty when no record has the identifier, which tells a deleted record from one
        // with an empty name.
        std::optional<QString> brand;
        std::optional<QString> device;
        QUuid deviceBrand;
    };
    // Opens the store anew on every call, so it reads what was committed and not objects loaded
    // earlier. Names and identifiers are copied into the result before the container closes on
    // return. A null device identifier is passed when only the brand matters.
    const auto stored = [&](const QUuid& brandID, const QUuid& deviceID) {
        Stored out;
        std::unique_ptr<ModelContainer> container = ApplicationStore::openFile(storePath());
        ModelContext& context = *container->mainContext();
        for (const Brand* brand : context.fetch<Brand>())
            if (brand->id() == brandID)
                out.brand = brand->name();
        for (const WarrantyItem* item : context.fetch<WarrantyItem>()) {
            if (item->id() == deviceID) {
                out.device = item->title();
                out.deviceBrand = item->brandEntity() ? item->brandEntity()->id() : QUuid();
            }
        }
        return out;
    };

    const QUuid brand
        = QUuid::fromString(json({ QStringLiteral("create-brand"), QStringLiteral("--name"), QStringLiteral("Seb") })
                                .object()[QStringLiteral("id")]
                                .toString());
    ASSERT_FALSE(brand.isNull());
    // Hearing the message first and reading the store second checks the order promised: the change
    // is committed by the time it is announced.
    EXPECT_EQ(heard(), QList<QUuid> { brand });
    EXPECT_EQ(stored(brand, {}).brand, QStringLiteral("Seb"));

    ASSERT_EQ(run({ QStringLiteral("update-brand"), QStringLiteral("--brand"), brand.toString(QUuid::WithoutBraces),
                      QStringLiteral("--name"), QStringLiteral("SEB France") })
                  .status,
        0);
    EXPECT_EQ(heard(), QList<QUuid> { brand });
    EXPECT_EQ(stored(brand, {}).brand, QStringLiteral("SEB France"));

    const QUuid device = QUuid::fromString(
        json({ QStringLiteral("create-device"), QStringLiteral("--name"), QStringLiteral("Cafetière"),
                 QStringLiteral("--brand"), brand.toString(QUuid::WithoutBraces) })
            .object()[QStringLiteral("id")]
            .toString());
    ASSERT_FALSE(device.isNull());
    // A device's message must include the device but may name other records too, whereas a brand's
    // message has to name that brand alone.
    EXPECT_TRUE(heard().contains(device));
    EXPECT_EQ(stored(brand, device).device, QStringLiteral("Cafetière"));
    // The brand was given by identifier, and by now it bears its new name, so this checks the link
    // to the record itself.
    EXPECT_EQ(stored(brand, device).deviceBrand, brand);

    ASSERT_EQ(run({ QStringLiteral("delete-devices"), device.toString(QUuid::WithoutBraces) }).status, 0);
    EXPECT_TRUE(heard().contains(device));
    EXPECT_EQ(stored(brand, device).device, std::nullopt);

    ASSERT_EQ(run({ QStringLiteral("delete-brands"), brand.toString(QUuid::WithoutBraces) }).status, 0);
    EXPECT_EQ(heard(), QList<QUuid> { brand });
    EXPECT_EQ(stored(brand, device).brand, std::nullopt);
    // Five changes were made and five messages taken, so a message left over would mean that a
    // change had been announced twice.
    EXPECT_TRUE(changed.isEmpty());
}
