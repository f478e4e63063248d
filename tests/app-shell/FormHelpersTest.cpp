// Stored colour texts, the save button's help and the "OK" button.
#include "shell/FormHelpers.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Runs colorFromHex over a table of stored texts, one named test per row, comparing the channels,
// the opacity and the colour model. Texts that cannot be read are expected to give the default
// blue, 74, 144, 226. Two further tests cover the help text of the save button and the action
// behind the "OK" button.
struct HexCase {
    const char* name;
    QString text;
    int red, green, blue;
};

class ColorFromHexTest : public ::testing::TestWithParam<HexCase>
{
};

TEST_P(ColorFromHexTest, ReadsTheLow24BitsOrFallsBack)
{
    const HexCase& c = GetParam();
    const QColor color = colorFromHex(c.text);
    EXPECT_EQ(color.red(), c.red) << c.name;
    EXPECT_EQ(color.green(), c.green) << c.name;
    EXPECT_EQ(color.blue(), c.blue) << c.name;
    EXPECT_EQ(color.alpha(), 255) << c.name;
    // A colour held in another model could report the same channels, so the model is checked as
    // well.
    EXPECT_EQ(color.spec(), QColor::Rgb) << c.name;
}

// The text is read as one number and its low 24 bits are used: "FFF" is 0x000FFF, hence 0, 15,
// 255, and "80FF0000" loses its 80. The limit is on the value, not the length: 24 digits with
// leading zeros pass, while "8000000000000000" is 2^63, one too many for a signed 64-bit number,
// and falls back.
INSTANTIATE_TEST_SUITE_P(Cases, ColorFromHexTest,
    ::testing::Values(HexCase { "tag purple", "#6C5CE7", 108, 92, 231 },
        HexCase { "default blue", "#4A90E2", 74, 144, 226 }, HexCase { "lower case", "#4a90e2", 74, 144, 226 },
        HexCase { "without hash", "4A90E2", 74, 144, 226 }, HexCase { "spaces around", "  #4A90E2 \n", 74, 144, 226 },
        HexCase { "empty", "", 74, 144, 226 }, HexCase { "hash alone", "#", 74, 144, 226 },
        HexCase { "letter beyond F", "GG0000", 74, 144, 226 }, HexCase { "inner space", "#6C 5CE7", 74, 144, 226 },
        HexCase { "inner hash", "6C#5CE7", 74, 144, 226 }, HexCase { "accented letter", "6C5CÉ7", 74, 144, 226 },
        HexCase { "beyond signed 64 bits", "8000000000000000", 74, 144, 226 },
        HexCase { "largest signed 64 bits", "7FFFFFFFFFFFFFFF", 255, 255, 255 },
        HexCase { "three digits are not expanded", "FFF", 0, 15, 255 },
        HexCase { "eight digits keep the low 24 bits", "80FF0000", 255, 0, 0 },
        HexCase { "leading zeros", "000000000000000000FF0000", 255, 0, 0 }),
    [](const ::testing::TestParamInfo<HexCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "tag purple" becomes
        // "tag_purple". Names must still differ after this replacement.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(FormHelpersTest, SaveHelpTextFollowsTheMissingFields)
{
    EXPECT_EQ(editorSaveHelpText(true), QStringLiteral("Renseignez les champs marqués « Requis » pour enregistrer."));
    EXPECT_EQ(editorSaveHelpText(false), QStringLiteral("Enregistrer"));
}

TEST(FormHelpersTest, OKButtonRunsItsAction)
{
    int runs = 0;
    // The button has no parent to delete it, so the test owns it.
    std::unique_ptr<QPushButton> button(makeAlertOKButton([&] { ++runs; }));
    EXPECT_EQ(button->text(), QStringLiteral("OK"));
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

} // namespace
