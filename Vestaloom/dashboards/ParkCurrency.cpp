/*
 * Without user defaults there is no remembered currency to read, so the default QLocale alone
 * decides the code.
 */
#include "dashboards/ParkCurrency.h"

#include "shell/AppServices.h"
#include "store/VestaloomDisplayFormatting.h"

#include <QLocale>

QString parkCurrency(const AppServices& services)
{
    return services.defaults ? VestaloomDisplayFormatting::rememberedParkCurrency(*services.defaults, QLocale())
                             : VestaloomDisplayFormatting::currencyCode(QLocale());
}
