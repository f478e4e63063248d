// VestaloomShortcuts: the ten shortcuts offered without set-up, with their phrases.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Each shortcut runs one intent made with its initial parameter values. A phrase holds
// applicationNameToken where the application's name is said.
struct AppShortcut {
    QString intent; // the intent's type name, "WarrantySummaryIntent"
    QStringList phrases;
    QString shortTitle;
    QString systemImageName;
};

namespace VestaloomShortcuts
{

inline const QString applicationNameToken = QStringLiteral("${applicationName}");
// Where the second phrase of the warranty-ends shortcut names its brand parameter.
inline const QString brandParameterToken = QStringLiteral("${brand}");

// The ten shortcuts in their order, made anew on each call.
QList<AppShortcut> appShortcuts();
// "navy".
QString shortcutTileColor();

// A phrase with the application's name in place of its token.
QString spokenPhrase(const QString& phrase);

// Asked after every successful create, update or delete. The shortcuts' parameter values are
// read afresh from the store each time the command line runs, so there is nothing to refresh.
void updateAppShortcutParameters();

} // namespace VestaloomShortcuts
