// The flow layout's measure and placement, and the tag chip's states.
#include "detail/TagChip.h"
#include "shell/FlowLayout.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Checks the wrapping rule first on plain sizes, through the static measure and place, then on
// real labels laid out by a FlowLayout, so that both ways must agree on the same numbers. The tag
// chip is tested apart: how it reads its colour, what it tells assistive tools, and who may change
// its selection.
TEST(FlowLayout, MeasuresAndPlacesByTheWrappingRule)
{
    // The spacing is 6 both between children and between lines. Two children of 100 need 100 + 6 +
    // 100 = 206, so at 205 the second moves to y = 20 + 6 = 26 and the height becomes 26 + 20 =
    // 46.
    const struct {
        const char* name;
        QList<QSize> sizes;
        // Empty means that no width is proposed; measure then works with 280.
        std::optional<int> width;
        QSize measured;
        QList<QPoint> origins;
    } cases[] = {
        { "no child", {}, 206, QSize(206, 0), {} },
        { "two of 100 fit exactly in 206", { { 100, 20 }, { 100, 20 } }, 206, QSize(206, 20),
            { { 0, 0 }, { 106, 0 } } },
        { "at 205 the second opens a line", { { 100, 20 }, { 100, 20 } }, 205, QSize(205, 46),
            { { 0, 0 }, { 0, 26 } } },
        { "without a proposal the width is 280", { { 140, 10 }, { 140, 10 } }, std::nullopt, QSize(280, 26),
            { { 0, 0 }, { 0, 16 } } },
        { "a wide child stands alone, unshrunk", { { 10, 10 }, { 500, 10 }, { 10, 10 } }, 206, QSize(206, 42),
            { { 0, 0 }, { 0, 16 }, { 0, 32 } } },
        { "the next line starts below the tallest", { { 50, 10 }, { 50, 30 }, { 150, 10 } }, 206, QSize(206, 46),
            { { 0, 0 }, { 56, 0 }, { 0, 36 } } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FlowLayout::measure(c.sizes, c.width, 6), c.measured) << c.name;
        // place needs a real rectangle, so an absent width is replaced by the same 280 that
        // measure assumes. The height of 999 exceeds what any row needs.
        const QList<QRect> frames = FlowLayout::place(QRect(0, 0, c.width.value_or(280), 999), c.sizes, 6);
        QList<QPoint> origins;
        for (qsizetype k = 0; k < frames.size(); ++k) {
            origins.append(frames[k].topLeft());
            // Children keep the size they came with, even the one of 500 in a width of 206.
            EXPECT_EQ(frames[k].size(), c.sizes[k]) << c.name;
        }
        EXPECT_EQ(origins, c.origins) << c.name;
    }
    // Placement starts at the bounds' own corner.
    EXPECT_EQ(FlowLayout::place(QRect(10, 5, 205, 50), { { 100, 20 }, { 100, 20 } }, 6),
        (QList<QRect> { QRect(10, 5, 100, 20), QRect(10, 31, 100, 20) }));
}

TEST(FlowLayout, LaysOutRealWidgetsAtTheirIdealSize)
{
    QWidget host;
    auto* flow = new FlowLayout(6, &host);
    QList<QLabel*> labels;
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(&host);
        label->setFixedSize(100, 20);
        flow->addWidget(label);
        labels.append(label);
    }
    // Two labels fill the first line exactly and the third opens another: 20 + 6 + 20 = 46.
    EXPECT_EQ(flow->heightForWidth(206), 46);
    // The host is never shown, so the layout is given its geometry by hand.
    flow->setGeometry(QRect(0, 0, 206, 46));
    EXPECT_EQ(labels[1]->geometry(), QRect(106, 0, 100, 20));
    EXPECT_EQ(labels[2]->geometry(), QRect(0, 26, 100, 20));
}

TEST(TagChip, ShowsTheStateItIsGivenAndFallsBackToTheDefaultColour)
{
    TagChip chip(QStringLiteral("Cuisine"), QStringLiteral("not-a-colour"), false);
    // A text that is no colour gives the default, #4A90E2.
    EXPECT_EQ(chip.tagColor(), QColor(0x4A, 0x90, 0xE2));
    EXPECT_EQ(TagChip(QStringLiteral("x"), QStringLiteral("#FF0000"), false).tagColor(), QColor(Qt::red));
    EXPECT_EQ(chip.accessibleName(), QStringLiteral("Cuisine"));
    EXPECT_EQ(chip.accessibleDescription(), QStringLiteral("Non sélectionné"));
    EXPECT_FALSE(chip.isChecked());

    // A press reports itself and leaves the state to the caller.
    chip.resize(chip.sizeHint());
    int presses = 0;
    QObject::connect(&chip, &QAbstractButton::clicked, [&] { ++presses; });
    QTest::mouseClick(&chip, Qt::LeftButton, {}, chip.rect().center());
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(chip.isSelected());
    EXPECT_FALSE(chip.isChecked());

    // Only this call moves the chip to selected, and the checked state and the description follow
    // together.
    chip.setSelected(true);
    EXPECT_EQ(chip.accessibleDescription(), QStringLiteral("Sélectionné"));
    EXPECT_TRUE(chip.isChecked());
}
} // namespace
