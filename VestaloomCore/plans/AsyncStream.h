// A stream of values for one consumer, kept in order and buffered without bound until read.
#pragma once

#include <QMutex>
#include <QObject>
#include <deque>
#include <memory>
#include <optional>

// The signals of every stream (a class template cannot declare signals itself).
class AsyncStreamSignals : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A value was pushed. May be emitted on the producer's thread; a consumer living on
    // another thread receives it queued on its own.
    void valueAvailable();
    // The producer ended the stream; values still buffered can be taken.
    void finished();
};

// The producer pushes from any thread; the one consumer takes values in order, whenever it
// likes: nothing pushed is lost while it is busy. Deleting the stream is how the consumer
// stops; producers connect with the stream as context, so their connections go with it.
template <class T> class AsyncStream : public AsyncStreamSignals
{
public:
    using AsyncStreamSignals::AsyncStreamSignals;

    void push(T value)
    {
        {
            QMutexLocker lock(&m_mutex);
            if (m_finished)
                return;
            m_buffer.push_back(std::move(value));
        }
        emit valueAvailable();
    }

    void finish()
    {
        {
            QMutexLocker lock(&m_mutex);
            if (m_finished)
                return;
            m_finished = true;
        }
        emit finished();
    }

    // The oldest value not taken yet; nothing when none is buffered.
    std::optional<T> takeNext()
    {
        QMutexLocker lock(&m_mutex);
        if (m_buffer.empty())
            return std::nullopt;
        T value = std::move(m_buffer.front());
        m_buffer.pop_front();
        return value;
    }

    qsizetype pendingCount() const
    {
        QMutexLocker lock(&m_mutex);
        return qsizetype(m_buffer.size());
    }

    // The producer has finished and every value was taken.
    bool atEnd() const
    {
        QMutexLocker lock(&m_mutex);
        return m_finished && m_buffer.empty();
    }

private:
    mutable QMutex m_mutex;
    std::deque<T> m_buffer;
    bool m_finished = false;
};

// Hands every value of the stream, in order, to `onValue` on the stream's thread (values
// already buffered included), then calls `onEnd` once when the stream has finished and is
// drained. Deleting the stream stops both.
template <class T, class OnValue, class OnEnd> void consumeStream(AsyncStream<T>* stream, OnValue onValue, OnEnd onEnd)
{
    // One shared state for the three call sites, so the callbacks keep whatever they hold.
    struct State {
        OnValue onValue;
        OnEnd onEnd;
        bool ended = false;
    };
    auto state = std::make_shared<State>(State { std::move(onValue), std::move(onEnd) });
    auto drain = [stream, state] {
        while (std::optional<T> value = stream->takeNext())
            state->onValue(std::move(*value));
        if (!state->ended && stream->atEnd()) {
            state->ended = true;
            state->onEnd();
        }
    };
    // Queued: the consumer runs on the stream's thread, never inside the producer's push.
    QObject::connect(stream, &AsyncStreamSignals::valueAvailable, stream, drain, Qt::QueuedConnection);
    QObject::connect(stream, &AsyncStreamSignals::finished, stream, drain, Qt::QueuedConnection);
    drain();
}
