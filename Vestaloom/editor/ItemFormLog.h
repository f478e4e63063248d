// The item form's log category ("ItemForm"), shared by the form, its repository and the save's follow-up.
#pragma once

#include "logging/Logging.h"

namespace Log
{
inline const QLoggingCategory& itemForm()
{
    return logCategory("ItemForm");
}
} // namespace Log

// The text of an error as the log and the alert show it.
QString errorDescription(const std::exception& error);
// The same for a caught exception, also one that crossed a thread inside QUnhandledException.
QString errorDescription(std::exception_ptr error);
