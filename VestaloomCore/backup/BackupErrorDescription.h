// describeError: the French text shown for an error raised by the core, backup work included.
#pragma once

#include <QString>
#include <exception>

// The message of the core's typed errors (the backup's, the archive's, AppError, FileReadError);
// the store's French description for the model layer's. Any other exception gives a general
// French sentence, and its own text goes to the log only.
QString describeError(const std::exception& error);
// The same for a caught exception; a general French sentence for one that is not a std::exception.
QString describeBackupError(const std::exception_ptr& error);
