// The diagnosis the diagnostics panel asks for, behind an interface so another can be given.
#pragma once

#include "plans/CloudKitDiagnosticsReport.h"

#include <QFuture>

class CloudKitDiagnosing
{
public:
    virtual ~CloudKitDiagnosing() = default;
    // A fresh report; never fails (every failure is folded into the report). With the probe,
    // one query measures how fast the private database answers.
    virtual QFuture<CloudKitDiagnosticsReport> rapport(bool avecSonde) const = 0;
};
