// ErrorText: the text of a caught error as the screens show it.
#pragma once

#include <QString>
#include <exception>

// The French description of the core's typed errors (AppError, FileReadError), the store's
// message for a PersistenceError, what() for anything else.
QString errorText(const std::exception& error);
