// Helpers of the plans tests: waiting on futures through the event loop, readable Qt values.
#pragma once

#include "support/ModelPrinting.h"

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace PlansTest
{

// Runs the event loop until the future has finished (at most a few seconds); its value, or
// nothing when it did not finish or holds none.
template <class T> std::optional<T> await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 5000))
        return std::nullopt;
    if (future.resultCount() == 0)
        return std::nullopt;
    return future.result();
}

inline bool awaitFinished(QFuture<void> future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 5000);
}

// An instant given as UTC wall time.
inline QDateTime utc(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss, ms), Qt::UTC);
}

} // namespace PlansTest
