// The source revision this program was built from ("" outside a git checkout).
#pragma once

#include <QString>

// Kept out of the compile definitions: a definition that changes with every commit would
// rebuild, and miss the compiler cache for, every file of the application and its tests.
QString buildRevision();
