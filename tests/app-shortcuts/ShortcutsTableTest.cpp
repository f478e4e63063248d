// The ten shortcuts, and how the command line reads its words.
#include "shortcuts/CommandLineArguments.h"
#include "shortcuts/ShortcutCommands.h"
#include "shortcuts/VestaloomShortcuts.h"

#include <gtest/gtest.h>

TEST(VestaloomShortcuts, TenShortcutsInTheirOrderEveryPhraseEndingWithTheApplicationsName)
{
    const QList<AppShortcut> shortcuts = VestaloomShortcuts::appShortcuts();
    QStringList intents;
    for (const AppShortcut& shortcut : shortcuts)
        intents.append(shortcut.intent);
    // The list is compared as a whole, so adding, removing or moving a shortcut has to be matched
    // here. The position counts again below, where at(3) picks UpcomingReplacementsIntent.
    EXPECT_EQ(intents,
        QStringList({ "WarrantySummaryIntent", "FindWarrantyIntent", "ExpiringWarrantiesIntent",
            "UpcomingReplacementsIntent", "ListBrandsIntent", "BrandWarrantyExpirationsIntent", "ListVendorsIntent",
            "CreateVendorIntent", "ListDevicesIntent", "CreateDeviceIntent" }));
    EXPECT_EQ(VestaloomShortcuts::shortcutTileColor(), QStringLiteral("navy"));

    int withParameter = 0;
    for (const AppShortcut& shortcut : shortcuts) {
        // Every shortcut runs a command of its own intent.
        EXPECT_NE(ShortcutCommands::forIntent(shortcut.intent), nullptr) << shortcut.intent.toStdString();
        for (const QString& phrase : shortcut.phrases) {
            // The phrases hold a token in place of the application's name, preceded by a space.
            // spokenPhrase() puts the name in later.
            EXPECT_TRUE(phrase.endsWith(QStringLiteral(" ") + VestaloomShortcuts::applicationNameToken))
                << phrase.toStdString();
            // Adds up over all phrases of all shortcuts: exactly one phrase in the whole table
            // takes a brand.
            withParameter += phrase.contains(VestaloomShortcuts::brandParameterToken) ? 1 : 0;
        }
    }
    EXPECT_EQ(withParameter, 1);
    EXPECT_EQ(VestaloomShortcuts::spokenPhrase(shortcuts.at(3).phrases.first()),
        QStringLiteral("Qu’est-ce que je dois remplacer dans Vestaloom"));
}

TEST(CommandLineArguments, OptionsTakeTheirValueInEitherFormAndGlobalOptionsStandAnywhere)
{
    // Read from left to right: "--name=Dyson" holds its value inline, "--json" takes none, and the
    // date option takes the next word. "--website" also takes the next word, even though "--x"
    // looks like an option. "--" ends the options, so "--literal" becomes positional.
    const CommandLineArguments args = CommandLineArguments::parse({ "create-brand", "--name=Dyson", "--json",
        "-demo-reference-date", "2026-03-15", "--website", "--x", "--store", "/tmp/s.store", "--", "--literal" });

    EXPECT_EQ(args.command, QStringLiteral("create-brand"));
    EXPECT_TRUE(args.json);
    EXPECT_EQ(args.storePath, QStringLiteral("/tmp/s.store"));
    EXPECT_EQ(args.value(QStringLiteral("name")), QStringLiteral("Dyson"));
    EXPECT_EQ(args.value(QStringLiteral("website")), QStringLiteral("--x"));
    EXPECT_EQ(args.positional, QStringList({ "--literal" }));
    // An option that wasn't given yields nullopt; it's up to the command to decide whether it
    // needs one.
    EXPECT_EQ(args.value(QStringLiteral("notes")), std::nullopt);
}

TEST(CommandLineArguments, AMissingValueOrARepeatedOptionIsAUsageError)
{
    // "--name" is the last word, so nothing is left to serve as its value.
    EXPECT_THROW(CommandLineArguments::parse({ "create-brand", "--name" }), UsageError);
    // Parsing accepts the repetition; the error comes when the value is asked for. A command that
    // never reads the option wouldn't report it.
    const CommandLineArguments args = CommandLineArguments::parse({ "create-brand", "--name", "A", "--name", "B" });
    EXPECT_THROW(args.value(QStringLiteral("name")), UsageError);
    EXPECT_THROW(CommandLineArguments::parse({ "-x" }), UsageError);
}
