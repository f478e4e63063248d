// LaunchOptions: the launch arguments of the application, read once by the shell.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// Only the shell reads the process arguments; screens get these values through AppServices.
// An argument counts when one element equals it exactly ("-ui-testing=1" is not "-ui-testing").
struct LaunchOptions {
    bool uiTesting = false; // "-ui-testing": in-memory store, no backups, no review prompt, tour done
    bool demoData = false; // "-demo-data": seed the demonstration household at start-up
    std::optional<QDateTime> referenceDate; // "-demo-reference-date YYYY-MM-DD" (or "=YYYY-MM-DD")
    QString openUrl; // the first "vestaloom:" argument, handed over by the desktop

    static inline const QString uiTestingArgument = QStringLiteral("-ui-testing");
    static inline const QString demoDataArgument = QStringLiteral("-demo-data");

    static LaunchOptions fromArguments(const QStringList& arguments);
};
