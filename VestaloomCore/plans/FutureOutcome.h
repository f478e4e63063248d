// Reacting to the end of a QFuture without blocking: its value, or nothing when it failed.
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <optional>

// The value of a finished future; nothing when it holds an exception or was cancelled.
template <class T> std::optional<T> futureValue(QFuture<T> future)
{
    try {
        future.waitForFinished(); // rethrows a stored exception
        if (future.isCanceled() || future.resultCount() == 0)
            return std::nullopt;
        return future.result();
    } catch (...) {
        return std::nullopt;
    }
}

// Calls `done` with the future's value (or nothing) on the context's thread, through its event
// loop, once the future has finished; never when the context is gone by then.
template <class T, class Done> void whenFinished(const QFuture<T>& future, QObject* context, Done done)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)]() mutable {
        watcher->deleteLater();
        done(futureValue(watcher->future()));
    });
    watcher->setFuture(future);
}

// The same on whichever thread finishes the future (or at once when it has finished), for
// work that belongs to no thread of its own.
template <class T, class Done> void whenFinishedAnywhere(const QFuture<T>& future, Done done)
{
    auto shared = std::make_shared<Done>(std::move(done));
    QFuture<T>(future).then([shared](QFuture<T> finished) { (*shared)(futureValue(finished)); }).onCanceled([shared] {
        (*shared)(std::nullopt);
    });
}
