/*
 * Chooses an error's text by its dynamic type, and words failed file writes. errorText() tries the
 * types that carry their own text first and leaves the rest to describeError().
 */
#include "shell/ErrorText.h"

#include "backup/BackupErrorDescription.h"
#include "base/DescribedError.h"
#include "base/SystemErrorText.h"
#include "logging/Logging.h"
#include "recognition/ReceiptTextRecognizer.h"
#include "records/RepairCaseError.h"
#include "records/SavedItemFilterError.h"
#include "shell/AppStrings.h"

#include <QFileInfo>
#include <cstring>

namespace
{
const QLoggingCategory& errorLog()
{
    return logCategory("ErrorText");
}
} // namespace

QString errorText(const std::exception& error)
{
    if (const auto* e = dynamic_cast<const DescribedError*>(&error)) {
        // what() goes to the log only; the user reads errorDescription().
        qCInfo(errorLog(), "%s", qUtf8Printable(Log::pub(QString::fromUtf8(error.what()))));
        return e->errorDescription();
    }
    if (const auto* e = dynamic_cast<const ReceiptTextRecognitionError*>(&error))
        return e->message();
    // The two validations' texts are French sentences of their own.
    if (dynamic_cast<const RepairCaseError*>(&error) || dynamic_cast<const SavedItemFilterError*>(&error))
        return QString::fromUtf8(error.what());
    return describeError(error);
}

QString fileWriteErrorText(const QString& path, int systemError)
{
    // The log takes the whole path, marked private, while the user's sentence has only the file
    // name: "/tmp/a.csv" is shown as "a.csv".
    qCWarning(errorLog(), "Writing %s failed: %s", qUtf8Printable(Log::priv(path)), std::strerror(systemError));
    return appText("Le fichier « %@ » n’a pas pu être enregistré (%@).",
        { QFileInfo(path).fileName(), systemErrorText(systemError) });
}
