// What the benchmarks of shown windows watch from inside the process: its paints and its memory
// (header only: the benchmarks that include it link Qt Widgets).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QObject>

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

// Runs the window's events until something has painted since `before` (a count taken before the
// action: a widget may paint at once, within it), or `waitMs` have passed, and then a few rounds
// in a row paint nothing: the last screen change is then behind. True when anything painted.
inline bool runUntilPainted(PaintCount& count, int before, int waitMs = 2000)
{
    QElapsedTimer clock;
    clock.start();
    for (int quiet = 0; quiet < 3 || (count.paints == before && clock.elapsed() < waitMs);) {
        const int at = count.paints;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        quiet = count.paints == at ? quiet + 1 : 0;
    }
    return count.paints > before;
}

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

inline bool runUntilPainted(PaintCount& count)
{
    return runUntilPainted(count, count.paints);
}

} // namespace BenchScreenWatch
