// Renders every registered screen over the demonstration household to build/screens/.
#include "app-screens/ScreenCatalog.h"
#include "integrations/SampleDataSeeder.h"
#include "support/app/AppServicesFixture.h"
#include "support/app/ScreenGrab.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// Outside any namespace: the macro declares the resource's initialiser where it stands.
static void initShellResources()
{
    // Registers the resources explicitly, so that the icon path under :/vestaloom resolves even
    // when they are linked from a static library.
    Q_INIT_RESOURCE(shell);
}

namespace
{

QString outputFolder()
{
    // An unset and an empty variable are treated alike. The default is relative to the program's
    // own folder, not to the current directory.
    const QString chosen = qEnvironmentVariable("VESTALOOM_SCREENS_DIR");
    return chosen.isEmpty()
        ? QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screens"))
        : chosen;
}

TEST(ScreensTest, RendersEveryScreenInBothPalettes)
{
    // An empty catalogue would let the loop pass without drawing anything.
    ASSERT_FALSE(ScreenCatalog::all().isEmpty());
    // The application's own name and icon, as the program sets them.
    initShellResources();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vestaloom"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/vestaloom/vestaloom.svg")));
    for (const ScreenCatalog::Screen& screen : ScreenCatalog::all()) {
        for (const auto& [appearance, suffix] : { std::pair { ScreenGrab::Appearance::light, "light" },
                 std::pair { ScreenGrab::Appearance::dark, "dark" } }) {
            // Each palette gets its own services and store, since factories change them: some set
            // the fallback flags, a default or the backup coordinator.
            AppServicesFixture app(screen.withStore);
            if (app.services.context)
                SampleDataSeeder::seed(*app.services.context, app.services.now(), app.services.calendar,
                    *app.services.defaults, SampleDataSeeder::demonstrationReceipt());
            // Declared after the fixture, so the widget is destroyed before the services it refers
            // to.
            std::unique_ptr<QWidget> widget(screen.make(app.services));
            ASSERT_NE(widget, nullptr) << screen.name.toStdString();
            // A default QSize is -1 by -1 and therefore invalid, which selects the size hint.
            const QSize size = screen.size.isValid() ? screen.size : widget->sizeHint();
            const QString path = QDir(outputFolder()).filePath(screen.name + QLatin1Char('-') + suffix + ".png");
            ASSERT_TRUE(ScreenGrab::write(*widget, size, appearance, path)) << path.toStdString();
            const QImage image(path);
            // The image is measured in device pixels: 640 by 760 at a ratio of 2 must be read back
            // as 1280 by 1520.
            EXPECT_EQ(image.size(), size * widget->devicePixelRatio()) << path.toStdString();
        }
    }
}

} // namespace
