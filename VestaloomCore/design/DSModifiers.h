// What the platform's view modifiers do, as functions applied to a widget.
#pragma once

#include "design/DSColor.h"
#include "design/DSMetrics.h"

#include <QStringList>
#include <functional>

class QWidget;

// The widget's foreground (text roles) in the colour; primary ink on a strong background.
void dsSemantic(QWidget* widget, const QColor& color, bool increasedBackgroundProminence = false);
// A background of dsBackground under the whole widget.
void dsScreenBackground(QWidget* widget);
// The selection colour of item views: the system control accent colour.
void dsSelectionTint(QWidget* widget);
// Calls `apply` whenever the widget's palette or the application's changes (a switch between
// light and dark). One action per widget and key: a later call with the same key replaces it.
// The caller applies once itself when it needs to.
void dsFollowPalette(QWidget* widget, const char* key, std::function<void()> apply);
// A control that deletes or detaches something: its text, and a symbol set with
// DSSymbol::setButtonSymbol, in dsDestructive of the current appearance, again after every switch
// between light and dark; disabled, it greys as any other.
void dsDestructiveRole(QWidget* widget);
// One action per series name, titled "Filtrer sur %1" and reachable from the widget's context
// menu and assistive technologies; triggering it calls `perform` with the name. None for an empty list.
void accessibilityChartFilters(
    QWidget* widget, const QStringList& seriesNames, const std::function<void(const QString&)>& perform);

// The icon colours of the two label styles: reference lists (secondary) and the sidebar (accent);
// both primary ink on a strong background.
QColor dsReferenceIconColor(bool increasedBackgroundProminence, const QPalette& palette = QGuiApplication::palette());
QColor dsSidebarIconColor(bool increasedBackgroundProminence, const QPalette& palette = QGuiApplication::palette());
