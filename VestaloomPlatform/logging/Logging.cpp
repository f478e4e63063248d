// Logging categories by name and the privacy helpers for the arguments of log messages.
#include "logging/Logging.h"

#include <QMutex>
#include <QMutexLocker>
#include <map>
#include <memory>
#include <string>

const QLoggingCategory& logCategory(const char* name)
{
    static QMutex mutex;
    // QLoggingCategory keeps the pointer to its name, so the name lives in the map's key.
    static std::map<std::string, std::unique_ptr<QLoggingCategory>> categories;
    QMutexLocker lock(&mutex);
    auto [entry, inserted] = categories.try_emplace(std::string(name ? name : "default"));
    if (inserted)
        entry->second = std::make_unique<QLoggingCategory>(entry->first.c_str());
    return *entry->second;
}

namespace Log
{

bool showsPrivateValues()
{
    return qgetenv("VESTALOOM_LOG_PRIVATE") == "1";
}

} // namespace Log
