// Object names of the dashboards, the repair screens and their parts, shared with their tests.
#pragma once

#include <QString>

namespace DashboardIds
{
// Gives each dashboard and repair widget one fixed object name, so a screen and its tests refer to
// the same constant instead of repeating a literal. Most constants are whole names, while a few
// are prefixes or suffixes that a caller joins to a key or to a screen's name. Qt compares object
// names as flat text: the dots group the names for a reader but create no parent and child
// relation.
inline const QString home = QStringLiteral("vestaloom.dashboard");
// Ends with its dot, so the key is appended directly: a key "total" would give
// "vestaloom.dashboard.tile.total".
inline const QString tilePrefix = QStringLiteral("vestaloom.dashboard.tile."); // + tile key
inline const QString statusChart = QStringLiteral("vestaloom.dashboard.chart.status");
// Begins with the whole of statusChart, so a match by prefix on the chart's name would find the
// legend too; compare whole names.
inline const QString statusLegend = QStringLiteral("vestaloom.dashboard.chart.status.legend");
inline const QString categoryChart = QStringLiteral("vestaloom.dashboard.chart.category");
inline const QString brandChart = QStringLiteral("vestaloom.dashboard.chart.brand");
inline const QString recentList = QStringLiteral("vestaloom.dashboard.recent");
inline const QString recentEmpty = QStringLiteral("vestaloom.dashboard.recent.empty");

inline const QString inspector = QStringLiteral("vestaloom.dashboard.inspector");
inline const QString inspectorTitle = QStringLiteral("vestaloom.dashboard.inspector.title");
inline const QString inspectorReset = QStringLiteral("vestaloom.dashboard.inspector.reset");
inline const QString inspectorList = QStringLiteral("vestaloom.dashboard.inspector.list");
inline const QString inspectorEmpty = QStringLiteral("vestaloom.dashboard.inspector.empty");

inline const QString vulnerabilities = QStringLiteral("vestaloom.vulnerabilities");
inline const QString timeline = QStringLiteral("vestaloom.timeline");
inline const QString budget = QStringLiteral("vestaloom.budget");
inline const QString budgetChart = QStringLiteral("vestaloom.budget.chart");
// Joined after a screen's name, not used alone: timeline + insightList gives
// "vestaloom.timeline.list".
inline const QString insightList = QStringLiteral(".list"); // suffix of the three lists
inline const QString screenTitle = QStringLiteral(".title"); // suffix of a screen's title
inline const QString screenSubtitle = QStringLiteral(".subtitle");

inline const QString repairs = QStringLiteral("vestaloom.repairs");
inline const QString repairTilePrefix = QStringLiteral("vestaloom.repairs.tile."); // + status raw value
inline const QString repairNew = QStringLiteral("vestaloom.repairs.new");
inline const QString repairList = QStringLiteral("vestaloom.repairs.list");

// The names of one repair start with "vestaloom.repair." and those of the list screen with
// "vestaloom.repairs". The final dot matters in a prefix search, since "vestaloom.repair" alone
// matches both families.
inline const QString repairDetail = QStringLiteral("vestaloom.repair.detail");
inline const QString repairQuote = QStringLiteral("vestaloom.repair.quote");
inline const QString repairDelete = QStringLiteral("vestaloom.repair.delete");
inline const QString repairMovePrefix = QStringLiteral("vestaloom.repair.move."); // + status raw value
inline const QString repairHistory = QStringLiteral("vestaloom.repair.history");
inline const QString repairVerdict = QStringLiteral("vestaloom.repair.verdict");
inline const QString repairNoComparison = QStringLiteral("vestaloom.repair.no-comparison");

inline const QString repairEditor = QStringLiteral("vestaloom.repair.editor");
inline const QString repairEditorItem = QStringLiteral("vestaloom.repair.editor.item");
inline const QString repairEditorHint = QStringLiteral("vestaloom.repair.editor.hint");
inline const QString repairEditorKind = QStringLiteral("vestaloom.repair.editor.kind");
inline const QString repairEditorProvider = QStringLiteral("vestaloom.repair.editor.provider");
inline const QString repairEditorReference = QStringLiteral("vestaloom.repair.editor.reference");
inline const QString repairEditorSummary = QStringLiteral("vestaloom.repair.editor.summary");
inline const QString repairEditorSave = QStringLiteral("vestaloom.repair.editor.save");
inline const QString repairEditorCancel = QStringLiteral("vestaloom.repair.editor.cancel");
} // namespace DashboardIds
