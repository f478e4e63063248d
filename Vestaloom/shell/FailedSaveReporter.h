// FailedSaveReporter: the one handler of a failed save or delete started from a screen.
#pragma once

#include <QObject>
#include <QString>
#include <exception>

class ModelContext;
class PromptService;
class QWidget;

// One per process (AppServices::failedSaves). A screen whose save throws calls
//   services.failedSaves->report(*context, error, this);
// which logs the failure (category "Persistence", the description private), rolls the context
// back (every unsaved change, not only the failed one), then shows the critical alert
// "Enregistrement impossible" with the error's description and one "OK" button, and returns
// once the user has closed it. It never throws.
class FailedSaveReporter : public QObject
{
    Q_OBJECT
public:
    explicit FailedSaveReporter(PromptService& prompts, QObject* parent = nullptr);

    void report(ModelContext& context, const std::exception& error, QWidget* parent);
    void report(ModelContext& context, const QString& description, QWidget* parent);

signals:
    // After the rollback, before the alert: lists re-read what is stored.
    void reported(const QString& description);

private:
    PromptService& m_prompts;
};
