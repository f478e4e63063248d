// describeStoreError: the one French text the user sees for an error of the store.
#pragma once

#include "persistence/PersistenceError.h"

#include <QString>

// The French description of a model-layer error, by what went wrong; SQLite's own text and the
// statement never reach the user: they go to the log ("Persistence") each time an error is
// described. A test hook's injected failure is shown with its own text.
QString describeStoreError(const PersistenceError& error);
