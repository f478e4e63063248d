// The widget on the desktop.
#include "VestaloomWidgetWindow.h"

#include "SnapshotFolderWatch.h"
#include "VestaloomWidgetEntryView.h"
#include "design/DSColor.h"
#include "design/widget/DSWidgetText.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace
{
// The platform's content margins of a widget.
constexpr int margin = 16;
constexpr qreal cornerRadius = 20;
} // namespace

VestaloomWidgetWindow::VestaloomWidgetWindow(
    WidgetFamily family, VestaloomProvider provider, const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::Tool)
    , m_family(family)
    , m_provider(std::move(provider))
    , m_watch(std::make_unique<SnapshotFolderWatch>(folder))
{
    setObjectName(QStringLiteral("vestaloom.widget.window"));
    setWindowTitle(DSWidgetText::displayName());
    setAccessibleDescription(DSWidgetText::summary());
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(WidgetFamilies::size(family));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);

    m_hourly.setSingleShot(true);
    m_hourly.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_hourly, &QTimer::timeout, this, &VestaloomWidgetWindow::reload);
    connect(m_watch.get(), &SnapshotFolderWatch::changed, this, &VestaloomWidgetWindow::reload);
    reload();
}

VestaloomWidgetWindow::~VestaloomWidgetWindow() = default;

void VestaloomWidgetWindow::reload()
{
    const VestaloomTimeline timeline = m_provider.timeline();
    auto* content = new VestaloomWidgetEntryView(m_family, timeline.entry, this);
    if (m_content) {
        layout()->replaceWidget(m_content, content);
        delete m_content;
    } else {
        layout()->addWidget(content);
    }
    m_content = content;
    content->show(); // a child added to a window already shown stays hidden until told
    m_nextReload = timeline.reloadAfter;
    // Counted on the provider's own clock; never less than a minute, so a reload date that could
    // not be moved on (now itself) cannot turn into a loop.
    const qint64 wait = timeline.entry.date.msecsTo(m_nextReload);
    m_hourly.start(int(qBound(qint64(60'000), wait, qint64(3'600'000))));
    ++m_reloads;
    emit reloaded();
}

void VestaloomWidgetWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, palette().color(QPalette::Window));
    // design: the platform's tertiary system fill, the text colour at 12 %.
    painter.fillPath(shape, dsWithOpacity(palette().color(QPalette::WindowText), 0.12));
}
