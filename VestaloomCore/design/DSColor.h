// Colour tokens of the design system, the status colours and their mappings, the chart palettes.
#pragma once

#include "analytics/DashboardSlice.h"
#include "model/WarrantyStatus.h"

#include <QColor>
#include <QGuiApplication>
#include <QList>
#include <QPalette>

// Every token is computed from a palette at each call and never cached, so a screen that reads
// its colours while painting (or again on QEvent::PaletteChange, which a window passes down to its children) follows
// light and dark palettes and the user's accent colour. The default palette is the application's. The platform's
// translucent system fills and label colours are the palette's text colour at the platform's opacities; only the four
// status colours are the product's own.
using DSColorToken = QColor (*)(const QPalette&);

// True when the palette's window colour is dark (the dark variants of the status colours apply).
bool dsIsDark(const QPalette& palette = QGuiApplication::palette());

QColor dsBackground(const QPalette& palette = QGuiApplication::palette());
QColor dsBand(const QPalette& palette = QGuiApplication::palette());
QColor dsSurface(const QPalette& palette = QGuiApplication::palette());
QColor dsInk(const QPalette& palette = QGuiApplication::palette());
QColor dsInkSecondary(const QPalette& palette = QGuiApplication::palette());
QColor dsInkTertiary(const QPalette& palette = QGuiApplication::palette());
QColor dsInkQuaternary(const QPalette& palette = QGuiApplication::palette());
QColor dsDivider(const QPalette& palette = QGuiApplication::palette());
QColor dsRule(const QPalette& palette = QGuiApplication::palette());
QColor dsStatusValid(const QPalette& palette = QGuiApplication::palette());
QColor dsStatusWarning(const QPalette& palette = QGuiApplication::palette());
QColor dsStatusExpired(const QPalette& palette = QGuiApplication::palette());
QColor dsStatusRenewal(const QPalette& palette = QGuiApplication::palette());
// Controls that delete or detach something ("Supprimer", "Détacher").
QColor dsDestructive(const QPalette& palette = QGuiApplication::palette());
QColor dsOnAccent(const QPalette& palette = QGuiApplication::palette());
QColor dsAccent(const QPalette& palette = QGuiApplication::palette());
QColor dsAccentInk(const QPalette& palette = QGuiApplication::palette());
QColor dsAccentEdge(const QPalette& palette = QGuiApplication::palette());
QColor dsAccentWash(const QPalette& palette = QGuiApplication::palette());
QColor dsSelection(const QPalette& palette = QGuiApplication::palette());
// The quaternary fill that components use for washes on a strong background and round buttons.
QColor dsQuaternaryFill(const QPalette& palette = QGuiApplication::palette());

// A colour at the given opacity (its own alpha multiplied).
QColor dsWithOpacity(QColor color, double opacity);

namespace DSChartPalette
{
// valid, warning, expired, renewal: the order of the warranty statuses.
QList<QColor> status(const QPalette& palette = QGuiApplication::palette());
// blue, green, orange, purple, teal, pink, brown, indigo.
QList<QColor> series(const QPalette& palette = QGuiApplication::palette());
} // namespace DSChartPalette

enum class DSTagTone { accent, accentSoft, neutral, valid, warning, expired, renewal };

QColor dsColor(WarrantyStatus status, const QPalette& palette = QGuiApplication::palette());
DSTagTone dsTone(WarrantyStatus status);
QColor dsColor(InsightSeverity severity, const QPalette& palette = QGuiApplication::palette());
