// ReferenceDataMaintenance: the duplicate merge the main window runs after each import, behind a protection step.
#include "store/ReferenceDataMaintenance.h"

#include "base/CoreLog.h"
#include "persistence/ModelContext.h"
#include "store/ReferenceDataMigrator.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <exception>
#include <memory>

namespace
{

// Touched only on the main thread.
bool s_mergeInProgress = false;
bool s_mergeAskedAgain = false;

// One running operation: what its cycles need until it goes back to idle.
struct Operation {
    QPointer<ModelContext> context;
    ReferenceDataMaintenance::Protection protection;
    std::function<void()> finished;
};

void runCycle(const std::shared_ptr<Operation>& operation);

void endOperation(const std::shared_ptr<Operation>& operation)
{
    s_mergeInProgress = false;
    if (operation->finished)
        operation->finished();
}

// Steps after the merge: another cycle when asked again meanwhile, else idle.
void endCycle(const std::shared_ptr<Operation>& operation)
{
    if (s_mergeAskedAgain && operation->context)
        runCycle(operation);
    else
        endOperation(operation);
}

void merge(ModelContext& context)
{
    try {
        ReferenceDataMigrator::mergeDuplicates(context); // its count is not used here
    } catch (const std::exception& error) {
        qCCritical(Log::referenceDataMigration(), "Fusion des référentiels impossible : %s",
            qUtf8Printable(Log::pub(QString::fromUtf8(error.what()))));
    }
}

void afterProtection(const std::shared_ptr<Operation>& operation, bool succeeded)
{
    if (!succeeded) {
        // A request that came in meanwhile is dropped with it: the next call starts afresh.
        qCCritical(Log::referenceDataMigration(), "Copie de protection impossible : fusion des référentiels reportée");
        endOperation(operation);
        return;
    }
    if (!operation->context) {
        endOperation(operation);
        return;
    }
    merge(*operation->context);
    endCycle(operation);
}

void runCycle(const std::shared_ptr<Operation>& operation)
{
    s_mergeAskedAgain = false;
    ModelContext& context = *operation->context;
    // An unanswered test is no proof of a clean store: it takes the protected path.
    const std::optional<bool> duplicates = ReferenceDataMigrator::hasDuplicates(context);
    if (duplicates == false) {
        endCycle(operation);
        return;
    }
    if (!operation->protection) {
        merge(context);
        endCycle(operation);
        return;
    }

    auto replied = std::make_shared<bool>(false);
    QThread* mainThread = context.thread();
    operation->protection([operation, replied, mainThread](bool succeeded) {
        auto resume = [operation, replied, succeeded] {
            if (*replied)
                return;
            *replied = true;
            afterProtection(operation, succeeded);
        };
        if (QThread::currentThread() == mainThread)
            resume();
        else if (operation->context)
            QMetaObject::invokeMethod(operation->context.data(), resume, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), resume, Qt::QueuedConnection);
    });
}

} // namespace

void ReferenceDataMaintenance::fusionnerLesDoublons(
    ModelContext& context, Protection protection, std::function<void()> finished)
{
    if (s_mergeInProgress) {
        s_mergeAskedAgain = true;
        if (finished)
            finished();
        return;
    }
    s_mergeInProgress = true;
    auto operation = std::make_shared<Operation>();
    operation->context = &context;
    operation->protection = std::move(protection);
    operation->finished = std::move(finished);
    runCycle(operation);
}

bool ReferenceDataMaintenance::mergeInProgress()
{
    return s_mergeInProgress;
}

bool ReferenceDataMaintenance::mergeAskedAgain()
{
    return s_mergeAskedAgain;
}
