// An environment variable set (or removed) for a scope, put back however the test ends.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

class EnvironmentGuard
{
public:
    // No value: the variable is removed for the scope.
    EnvironmentGuard(const char* name, const std::optional<QByteArray>& value)
        : m_name(name)
        , m_previous(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~EnvironmentGuard() { m_previous ? qputenv(m_name, *m_previous) : qunsetenv(m_name); }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_previous;
};
