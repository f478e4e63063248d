// A paint device that keeps the texts drawn on it with their pen and font, for tests of what a
// delegate or a widget writes and in which ink.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>
#include <memory>

class PaintRecorder : public QPaintDevice
{
public:
    struct Text {
        QString text;
        QColor ink;
        QFont font;
    };

    explicit PaintRecorder(QSize size);
    ~PaintRecorder() override;

    QPaintEngine* paintEngine() const override;
    const QList<Text>& texts() const { return m_texts; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize m_size;
    std::unique_ptr<Engine> m_engine;
    QList<Text> m_texts;
};
