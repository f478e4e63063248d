// DescribedError: an error that carries the French sentence the user reads.
#pragma once

#include <QString>

// Mixed into an error type of a folder the screens' floor cannot see (the calendar file's, the
// notification service's), so the one description of errors finds its sentence; what() keeps
// the detail for the log.
class DescribedError
{
public:
    virtual ~DescribedError() = default;
    virtual QString errorDescription() const = 0;
};
