// The store the application opens, found and opened the same way from another process.
#pragma once

#include <QString>
#include <memory>

class ModelContainer;
class UserDefaults;

namespace ApplicationStore
{

// The organisation and application names under which the application keeps its data folder and
// its user defaults; a process that sets them reads the application's own.
void adoptApplicationIdentity();

// The synchronised store when the user defaults ask for it and the program declares it, else the
// local store, in the application's data folder (falling back to the local store when the
// synchronised one fails, as the application does). Throws what the store factory throws.
std::unique_ptr<ModelContainer> open(const UserDefaults& defaults);

// The store in that file, created when missing.
std::unique_ptr<ModelContainer> openFile(const QString& path);

} // namespace ApplicationStore
