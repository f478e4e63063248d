// What the benchmarks of shown windows watch from inside the process: its paints and its memory
// (header only: the benchmarks that include it link Qt Widgets).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace BenchScreenWatch
{

// Counts the paints of every widget of the application while it lives.
class PaintCount : public QObject
{
public:
    PaintCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The widget an event paints, else null.
inline QWidget* paintedBy(QObject* receiver, QEvent* event)
{
    return event->type() == QEvent::Paint && receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
}

// Whether a paint of `painted` draws part of `watched` (itself or anything inside it).
inline bool drawsPartOf(const QWidget* watched, const QWidget* painted)
{
    return watched && (watched == painted || watched->isAncestorOf(painted));
}

// Whether each of a few widgets, or anything inside it (pages built anew included), has painted
// since the last start(), and when it first did, in milliseconds from that start.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(const QList<QWidget*>& watched)
    {
        for (QWidget* widget : watched)
            m_watched.push_back({ widget, -1 });
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    void start()
    {
        for (Watched& w : m_watched)
            w.firstPaintMs = -1;
        m_clock.start();
    }
    bool allPainted() const
    {
        return std::all_of(m_watched.begin(), m_watched.end(), [](const Watched& w) { return w.firstPaintMs >= 0; });
    }
    // -1 while the widget has not painted.
    double firstPaintMs(int watched) const { return m_watched.at(size_t(watched)).firstPaintMs; }
    std::function<void()> onAllPainted;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        QWidget* painted = paintedBy(receiver, event);
        if (!painted)
            return false;
        bool marked = false;
        for (Watched& w : m_watched)
            if (w.firstPaintMs < 0 && drawsPartOf(w.widget, painted)) {
                w.firstPaintMs = double(m_clock.nsecsElapsed()) / 1e6;
                marked = true;
            }
        if (marked && onAllPainted && allPainted())
            onAllPainted();
        return false;
    }

private:
    struct Watched {
        QPointer<QWidget> widget;
        double firstPaintMs;
    };
    std::vector<Watched> m_watched;
    QElapsedTimer m_clock;
};

// Runs the window's events, sleeping between them, until every watched widget has painted since
// the watch's start() or `timeoutMs` have passed; the loop ends once the event that completed the
// paints (the backing store's flush with it) is handled. True when all painted.
inline bool runUntilRepainted(PaintWatch& watch, int timeoutMs = 2000)
{
    if (watch.allPainted())
        return true;
    QEventLoop loop;
    watch.onAllPainted = [&loop] { loop.quit(); };
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    watch.onAllPainted = nullptr;
    return watch.allPainted();
}

// Runs the window's events until nothing has painted for `quietMs`: longer than the platform's
// wait between an update() and its repaint (up to 5 ms), so that no repaint still owed to
// what came before falls into a timed span.
inline void runUntilSettled(PaintCount& count, int quietMs = 100)
{
    QElapsedTimer quiet;
    quiet.start();
    for (int at = count.paints; quiet.elapsed() < quietMs;) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        if (count.paints != at) {
            at = count.paints;
            quiet.restart();
        }
    }
}

// The parts of a screen an action must show, each painted with its final content: a part names
// its widget (looked up at each paint, the screen being made by the action) and, when its content
// arrives later than the screen (from a worker), says whether it has. A part counts once it, or
// anything inside it, has painted while its content was final. Made before the action, so that a
// paint within the action counts. A part shown out of the window's sight (below a scrolled
// screen's fold) is not waited for.
class ScreenPaints : public QObject
{
public:
    struct Part {
        QString name;
        std::function<QWidget*()> widget;
        std::function<bool()> final; // none: final at the first paint
    };

    explicit ScreenPaints(std::vector<Part> parts)
        : m_parts(std::move(parts))
        , m_painted(m_parts.size(), false)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ScreenPaints() override { QCoreApplication::instance()->removeEventFilter(this); }

    // Runs the window's events until every part has painted its final content or `timeoutMs` have
    // passed; the loop ends once the event that completed the paints (the backing store's flush
    // with it) is handled. Empty when all painted, else the names of the parts that never did.
    QStringList wait(int timeoutMs = 5000)
    {
        // Out of sight is judged at a paint, once the screen is laid out.
        if (std::all_of(m_painted.begin(), m_painted.end(), [](bool painted) { return painted; }))
            return {};
        QEventLoop loop;
        m_done = [&loop] { loop.quit(); };
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        m_done = nullptr;
        return missing();
    }

    QStringList missing() const
    {
        QStringList names;
        for (size_t i = 0; i < m_parts.size(); ++i)
            if (!m_painted[i] && !outOfSight(m_parts[i].widget()))
                names.append(m_parts[i].name);
        return names;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        QWidget* painted = paintedBy(receiver, event);
        if (!painted)
            return false;
        bool marked = false;
        for (size_t i = 0; i < m_parts.size(); ++i) {
            if (!m_painted[i] && drawsPartOf(m_parts[i].widget(), painted)
                && (!m_parts[i].final || m_parts[i].final())) {
                m_painted[i] = true;
                marked = true;
            }
        }
        if (marked && m_done && missing().isEmpty())
            m_done();
        return false;
    }

private:
    // Shown but scrolled or clipped out of the window, once laid out: it has nothing to paint.
    static bool outOfSight(const QWidget* widget)
    {
        return widget && widget->isVisible() && widget->visibleRegion().isEmpty();
    }

    std::vector<Part> m_parts;
    std::vector<bool> m_painted;
    std::function<void()> m_done;
};

// A memory figure of /proc/self/status ("VmRSS", "VmHWM"), in megabytes.
inline double statusMB(const QByteArray& field, const QString& status = QStringLiteral("/proc/self/status"))
{
    QFile file(status);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace BenchScreenWatch
