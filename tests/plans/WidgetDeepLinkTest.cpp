// Widget deep links: building their URLs and reading URLs back, with exact scheme and host.
#include "plans/WidgetDeepLink.h"

#include "plans/PlansTestSupport.h"

#include <gtest/gtest.h>

// Readable failure messages for links.
void PrintTo(const WidgetDeepLink& link, std::ostream* os)
{
    *os << link.urlText().toStdString();
}

namespace
{

// Shared by the building and parsing tests. A QUuid holds a value and not its spelling, so letter
// case in the expected URLs comes from the link's own formatting.
const QUuid kItem = QUuid::fromString(QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301"));

TEST(WidgetDeepLink, BuildsTheUrlOfEachLink)
{
    // The UUID is written in upper case without braces, unlike QUuid's default text, which is
    // lower case in braces.
    EXPECT_EQ(WidgetDeepLink::item(kItem).url().toString(),
        QStringLiteral("vestaloom://item/3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
    EXPECT_EQ(WidgetDeepLink::expiring().url().toString(), QStringLiteral("vestaloom://expiring"));
}

TEST(WidgetDeepLink, ParsingItsOwnUrlGivesTheSameLink)
{
    for (const WidgetDeepLink& link : { WidgetDeepLink::item(kItem), WidgetDeepLink::expiring() }) {
        SCOPED_TRACE(link.urlText().toStdString());
        // fromUrl returns an optional, which equals a plain link when it holds that same link; a
        // failed parse therefore fails here too.
        EXPECT_EQ(WidgetDeepLink::fromUrl(link.url().toString()), link);
    }
}

// An empty expected value means that the text must be rejected. The name appears in the trace of a
// failing case.
struct ParseCase {
    const char* name;
    const char* url;
    std::optional<WidgetDeepLink> expected;
};

TEST(WidgetDeepLink, ParsesOnlyTheLinksOfItsScheme)
{
    const WidgetDeepLink item = WidgetDeepLink::item(kItem);
    // Scheme and host must match exactly, letter case included. QUrl lower-cases both when
    // parsing, so a check on a parsed QUrl alone could not tell VESTALOOM from vestaloom. For an
    // item the last path component must be a hyphenated UUID without braces, though
    // QUuid::fromString would accept braces. Queries are ignored, so the URLs of calendar events
    // open their item; the expiring link ignores its path as well.
    const ParseCase cases[] = {
        { "expiring link", "vestaloom://expiring", WidgetDeepLink::expiring() },
        { "expiring link with a path and a query", "vestaloom://expiring/whatever?x=1", WidgetDeepLink::expiring() },
        { "item link", "vestaloom://item/3F2504E0-4F89-41D3-9A0C-0305E82C3301", item },
        { "item link with a lower-case UUID", "vestaloom://item/3f2504e0-4f89-41d3-9a0c-0305e82c3301", item },
        { "calendar event of the item's expiry",
            "vestaloom://item/3F2504E0-4F89-41D3-9A0C-0305E82C3301?event=expiration", item },
        { "calendar event of a warranty",
            "vestaloom://item/3F2504E0-4F89-41D3-9A0C-0305E82C3301?event=warranty-11111111-2222-3333-4444-555555555555",
            item },
        { "item link whose last component is the UUID", "vestaloom://item/other/3F2504E0-4F89-41D3-9A0C-0305E82C3301",
            item },
        { "item host without a path", "vestaloom://item", std::nullopt },
        { "item host with only the root", "vestaloom://item/", std::nullopt },
        { "last component not a UUID", "vestaloom://item/lave-linge", std::nullopt },
        { "UUID in braces", "vestaloom://item/{3F2504E0-4F89-41D3-9A0C-0305E82C3301}", std::nullopt },
        { "UUID without hyphens", "vestaloom://item/3F2504E04F8941D39A0C0305E82C3301", std::nullopt },
        { "another host", "vestaloom://items/3F2504E0-4F89-41D3-9A0C-0305E82C3301", std::nullopt },
        { "no host", "vestaloom:expiring", std::nullopt },
        { "scheme in upper case", "VESTALOOM://expiring", std::nullopt },
        { "scheme with one capital", "Vestaloom://item/3F2504E0-4F89-41D3-9A0C-0305E82C3301", std::nullopt },
        { "host in upper case", "vestaloom://EXPIRING", std::nullopt },
        { "item host with a capital", "vestaloom://Item/3F2504E0-4F89-41D3-9A0C-0305E82C3301", std::nullopt },
        { "web address", "https://expiring/3F2504E0-4F89-41D3-9A0C-0305E82C3301", std::nullopt },
        { "file URL", "file:///item/3F2504E0-4F89-41D3-9A0C-0305E82C3301", std::nullopt },
        { "no scheme", "item/3F2504E0-4F89-41D3-9A0C-0305E82C3301", std::nullopt },
        { "empty text", "", std::nullopt },
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are optionals, so a rejected text matches an empty expectation and an
        // accepted one must also carry the right link.
        EXPECT_EQ(WidgetDeepLink::fromUrl(QString::fromUtf8(c.url)), c.expected);
    }
}

TEST(WidgetDeepLink, RebuildsALowerCaseItemLinkInUpperCase)
{
    // The link keeps the UUID's value and not the text it was read from, so rebuilding it
    // normalises the spelling.
    const auto link = WidgetDeepLink::fromUrl(QStringLiteral("vestaloom://item/3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->urlText(), QStringLiteral("vestaloom://item/3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
}

} // namespace
