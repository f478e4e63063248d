// ErrorText: the text of a caught error as the screens show it.
#pragma once

#include <QString>
#include <exception>

// The French description of the core's typed errors (AppError, FileReadError) and of the
// store's errors (describeStoreError), what() for anything else.
QString errorText(const std::exception& error);
