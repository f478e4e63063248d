#include "MainWindowFixture.h"

#include "model/EquipmentCategory.h"
#include "support/app/ScreenGrab.h"

#include <QMainWindow>

// Pictures to look at while the screens program has no main window page: a few items.
TEST_F(MainWindowFixture, DISABLED_Look)
{
    auto* kitchen = context()->create<EquipmentCategory>();
    kitchen->setId(QUuid::createUuid());
    kitchen->setName("Cuisine");
    kitchen->setSymbol("fork.knife");
    auto* a = expiring("Lave-linge Bosch Série 6");
    a->setBrand("Bosch");
    a->setSerialNumber(QStringLiteral("WAT28449FF"));
    a->setAlertLeadDays({ 30, 7 });
    a->setCategoryEntity(kitchen);
    expired("Four à micro-ondes")->setBrand("Samsung");
    valid("Aspirateur Dyson V15")->setBrand("Dyson");
    context()->save();
    state().setSelectedItem(a->id());
    for (auto appearance : { ScreenGrab::Appearance::light, ScreenGrab::Appearance::dark })
        ScreenGrab::write(view(), QSize(1280, 780), appearance,
            QStringLiteral("screens/look-mainwindow-%1.png")
                .arg(appearance == ScreenGrab::Appearance::light ? "light" : "dark"));
}
