// The currency of amounts that sum several items or belong to none, as every dashboard shows it.
#pragma once

#include <QString>

struct AppServices;

// The remembered park currency of the services' user defaults for the current locale, else the
// locale's currency.
QString parkCurrency(const AppServices& services);
