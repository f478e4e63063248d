// The text label's heights for a width: kept between calls, never stale after a change.
#include "design/DSFont.h"
#include "design/DSText.h"

#include <QApplication>
#include <QLabel>
#include <functional>
#include <gtest/gtest.h>

namespace
{

const QString kLong = QStringLiteral("Couvre aussi : ")
    + QStringList(40, QStringLiteral("Téléviseur du salon")).join(QStringLiteral(", "));

// A plain QLabel set up as the text is: what the height must be.
int plainHeight(const DSText& text, int width)
{
    QLabel label;
    label.setTextFormat(Qt::PlainText);
    label.setText(text.text());
    label.setFont(text.font());
    label.setWordWrap(text.wordWrap());
    label.setContentsMargins(text.contentsMargins());
    label.setMargin(text.margin());
    label.setIndent(text.indent());
    label.setAlignment(text.alignment());
    label.setMinimumSize(text.minimumSize());
    label.setTextInteractionFlags(text.textInteractionFlags());
    return label.heightForWidth(width);
}

TEST(DSText, HeightForAWidthFollowsEveryChangeOfWhatItDependsOn)
{
    DSText text(kLong, &DSFont::body, &dsInk);
    text.setWordWrap(true);
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        { "as made", [] {} },
        { "a shorter text", [&] { text.setText(QStringLiteral("Couvre aussi : Radio")); } },
        { "the long text again", [&] { text.setText(kLong); } },
        { "a larger font", [&] { text.setFixedFont(DSFont::style(DSTextStyle::largeTitle)); } },
        { "contents margins", [&] { text.setContentsMargins(30, 8, 30, 8); } },
        { "a margin", [&] { text.setMargin(12); } },
        { "an indent", [&] { text.setIndent(40); } },
        { "a minimum height", [&] { text.setMinimumHeight(900); } },
        { "selectable", [&] { text.setTextInteractionFlags(Qt::TextSelectableByMouse); } },
        { "no wrapping", [&] { text.setWordWrap(false); } },
    };
    for (const auto& c : cases) {
        c.change();
        for (const int width : { 200, 480, 200 })
            EXPECT_EQ(text.heightForWidth(width), plainHeight(text, width)) << c.name << " at " << width;
    }
}

} // namespace
