// Reading the store apart from the window's thread, in a context of its own.
#pragma once

#include <QFuture>
#include <functional>

class ModelContainer;
class ModelContext;

namespace StoreReading
{

// Runs `read` on the shared pool (which the application waits for before its store goes) with a
// model context of its own on the container, dropped when it returns: it sees the store as saved.
// One such reading at a time, since each holds a copy of the store; what the copy held goes back
// to the system afterwards.
QFuture<void> run(ModelContainer& container, std::function<void(ModelContext&)> read);

} // namespace StoreReading
