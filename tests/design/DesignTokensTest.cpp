// Tokens follow the palette and the application font; status mappings; symbols never blank.
#include "design/DesignSystem.h"
#include "model/LifecycleStatus.h"
#include "model/Repairability.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{
// Fixed colours, rather than the desktop's, so results do not depend on the machine's theme. The
// two-argument setColor sets a role in the active, inactive and disabled groups alike.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(30, 30, 30));
    palette.setColor(QPalette::WindowText, QColor(240, 240, 240));
    palette.setColor(QPalette::Highlight, QColor(10, 132, 255));
    return palette;
}

// The same three roles as darkPalette with lightness turned round: window 246 and text 20, against
// 30 and 240. The two highlights differ as well, so a highlight read from the wrong palette is
// noticed.
QPalette lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(246, 246, 246));
    palette.setColor(QPalette::WindowText, QColor(20, 20, 20));
    palette.setColor(QPalette::Highlight, QColor(0, 100, 220));
    return palette;
}
} // namespace

TEST(DesignTokens, AliasesRenderTheSameColour)
{
    for (const QPalette& palette : { lightPalette(), darkPalette() }) {
        // Compared under both palettes, because two names with separate formulas could agree in
        // one appearance and part in the other.
        EXPECT_EQ(dsRule(palette), dsDivider(palette));
        EXPECT_EQ(dsAccent(palette), dsAccentInk(palette));
        // White is expected under both palettes, so this colour cannot come from WindowText, which
        // is 20 in the light palette and 240 in the dark one.
        EXPECT_EQ(dsOnAccent(palette), QColor(Qt::white));
    }
}

TEST(DesignTokens, ChartPalettesHaveTheirCountsAndStatusOrder)
{
    const QPalette palette = lightPalette();
    EXPECT_EQ(DSChartPalette::series(palette).size(), 8);
    // The order is part of the contract: QList equality compares position by position, so swapping
    // two colours fails even though the set stays the same.
    const QList<QColor> expected { dsStatusValid(palette), dsStatusWarning(palette), dsStatusExpired(palette),
        dsStatusRenewal(palette) };
    EXPECT_EQ(DSChartPalette::status(palette), expected);
}

TEST(DesignTokens, StatusMappings)
{
    const QPalette palette = lightPalette();
    // Colours need the palette while tones do not: a tone is a palette-free name, turned into
    // colours later by calls such as DSTag::textColor(tone, palette).
    EXPECT_EQ(dsColor(WarrantyStatus::valid, palette), dsStatusValid(palette));
    EXPECT_EQ(dsColor(WarrantyStatus::expiringSoon, palette), dsStatusWarning(palette));
    EXPECT_EQ(dsColor(WarrantyStatus::expired, palette), dsStatusExpired(palette));
    EXPECT_EQ(dsColor(WarrantyStatus::renewalRequired, palette), dsStatusRenewal(palette));
    EXPECT_EQ(dsTone(WarrantyStatus::valid), DSTagTone::valid);
    EXPECT_EQ(dsTone(WarrantyStatus::expiringSoon), DSTagTone::warning);
    EXPECT_EQ(dsTone(WarrantyStatus::expired), DSTagTone::expired);
    EXPECT_EQ(dsTone(WarrantyStatus::renewalRequired), DSTagTone::renewal);
    // Severities reuse the warranty status colours instead of having their own. Informational
    // shares the renewal colour, not the valid one.
    EXPECT_EQ(dsColor(InsightSeverity::critical, palette), dsStatusExpired(palette));
    EXPECT_EQ(dsColor(InsightSeverity::warning, palette), dsStatusWarning(palette));
    EXPECT_EQ(dsColor(InsightSeverity::informational, palette), dsStatusRenewal(palette));
}

TEST(DesignTokens, FollowTheApplicationPaletteAtEveryRead)
{
    // The application palette is shared by the whole process, so it is saved here and put back at
    // the end for the tests that run afterwards.
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(lightPalette());
    // Called without a palette, these read the application's. The results are QColor values, so
    // they keep the light colours after the switch below.
    const QColor lightInk = dsInk();
    const QColor lightValid = dsStatusValid();
    QApplication::setPalette(darkPalette());
    // A colour cached at the first read would still be the light one here and both comparisons
    // would fail.
    EXPECT_NE(dsInk(), lightInk);
    EXPECT_NE(dsStatusValid(), lightValid);
    EXPECT_TRUE(dsIsDark());
    QApplication::setPalette(saved);
}

// A destructive button reads red in either appearance, its symbol too, and turns with the
// application's palette; disabled, it greys as any other button. The role and the symbol may come
// in either order, and a new symbol keeps following the palette.
// A screen made in one appearance and shown in the other takes the other's background.
TEST(DesignTokens, AScreenBackgroundFollowsLightAndDark)
{
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(lightPalette());
    // Never shown: the checks read the widget's palette, not its pixels.
    QWidget screen;
    dsScreenBackground(&screen);
    // The first round installs the palette already in force, the second switches to dark and the
    // third switches back, which catches a follower that reacts to a single change.
    for (const QPalette& appearance : { lightPalette(), darkPalette(), lightPalette() }) {
        QApplication::setPalette(appearance);
        QCoreApplication::processEvents(); // the switch reaches widgets through the event loop
        EXPECT_EQ(screen.palette().color(QPalette::Window), appearance.color(QPalette::Window));
        EXPECT_TRUE(screen.autoFillBackground());
    }
    EXPECT_EQ(screen.children().size(), 1); // one follower, however many switches
    QApplication::setPalette(saved);
}

TEST(DesignTokens, ADestructiveButtonFollowsLightAndDark)
{
    const QPalette saved = QApplication::palette();
    // With false, the symbol goes on a button that is not red yet, so the role arriving later must
    // also reach the existing icon. With true, the role is in place before the symbol. Each round
    // has its own button, so nothing carries over.
    for (const bool roleFirst : { false, true }) {
        SCOPED_TRACE(roleFirst ? "role first" : "symbol first");
        QApplication::setPalette(lightPalette());
        QToolButton button;
        if (roleFirst)
            dsDestructiveRole(&button);
        DSSymbol::setButtonSymbol(&button, QStringLiteral("trash"));
        if (!roleFirst)
            dsDestructiveRole(&button);
        // Returns the first fully opaque pixel, row by row; half-transparent edge pixels are
        // skipped because their stored colour can be rounded. With no opaque pixel it returns 0,
        // whose alpha is 0, so a blank icon can never equal red.rgb(), whose alpha is 255.
        const auto symbolInk = [&button] {
            // The loops use the image's own size, since a high-density display can give a pixmap
            // of more than 16 pixels a side.
            const QImage glyph = button.icon().pixmap(16, 16).toImage();
            for (int y = 0; y < glyph.height(); ++y)
                for (int x = 0; x < glyph.width(); ++x)
                    if (glyph.pixelColor(x, y).alpha() == 255)
                        return glyph.pixelColor(x, y).rgb();
            return QRgb(0);
        };
        for (const QPalette& appearance : { lightPalette(), darkPalette(), lightPalette() }) {
            QApplication::setPalette(appearance);
            QCoreApplication::processEvents(); // the switch reaches widgets through the event loop
            const QColor red = dsDestructive(appearance);
            // Qt keeps a colour for each group, so active and inactive are checked apart: red set
            // in the active group alone would be lost when the window loses focus. Disabled must
            // differ to look unavailable.
            EXPECT_EQ(button.palette().color(QPalette::Active, QPalette::ButtonText), red);
            EXPECT_EQ(button.palette().color(QPalette::Inactive, QPalette::ButtonText), red);
            EXPECT_NE(button.palette().color(QPalette::Disabled, QPalette::ButtonText), red);
            EXPECT_EQ(symbolInk(), red.rgb());
        }
        // The symbol is replaced while the light palette is in force, then the palette turns dark:
        // the new glyph must be tinted again like the first. The child count below also shows that
        // this second call adds no further follower.
        DSSymbol::setButtonSymbol(&button, QStringLiteral("square.fill"));
        QApplication::setPalette(darkPalette());
        QCoreApplication::processEvents();
        EXPECT_EQ(symbolInk(), dsDestructive(darkPalette()).rgb());
        EXPECT_EQ(button.children().size(), 2); // one follower for the role, one for the symbol
    }
    // The premise of the loop above: if both reds were equal, a button that never followed the
    // palette would pass.
    EXPECT_NE(dsDestructive(lightPalette()), dsDestructive(darkPalette()));
    QApplication::setPalette(saved);
}

TEST(DesignTokens, FontsFollowTheApplicationFontSize)
{
    // The application font is process-wide like the palette, hence the same save and restore.
    const QFont saved = QApplication::font();
    QFont small = saved;
    small.setPointSizeF(10);
    QApplication::setFont(small);
    // Sizes are kept as numbers, taken before the application font grows, so they can be compared
    // with the later ones.
    const double bodySmall = DSFont::body().pointSizeF();
    const double titleSmall = DSFont::screenTitle().pointSizeF();
    QFont large = saved;
    large.setPointSizeF(15);
    QApplication::setFont(large);
    // Body text takes the application size exactly, 10 then 15. The title is only required to
    // grow, which leaves its ratio to the body free.
    EXPECT_DOUBLE_EQ(DSFont::body().pointSizeF(), 15);
    EXPECT_GT(DSFont::screenTitle().pointSizeF(), titleSmall);
    EXPECT_DOUBLE_EQ(bodySmall, 10);
    EXPECT_EQ(DSFont::numeric(), DSFont::figureSmall());
    EXPECT_EQ(DSFont::body(), DSFont::sidebarItem());
    QApplication::setFont(saved);
}

TEST(DesignSymbols, EveryStoredNameHasAGlyphAndUnknownNamesFallBack)
{
    for (const char* name :
        { "checkmark.shield.fill", "shippingbox", "wrench.and.screwdriver", "building.2", "person.2", "tag", "doc.text",
            "storefront", "magnifyingglass", "exclamationmark.circle.fill", "circle" }) {
        EXPECT_FALSE(DSSymbol::icon(QString::fromLatin1(name)).isNull()) << name;
    }
    // An unknown name is reported as unknown, yet asking for its pixmap must still draw something.
    EXPECT_FALSE(DSSymbol::isKnown(QStringLiteral("no.such.symbol")));
    const QPixmap fallback = DSSymbol::pixmap(QStringLiteral("no.such.symbol"), 16, Qt::red);
    // Fails only if both samples are fully transparent: the centre, and a point near the left edge
    // at mid-height. A filled shape covers the first and an outline may cover only the second, so
    // either kind of fallback passes.
    EXPECT_FALSE(fallback.toImage().pixelColor(8, 8).alpha() == 0 && fallback.toImage().pixelColor(2, 8).alpha() == 0);
}

TEST(DesignComponents, TagToneColours)
{
    const QPalette palette = lightPalette();
    // The accent tone keeps ink for its text; only the wash is accent-coloured.
    EXPECT_EQ(DSTag::textColor(DSTag::Tone::accent, palette), dsInk(palette));
    EXPECT_EQ(DSTag::washTint(DSTag::Tone::accent, palette), dsAccent(palette));
    // The soft accent differs from the plain one in its tint: the edge colour in place of the
    // accent itself.
    EXPECT_EQ(DSTag::washTint(DSTag::Tone::accentSoft, palette), dsAccentEdge(palette));
    // Neutral pairs secondary ink with the rule colour, so it borrows nothing from the accent or
    // the statuses.
    EXPECT_EQ(DSTag::textColor(DSTag::Tone::neutral, palette), dsInkSecondary(palette));
    EXPECT_EQ(DSTag::washTint(DSTag::Tone::neutral, palette), dsRule(palette));
    EXPECT_EQ(DSTag::textColor(DSTag::Tone::renewal, palette), dsStatusRenewal(palette));
    EXPECT_DOUBLE_EQ(DSTag::washOpacity, 0.15);
}

TEST(DesignComponents, ReferenceRowSubtitle)
{
    EXPECT_EQ(DSReferenceRow::subtitle(QStringLiteral("3 appareils"), std::nullopt), QStringLiteral("3 appareils"));
    // An optional holding an empty string is not nullopt, so both cases need their own check:
    // neither may leave a separator with nothing after it.
    EXPECT_EQ(DSReferenceRow::subtitle(QStringLiteral("3 appareils"), QString()), QStringLiteral("3 appareils"));
    EXPECT_EQ(DSReferenceRow::subtitle(QStringLiteral("3 appareils"), QStringLiteral("Lyon")),
        QStringLiteral("3 appareils · Lyon"));
    DSReferenceRow row(DSReferenceRow::Glyph::ring(Qt::red), QStringLiteral("Bosch"), QStringLiteral("2"));
    // Built without trailing text, the row reports no value at all rather than an empty string.
    EXPECT_FALSE(row.trailingText().has_value());
}

TEST(DesignComponents, ChartFiltersAddOneActionPerSeries)
{
    QWidget chart;
    QStringList chosen;
    // Filled through the callback, which captures the list by reference.
    accessibilityChartFilters(
        &chart, { QStringLiteral("Valide"), QStringLiteral("Expirée") }, [&](const QString& name) { chosen << name; });
    // An assertion that stops the test, because index 1 is read next and QList::at requires a
    // valid index.
    ASSERT_EQ(chart.actions().size(), 2);
    EXPECT_EQ(chart.actions().at(1)->text(), QStringLiteral("Filtrer sur Expirée"));
    // The second action is triggered, so a callback bound to the first series would show. It
    // receives the series name, "Expirée", not the action's label, "Filtrer sur Expirée".
    chart.actions().at(1)->trigger();
    EXPECT_EQ(chosen, QStringList { QStringLiteral("Expirée") });

    QWidget empty;
    accessibilityChartFilters(&empty, {}, [](const QString&) {});
    EXPECT_TRUE(empty.actions().isEmpty());
}

TEST(DesignSymbols, TheInstalledThemeProvidesTheMappedIcons)
{
    // Without the theme a missing icon would say nothing about the mapping, so the test is skipped
    // rather than failed.
    if (!QDir(QStringLiteral("/usr/share/icons/breeze")).exists())
        GTEST_SKIP() << "the Breeze icon theme is not installed";
    for (const char* name :
        { "plus", "camera", "bell", "checkmark.shield", "eurosign.circle", "hand.raised", "book.pages", "shippingbox",
            "building.2", "storefront", "doc.badge.arrow.up", "folder", "stethoscope", "heart.fill", "chevron.left",
            "clock.badge.exclamationmark", "exclamationmark.icloud", "wrench.and.screwdriver", "questionmark.circle",
            "square.and.arrow.down", "xmark", "house", "archivebox", "pencil", "gift", "bicycle", "leaf", "wrench" }) {
        EXPECT_TRUE(DSSymbol::isKnown(QString::fromLatin1(name))) << name;
    }
    // The pickers' symbols come from the model's own tables.
    for (LifecycleStatus lifecycle : allCases<LifecycleStatus>())
        EXPECT_TRUE(DSSymbol::isKnown(symbol(lifecycle))) << symbol(lifecycle).toStdString();
    // Going through allCases means that a case added to the enumeration is checked here without
    // touching the test.
    for (Repairability repairability : allCases<Repairability>())
        EXPECT_TRUE(DSSymbol::isKnown(symbol(repairability))) << symbol(repairability).toStdString();
}

// A tinted symbol is a glyph, never a solid block: a theme icon drawn as a coloured emblem (a
// square holding a check) would come out as a plain square once tinted.
TEST(DesignSymbols, TintedSymbolsAreGlyphsNotBlocks)
{
    for (const char* name : { "checkmark", "checkmark.circle", "checkmark.seal", "checkmark.shield",
             "checkmark.shield.fill", "xmark", "xmark.circle", "plus", "trash", "tag", "circle" }) {
        // The limits below must hold whatever the ink, since coverage is measured on alpha and not
        // on colour.
        for (const QColor ink : { QColor(Qt::black), QColor(Qt::white) }) {
            const QImage glyph = DSSymbol::pixmap(QString::fromLatin1(name), 32, ink).toImage();
            int drawn = 0;
            // Counts pixels with alpha above 64 of 255, about a quarter opaque, so the faintest
            // edge pixels do not weigh in.
            for (int y = 0; y < glyph.height(); ++y)
                for (int x = 0; x < glyph.width(); ++x)
                    drawn += glyph.pixelColor(x, y).alpha() > 64 ? 1 : 0;
            // Of 32 × 32 = 1024 pixels, more than 16 and fewer than 512 must be drawn. A blank
            // pixmap gives 0 and a solid block 1024, so both fail.
            EXPECT_GT(drawn, 16) << name;
            EXPECT_LT(drawn, 32 * 32 / 2) << name;
        }
    }
}

TEST(DesignSymbols, AButtonsSymbolIsTintedAgainWhenItsPaletteChanges)
{
    // Every drawn pixel of the glyph has the button's text colour, before and after a switch.
    const auto inkOf = [](const QToolButton& button) {
        const QImage image = button.icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        // A set keeps each colour once: a uniform glyph leaves one entry, a partly tinted one
        // leaves several and a blank one leaves none, so the last two fail the comparison.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    colours.insert(image.pixel(x, y) | 0xff000000u);
        return colours;
    };
    QToolButton button;
    QPalette palette = button.palette();
    // The symbol is set in the black round only. In the white round nothing but the palette
    // changes, so the icon must be tinted again by itself. QWidget::setPalette sends its change
    // event at once, so no event loop pass is needed.
    for (const QColor ink : { QColor(Qt::black), QColor(Qt::white) }) {
        palette.setColor(QPalette::ButtonText, ink);
        button.setPalette(palette);
        if (ink == Qt::black)
            DSSymbol::setButtonSymbol(&button, QStringLiteral("bookmark"));
        EXPECT_EQ(inkOf(button), QSet<QRgb> { ink.rgb() });
    }
}

// The button toggle style: on is the accent fill, plainly apart from off, in light and in dark.
TEST(DesignTokens, ToggleButtonsShowTheirOnStateInBothAppearances)
{
    for (const QPalette& appearance : { lightPalette(), darkPalette() }) {
        DSToggleButton button(QStringLiteral("1 mois avant"));
        // The palette is set on the button rather than on the application, so there is nothing
        // shared to restore.
        button.setPalette(appearance);
        // The button is never shown, so it gets its size by hand; grab() renders at the widget's
        // current size.
        button.resize(button.sizeHint());
        // Samples near the left edge at half height, to meet the fill rather than the label. It
        // grabs afresh at each call, so the second call sees the checked state.
        const auto fillAt = [&] { return button.grab().toImage().pixelColor(4, button.height() / 2); };
        const QColor off = fillAt();
        button.setChecked(true);
        const QColor on = fillAt();
        EXPECT_EQ(on.rgb(), dsAccent(appearance).rgb()) << appearance.color(QPalette::Window).name().toStdString();
        // Far apart in lightness or in hue, never a shade of the same grey.
        const int distance = std::abs(on.lightness() - off.lightness()) + std::abs(on.saturation() - off.saturation());
        // Adds the differences in lightness and saturation, each on a 0 to 255 scale. Blue (0,
        // 100, 220) has 110 and 255; against grey 246, with 246 and 0, the distance is 136 + 255 =
        // 391. Greys 246 and 200 are only 46 apart and would fail.
        EXPECT_GT(distance, 80) << on.name().toStdString() << " " << off.name().toStdString();
        EXPECT_EQ(DSToggleButton::ink(true, appearance), dsOnAccent(appearance));
        EXPECT_EQ(DSToggleButton::ink(false, appearance), dsInk(appearance));
    }
}
