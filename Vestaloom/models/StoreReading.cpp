// Reading the store apart from the window's thread, in a context of its own.
#include "models/StoreReading.h"

#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"

#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

QFuture<void> StoreReading::run(ModelContainer& container, std::function<void(ModelContext&)> read)
{
    return QtConcurrent::run([&container, read = std::move(read)] {
        static QMutex reading;
        const QMutexLocker lock(&reading);
        {
            const std::unique_ptr<ModelContext> context = container.newContext();
            read(*context);
        }
#ifdef __GLIBC__
        // Freed on a pool thread, the copy would otherwise stay in that thread's heap.
        malloc_trim(0);
#endif
    });
}
