/*
 * Turns a caught error into the text shown for it, looking inside a thread wrapper for the
 * original error first.
 */
#include "editor/ItemFormLog.h"

#include "shell/ErrorText.h"

#include <QException>

QString errorDescription(const std::exception& error)
{
    return errorText(error);
}

QString errorDescription(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& wrapped) {
        // QUnhandledException is itself a std::exception, so its handler has to come first for the
        // inner error to be reached.
        if (wrapped.exception())
            return errorDescription(wrapped.exception());
        return QString::fromUtf8(wrapped.what());
    } catch (const std::exception& e) {
        return errorDescription(e);
    } catch (...) {
        return QString();
    }
}
