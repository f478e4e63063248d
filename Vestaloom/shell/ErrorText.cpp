#include "shell/ErrorText.h"

#include "persistence/PersistenceError.h"
#include "store/AppError.h"
#include "store/FileReadError.h"
#include "store/StoreErrorDescription.h"

QString errorText(const std::exception& error)
{
    if (const auto* app = dynamic_cast<const AppError*>(&error))
        return app->errorDescription();
    if (const auto* file = dynamic_cast<const FileReadError*>(&error))
        return file->errorDescription();
    if (const auto* store = dynamic_cast<const PersistenceError*>(&error))
        return describeStoreError(*store);
    return QString::fromUtf8(error.what());
}
