/*
 * Turns painting into a list of texts. A QPainter opened on the recorder gets the nested engine
 * from paintEngine(); the engine follows pen changes and appends one entry per text item to the
 * list that texts() hands out, while pixmaps are dropped.
 */
#include "support/app/PaintRecorder.h"

#include <QPen>
#include <QTextItem>

class PaintRecorder::Engine : public QPaintEngine
{
public:
    explicit Engine(PaintRecorder& recorder)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_recorder(recorder)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        // A state carries a usable pen only when this flag is set, so the last one is kept as the
        // ink of the text items that follow.
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawTextItem(const QPointF&, const QTextItem& item) override
    {
        m_recorder.m_texts.append({ item.text(), m_pen.color(), item.font() });
    }

private:
    PaintRecorder& m_recorder;
    QPen m_pen;
};

PaintRecorder::PaintRecorder(QSize size)
    : m_size(size)
    , m_engine(std::make_unique<Engine>(*this))
{
}

PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const
{
    return m_engine.get();
}

int PaintRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // At 96 dots per inch, 960 pixels are 254 mm. Multiplying first keeps the integer division
        // exact to the millimetre below.
        return m_size.width() * 254 / 960;
    case PdmHeightMM:
        return m_size.height() * 254 / 960;
    case PdmNumColors:
        return 1 << 24;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}
