// describeBackupError: the French text shown or logged for an error raised by backup work.
#pragma once

#include <QString>
#include <exception>

// The message of the typed errors the backup work can raise (its own, the archive's, the
// store's); the store's French description for the model layer's; what() for any other
// standard exception.
QString describeBackupError(const std::exception_ptr& error);
