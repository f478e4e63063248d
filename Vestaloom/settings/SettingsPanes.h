// The pane of each settings section, made with the services of the window.
#pragma once

#include "settings/SettingsSection.h"

class QWidget;
struct AppServices;

namespace SettingsPanes
{
// A new pane for the section, owned by `parent`.
QWidget* make(SettingsSection section, AppServices& services, QWidget* parent);
} // namespace SettingsPanes
