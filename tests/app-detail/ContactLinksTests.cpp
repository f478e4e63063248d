// The addresses behind contact links and how a link that nothing opens is handled.
#include "detail/ContactLinks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace
{
// A row of the link tables below: a text as stored with a contact and the address it must turn
// into. The name is printed when the row fails.
struct LinkCase {
    const char* name;
    QString stored;
    QString expected; // empty: no link
};

// Makes a missing link comparable with the empty text in the tables. The address is fully encoded,
// so a character that had to be escaped shows up as its escape.
QString shown(const std::optional<QUrl>& url)
{
    return url ? url->toString(QUrl::FullyEncoded) : QString();
}

TEST(ContactLinks, WebSiteIsHttpOrHttpsOnly)
{
    const LinkCase cases[] = {
        { "a bare host gets https", QStringLiteral("www.bosch.fr"), QStringLiteral("https://www.bosch.fr") },
        { "a bare host with a path", QStringLiteral("bosch.fr/sav"), QStringLiteral("https://bosch.fr/sav") },
        { "https stays as stored", QStringLiteral("https://sav.example.com/a?b=c"),
            QStringLiteral("https://sav.example.com/a?b=c") },
        { "http stays as stored", QStringLiteral("http://example.com"), QStringLiteral("http://example.com") },
        { "an upper-case scheme is still the web", QStringLiteral("HTTPS://example.com"),
            QStringLiteral("https://example.com") },
        { "file is refused", QStringLiteral("file:///etc/passwd"), {} },
        { "smb is refused", QStringLiteral("smb://nas/partage"), {} },
        { "a custom scheme is refused", QStringLiteral("steam://run/10"), {} },
        { "a scheme without :// gets https and fails to parse", QStringLiteral("javascript:alert(1)"), {} },
        { "empty text", QString(), {} },
        { "a web scheme without host", QStringLiteral("https://"), {} },
        { "blanks do not parse", QStringLiteral("www.example .com"), {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(webSiteLink(c.stored)), c.expected) << c.name;
}

TEST(ContactLinks, MailLinkTakesOnlyOnePlainAddress)
{
    // The refused characters are those that would end the address or start something else in a
    // mailto link, such as "?" before parameters. The text is turned down as a whole, not cut at
    // the offending character.
    const LinkCase cases[] = {
        { "a plain address", QStringLiteral("sav@darty.fr"), QStringLiteral("mailto:sav@darty.fr") },
        { "a plus in the local part", QStringLiteral("a+b@x.fr"), QStringLiteral("mailto:a+b@x.fr") },
        { "a question mark would add parameters", QStringLiteral("a@x.fr?attach=/etc/passwd"), {} },
        { "an ampersand would add recipients", QStringLiteral("a@x.fr&bcc=b@y.fr"), {} },
        { "a number sign", QStringLiteral("a@x.fr#frag"), {} },
        { "two at signs", QStringLiteral("a@b@x.fr"), {} },
        { "no at sign", QStringLiteral("darty.fr"), {} },
        { "nothing before the at sign", QStringLiteral("@x.fr"), {} },
        { "nothing after the at sign", QStringLiteral("a@"), {} },
        { "a blank", QStringLiteral("a b@x.fr"), {} },
        { "a line feed", QStringLiteral("a@x.fr\nBcc: b@y.fr"), {} },
        { "a control character", QStringLiteral("a@x.fr") + QChar(0x7f), {} },
        { "empty text", QString(), {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(mailLink(c.stored)), c.expected) << c.name;

    // A percent sign is part of the address, not an escape that smuggles a parameter in.
    const auto percent = mailLink(QStringLiteral("a%3Fb@x.fr"));
    ASSERT_TRUE(percent);
    EXPECT_EQ(percent->path(QUrl::FullyDecoded), QStringLiteral("a%3Fb@x.fr"));
    EXPECT_FALSE(percent->hasQuery());
}

TEST(ContactLinks, PhoneLinkDialsNumbersAndPlusOnly)
{
    // The number is filtered, not validated: a plus is kept wherever it stands, and a text without
    // any digit still gives a link, with nothing after "tel:".
    const LinkCase cases[] = {
        { "brackets and blanks dropped", QStringLiteral("+1 (2) 3"), QStringLiteral("tel:+123") },
        { "a French number with dots", QStringLiteral("+33 1.23.45-67-89"), QStringLiteral("tel:+33123456789") },
        { "letters alone leave an empty number", QStringLiteral("SAV"), QStringLiteral("tel:") },
        { "a plus stays where it stands", QStringLiteral("12+3"), QStringLiteral("tel:12+3") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(phoneLink(c.stored)), c.expected) << c.name;
    // Numeric characters beyond 0-9 count as numbers.
    EXPECT_EQ(dialableNumber(QStringLiteral("٠١٢ ½")), QStringLiteral("٠١٢½"));
}

TEST(ContactLinks, ATelephoneLinkThatNothingOpensCopiesTheNumber)
{
    // Emptied first, so that the number found afterwards can only come from this call.
    QGuiApplication::clipboard()->clear();
    // The opener is passed in, so the test decides whether a link opens and no outside program is
    // started.
    const auto refuse = [](const QUrl&) { return false; };
    EXPECT_EQ(openContactLink(*phoneLink(QStringLiteral("+33 6 12")), refuse), LinkOpening::copiedNumber);
    // The copied text is the number as dialled, without the scheme or the blanks.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("+33612"));

    // Other links are not copied; an opened link is only opened.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    EXPECT_EQ(openContactLink(*mailLink(QStringLiteral("a@x.fr")), refuse), LinkOpening::failed);
    QUrl handed;
    const auto accept = [&](const QUrl& url) {
        handed = url;
        return true;
    };
    EXPECT_EQ(openContactLink(*phoneLink(QStringLiteral("0612")), accept), LinkOpening::opened);
    // The opener receives the address whole, with its scheme, unlike the clipboard.
    EXPECT_EQ(handed, QUrl(QStringLiteral("tel:0612")));
    // The marker text has survived both a failed mail link and an opened telephone link.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("avant"));
}
} // namespace
