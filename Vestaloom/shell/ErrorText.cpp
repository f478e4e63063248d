#include "shell/ErrorText.h"

#include "persistence/PersistenceError.h"
#include "store/AppError.h"
#include "store/FileReadError.h"

QString errorText(const std::exception& error)
{
    if (const auto* app = dynamic_cast<const AppError*>(&error))
        return app->errorDescription();
    if (const auto* file = dynamic_cast<const FileReadError*>(&error))
        return file->errorDescription();
    if (const auto* store = dynamic_cast<const PersistenceError*>(&error))
        return store->message();
    return QString::fromUtf8(error.what());
}
