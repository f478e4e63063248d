// The widget's name and description in the desktop's widget gallery.
#pragma once

#include <QString>

// Looked up in the core's string table with the current locale at each call.
namespace DSWidgetText
{
QString displayName();
QString summary();
} // namespace DSWidgetText
