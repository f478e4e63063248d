// The amount field in a French locale, and the legal warranty's default length.
#include "shell/AmountField.h"
#include "defaults/UserDefaults.h"
#include "shell/AmountFieldModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Checks how the amount model turns numbers into text and typed text into numbers, with focus
// deciding which side may rewrite the other, then how stored settings and the region give the
// legal warranty's months. The locale is passed explicitly, so the results don't depend on the
// machine's own.
const QLocale french(QLocale::French, QLocale::France);

TEST(AmountFieldTest, ShowsTheAmountInTheLocalesNotation)
{
    EXPECT_EQ(AmountFieldModel(std::nullopt, french).text(), QString());
    EXPECT_EQ(AmountFieldModel(12.5, french).text(), QStringLiteral("12,5"));
    // Two decimals at most, rounded, and no grouping: 1234.567 becomes "1234,57".
    EXPECT_EQ(AmountFieldModel(1234.567, french).text(), QStringLiteral("1234,57"));
    DSAmountField field(QStringLiteral("Prix"), std::nullopt);
    EXPECT_EQ(field.placeholderText(), QStringLiteral("0"));
    EXPECT_EQ(field.label(), QStringLiteral("Prix"));
}

TEST(AmountFieldTest, TypingSetsTheAmountAndLeavingNormalisesTheText)
{
    AmountFieldModel model(std::nullopt, french);
    QSignalSpy values(&model, &AmountFieldModel::valueChanged);
    // Focus comes before typing: while it lasts, "12,50" stays as typed although the amount is
    // already 12.5.
    model.setFocused(true);
    model.setText(QStringLiteral("12,50"));
    EXPECT_EQ(model.value(), 12.5);
    EXPECT_EQ(model.text(), QStringLiteral("12,50"));
    // A letter leaves the amount alone
    model.setText(QStringLiteral("12,50x"));
    EXPECT_EQ(model.value(), 12.5);
    // Only the first text changed the amount; "12,50x" sent no signal.
    EXPECT_EQ(values.size(), 1);
    model.setFocused(false);
    EXPECT_EQ(model.text(), QStringLiteral("12,5"));
    // Blanks clear it
    model.setText(QStringLiteral("  "));
    EXPECT_EQ(model.value(), std::nullopt);
}

TEST(AmountFieldTest, AnAmountFromOutsideRewritesTheTextOnlyWithoutFocus)
{
    AmountFieldModel model(10.0, french);
    model.setValue(20.0);
    EXPECT_EQ(model.text(), QStringLiteral("20"));
    model.setFocused(true);
    model.setText(QStringLiteral("3"));
    // The text being typed wins over an outside amount while the field has focus, so "3" stays.
    model.setValue(30.0);
    EXPECT_EQ(model.text(), QStringLiteral("3"));
}

TEST(AmountFieldTest, LegalWarrantyMonthsFollowTheSettingsThenTheRegion)
{
    QTemporaryDir folder;
    // The file is new, so neither warranty setting is stored yet and the region alone decides.
    UserDefaults defaults(folder.filePath(QStringLiteral("d.conf")));
    const QLocale us(QLocale::English, QLocale::UnitedStates);

    EXPECT_EQ(effectiveLegalWarrantyMonths(defaults, french), 24);
    EXPECT_EQ(effectiveLegalWarrantyMonths(defaults, us), std::nullopt);
    // An explicit yes overrides the region; with no length stored, the months are still 24.
    defaults.set(QStringLiteral("legalWarrantyEnabled"), true);
    EXPECT_EQ(effectiveLegalWarrantyMonths(defaults, us), 24);
    defaults.set(QStringLiteral("legalWarrantyMonths"), qint64(36));
    EXPECT_EQ(effectiveLegalWarrantyMonths(defaults, french), 36);
    // An explicit no wins over both the French region and the 36 months still stored.
    defaults.set(QStringLiteral("legalWarrantyEnabled"), false);
    EXPECT_EQ(effectiveLegalWarrantyMonths(defaults, french), std::nullopt);
}

} // namespace
