// The general pane: the legal-warranty switch and stepper, creating and removing demonstration data.
#include "defaults/UserDefaults.h"
#include "design/DSColor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "settings/GeneralSettingsModel.h"
#include "settings/GeneralSettingsView.h"
#include "settings/SettingsIdentifiers.h"
#include "support/app/AppServicesFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Each test calls makeView() itself, after preparing the defaults it needs, because the view reads
// them when it is built.
class GeneralPaneTest : public ::testing::Test
{
protected:
    // The locale is a parameter because it decides whether the legal-warranty section exists; the
    // French default keeps the tests independent of the machine's settings. The fixture owns the
    // returned view, so a second call would destroy the first one and leave its pointer unusable.
    GeneralSettingsView* makeView(const QLocale& locale = QLocale(QLocale::French, QLocale::France))
    {
        auto* model = new GeneralSettingsModel(*app.services.context, *app.services.defaults, app.services.backups,
            app.services.now, app.services.calendar, locale);
        view = std::make_unique<GeneralSettingsView>(model, app.prompts);
        view->show();
        return view.get();
    }

    QString lastAlert() const
    {
        return app.prompts.alerts().isEmpty() ? QString() : app.prompts.alerts().last().alert.message;
    }

    AppServicesFixture app;
    // Declared after app, so the view is destroyed before the services and prompts it refers to.
    std::unique_ptr<GeneralSettingsView> view;
};
} // namespace

TEST_F(GeneralPaneTest, LegalWarrantySwitchAndStepperWriteTheirDefaults)
{
    // Given a French locale and nothing stored: on, 24 months.
    GeneralSettingsView* pane = makeView();
    auto* enabled = pane->findChild<QCheckBox*>(SettingsIds::legalWarranty);
    auto* months = pane->findChild<QSpinBox*>(SettingsIds::legalWarrantyMonths);
    ASSERT_NE(enabled, nullptr);
    ASSERT_NE(months, nullptr);
    EXPECT_TRUE(enabled->isChecked());
    EXPECT_EQ(months->value(), 24);
    EXPECT_TRUE(months->isVisible());
    EXPECT_TRUE(pane->findChildren<QLabel*>().size() > 0);
    // The 24 on screen is a fallback: showing it must not store it, or an untouched setting could
    // no longer be told from a chosen one.
    EXPECT_FALSE(app.services.defaults->contains(GeneralSettingsModel::monthsKey));

    // The stepper stops at 1 and at 120.
    months->setValue(1);
    // Setting 1 writes it to the defaults; the Down key then has nowhere to go, so the stored
    // number is still 1 and not 0.
    QTest::keyClick(months, Qt::Key_Down);
    EXPECT_EQ(app.services.defaults->integerValue(GeneralSettingsModel::monthsKey), 1);
    months->setValue(120);
    // The same at the top: from 120, the Up key must not store 121.
    QTest::keyClick(months, Qt::Key_Up);
    EXPECT_EQ(app.services.defaults->integerValue(GeneralSettingsModel::monthsKey), 120);
    // The duration may be in whichever label the pane uses, so the search goes through them by
    // text.
    bool labelled = false;
    for (QLabel* label : pane->findChildren<QLabel*>())
        labelled |= label->text() == QStringLiteral("Durée : 120 mois");
    EXPECT_TRUE(labelled);

    // Turning the switch off hides the stepper and keeps the number.
    enabled->click();
    EXPECT_EQ(app.services.defaults->boolValue(GeneralSettingsModel::enabledKey), false);
    // Hiding the stepper is only a matter of display: the 120 set above must survive in both the
    // defaults and the model, ready for the switch to be turned on again.
    EXPECT_FALSE(months->isVisible());
    EXPECT_EQ(app.services.defaults->integerValue(GeneralSettingsModel::monthsKey), 120);
    EXPECT_EQ(pane->model().legalWarrantyMonths(), 120);
}

TEST_F(GeneralPaneTest, LocalesWithoutALegalDurationHaveNoSectionAndKeepStoredValues)
{
    // A value is stored before the view is built, as if it had been chosen under another locale.
    app.services.defaults->set(GeneralSettingsModel::monthsKey, 36);
    GeneralSettingsView* pane = makeView(QLocale(QLocale::English, QLocale::UnitedStates));
    // The section is absent, not just hidden, so looking for its switch finds nothing.
    EXPECT_EQ(pane->findChild<QCheckBox*>(SettingsIds::legalWarranty), nullptr);
    EXPECT_FALSE(pane->model().legalWarrantyEnabled());
    // Building the pane must neither clear the 36 nor replace it with a default.
    EXPECT_EQ(app.services.defaults->integerValue(GeneralSettingsModel::monthsKey), 36);
}

TEST_F(GeneralPaneTest, CreatingTwiceThenRemovingWithoutABackupService)
{
    GeneralSettingsView* pane = makeView();
    auto* remove = pane->findChild<QAbstractButton*>(SettingsIds::sampleRemove);
    EXPECT_FALSE(remove->isEnabled()); // empty store

    QTest::mouseClick(pane->findChild<QAbstractButton*>(SettingsIds::sampleCreate), Qt::LeftButton);
    EXPECT_EQ(lastAlert(), QString::fromUtf8("16 appareils de test ont été créés."));
    EXPECT_EQ(app.prompts.alerts().last().alert.title, QStringLiteral("Vestaloom"));
    EXPECT_FALSE(pane->model().sampleMessage().has_value()); // closing the alert cleared it
    EXPECT_TRUE(remove->isEnabled());
    // The second click must recognise the set already in the store and create nothing, as the
    // message tells.
    QTest::mouseClick(pane->findChild<QAbstractButton*>(SettingsIds::sampleCreate), Qt::LeftButton);
    EXPECT_EQ(lastAlert(), QString::fromUtf8("Le jeu de test est déjà présent."));

    // Cancelling the confirmation removes nothing.
    const int alertsBefore = int(app.prompts.alerts().size());
    // With no answer queued, the confirmation counts as refused.
    QTest::mouseClick(remove, Qt::LeftButton);
    // Exactly one more alert: the question itself, with no result message after it.
    EXPECT_EQ(app.prompts.alerts().size(), alertsBefore + 1);
    EXPECT_EQ(app.prompts.alerts().last().alert.title, QString::fromUtf8("Retirer uniquement les données de test ?"));
    EXPECT_FALSE(pane->model().isRemovingSamples());

    // Confirmed: the progress shows first, a second request starts nothing, then all goes.
    QSignalSpy finished(&pane->model(), &GeneralSettingsModel::removalFinished);
    // The queued answer is the title of the confirming button. It must be set before the click,
    // which asks the question at once.
    app.prompts.answerNext(QStringLiteral("Retirer les appareils de test"));
    QTest::mouseClick(remove, Qt::LeftButton);
    // The removal is still under way when the click returns. These checks must come before the
    // event loop runs again, or the progress could already be gone.
    EXPECT_TRUE(pane->model().isRemovingSamples());
    EXPECT_TRUE(pane->findChild<QWidget*>(SettingsIds::sampleRemoving)->isVisible());
    EXPECT_FALSE(remove->isEnabled());
    // The button is disabled by now, so the second request goes directly to the model, which has
    // to ignore it by itself.
    pane->model().removeSamples();
    // Waiting runs the event loop, which lets the removal finish. One signal for two requests
    // shows that the second started nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(
        lastAlert(), QString::fromUtf8("16 appareils de test ont été retirés. Vos autres données sont intactes."));
    EXPECT_EQ(app.services.context->fetchCount<VestaloomSchemaV5::WarrantyItem>(), 0);
    // With the samples gone the store is empty, so the button is disabled as it was at the start.
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(pane->findChild<QWidget*>(SettingsIds::sampleRemoving)->isVisible());
}

TEST_F(GeneralPaneTest, TheRemovalButtonTakesTheDestructiveColourOfEachAppearance)
{
    GeneralSettingsView* pane = makeView();
    auto* remove = pane->findChild<QAbstractButton*>(SettingsIds::sampleRemove);
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow in the same process.
    const QPalette previous = QApplication::palette();
    // One dark and one light window. 0x20 is 32, below the threshold of 128, so the text is white;
    // 0xF0 is 240, so it is black.
    for (const QColor& window : { QColor(0x20, 0x20, 0x20), QColor(0xF0, 0xF0, 0xF0) }) {
        // Light and dark switch through the application's palette.
        QPalette appearance = previous;
        appearance.setColor(QPalette::Window, window);
        appearance.setColor(QPalette::ButtonText, window.lightness() < 128 ? Qt::white : Qt::black);
        QApplication::setPalette(appearance);
        // Lets the button receive the palette change and take its new colours before they are
        // read.
        QApplication::processEvents();
        // Both groups are checked because a window may be active or not. The expected colour is
        // computed from the same palette, so no colour value is fixed here.
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
            EXPECT_EQ(remove->palette().color(group, QPalette::ButtonText), dsDestructive(appearance))
                << window.name().toStdString();
        // Its trash symbol too.
        const QImage glyph = remove->icon().pixmap(16, 16).toImage();
        // Zero means that no opaque pixel was found yet. A real opaque colour is never zero,
        // because its alpha part is 255, so even black ends the search.
        QRgb ink = 0;
        // Walks the image row by row: in one 16 pixels wide, index 18 is column 2 of row 1.
        // Half-transparent edge pixels are skipped, because only a fully opaque one shows the
        // exact ink colour.
        for (int i = 0; i < glyph.width() * glyph.height() && !ink; ++i)
            if (const QColor pixel = glyph.pixelColor(i % glyph.width(), i / glyph.width()); pixel.alpha() == 255)
                ink = pixel.rgb();
        EXPECT_EQ(ink, dsDestructive(appearance).rgb()) << window.name().toStdString();
        // Disabled, it greys like the other buttons.
        EXPECT_EQ(remove->palette().color(QPalette::Disabled, QPalette::ButtonText),
            appearance.color(QPalette::Disabled, QPalette::ButtonText))
            << window.name().toStdString();
    }
    QApplication::setPalette(previous);
}
