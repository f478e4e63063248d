/*
 * Draws the window's main page to image files, for a person to look at rather than to compare with
 * stored pictures. It fills the in-memory store with a few items in different states, selects one,
 * then walks through the destinations and writes each in a light and a dark appearance. The only
 * check is that each image could be written. The store is saved and the item selected before the
 * first drawing, so the columns have content to show.
 */
#include "MainWindowFixture.h"

#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "support/app/ScreenGrab.h"

#include <QCoreApplication>

// Every destination of the window drawn to build/screens/mainwindow-<destination>-<light|dark>.png
// over a small household, until the screens program draws the demonstration one.
TEST_F(MainWindowFixture, DrawsEveryDestination)
{
    auto* kitchen = context()->create<EquipmentCategory>();
    kitchen->setId(QUuid::createUuid());
    kitchen->setName("Cuisine");
    kitchen->setSymbol("fork.knife");
    auto* tag = context()->create<ItemTag>();
    tag->setName("Garantie étendue");
    // The one item given a category, a tag, a serial number and lead days. It is also the one
    // selected below, so those details belong to the item on display.
    auto* washer = expiring("Lave-linge Bosch Série 6");
    washer->setBrand("Bosch");
    washer->setSerialNumber(QStringLiteral("WAT28449FF"));
    washer->setAlertLeadDays({ 30, 7 });
    washer->setCategoryEntity(kitchen);
    washer->appendTag(tag);
    expired("Four à micro-ondes")->setBrand("Samsung");
    valid("Aspirateur Dyson V15")->setBrand("Dyson");
    valid("Téléviseur OLED 55 pouces")->setBrand("LG");
    auto* sold = valid("Ancien réfrigérateur");
    sold->setLifecycle(LifecycleStatus::sold);
    context()->save();
    state().setSelectedItem(washer->id());
    // Relative to the test program's own folder, so the images land in the same place whatever the
    // working directory is.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screens/");
    QList<std::optional<SidebarDestination>> destinations;
    for (const SidebarDestination& d : SidebarDestination::fixedDestinations())
        destinations.append(d);
    // The category is added by hand because it exists only through the record created above.
    destinations.append(SidebarDestination::category(kitchen->id()));
    for (const auto& d : destinations) {
        state().setDestination(d);
        // The category's id is new on every run, so a fixed word is used for it. Its dark image is
        // always mainwindow-category-dark.png and replaces the one before.
        const QString key
            = d->kind() == SidebarDestination::Kind::category ? QStringLiteral("category") : d->storageKey();
        for (auto appearance : { ScreenGrab::Appearance::light, ScreenGrab::Appearance::dark })
            EXPECT_TRUE(ScreenGrab::write(view(), QSize(1280, 780), appearance,
                folder
                    + QStringLiteral("mainwindow-%1-%2.png")
                          .arg(key, appearance == ScreenGrab::Appearance::light ? "light" : "dark")));
    }
}
