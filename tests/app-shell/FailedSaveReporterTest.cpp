// The one handler of a failed save: one alert, the context rolled back.
#include "shell/FailedSaveReporter.h"
#include "model/Brand.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "support/app/AppServicesFixture.h"

#include <gtest/gtest.h>

namespace
{

// Makes a save fail and hands the caught exception to the reporter, then checks both effects: the
// single critical alert recorded by the prompts, and a context that no longer holds the inserted
// brand.
TEST(FailedSaveReporterTest, AFailedSaveShowsOneAlertAndLeavesNothingPending)
{
    AppServicesFixture app;
    ModelContext& context = *app.services.context;
    context.insert(std::make_unique<VestaloomSchemaV5::Brand>(
        QUuid::createUuid(), QStringLiteral("Pomelo"), std::nullopt, app.services.now()));
    // Must precede save(): it arms the failure, and its text comes back as the alert's message.
    app.services.container->failNextSave(QStringLiteral("disque plein"));
    try {
        context.save();
        // FAIL() leaves the test at once, so an unexpected success never reaches the checks on the
        // alert.
        FAIL() << "the save should have failed";
    } catch (const std::exception& error) {
        app.services.failedSaves->report(context, error, nullptr);
    }

    ASSERT_EQ(app.prompts.alerts().size(), 1);
    const PromptService::Alert& alert = app.prompts.alerts().first().alert;
    EXPECT_EQ(alert.title, QStringLiteral("Enregistrement impossible"));
    EXPECT_EQ(alert.message, QStringLiteral("disque plein"));
    EXPECT_EQ(alert.style, PromptService::Style::critical);
    ASSERT_EQ(alert.buttons.size(), 1);
    EXPECT_EQ(alert.buttons.first().text, QStringLiteral("OK"));
    EXPECT_FALSE(context.hasChanges());
    // The insert was undone and never written, so the count is 0, not 1.
    EXPECT_EQ(context.fetchCount<VestaloomSchemaV5::Brand>(), 0);
}

} // namespace
