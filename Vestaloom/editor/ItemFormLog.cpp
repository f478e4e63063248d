#include "editor/ItemFormLog.h"

#include "persistence/PersistenceError.h"
#include "store/AppError.h"
#include "store/FileReadError.h"

#include <QException>

QString errorDescription(const std::exception& error)
{
    if (const auto* app = dynamic_cast<const AppError*>(&error))
        return app->errorDescription();
    if (const auto* read = dynamic_cast<const FileReadError*>(&error))
        return read->errorDescription();
    if (const auto* persistence = dynamic_cast<const PersistenceError*>(&error))
        return persistence->message();
    return QString::fromUtf8(error.what());
}

QString errorDescription(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& wrapped) {
        if (wrapped.exception())
            return errorDescription(wrapped.exception());
        return QString::fromUtf8(wrapped.what());
    } catch (const std::exception& e) {
        return errorDescription(e);
    } catch (...) {
        return QString();
    }
}
