/*
 * Shows a guided tour one step at a time, in a scrolling column above a fixed bar with a counter,
 * a progress bar and the buttons. The constructor builds the frame once; showStep() then deletes
 * and rebuilds the step's own widgets whenever the index changes. Clicks and arrow keys that
 * change the step go through setIndex(), which rebuilds before it emits currentIndexChanged.
 * layoutButtons() runs after each rebuild and each resize, and chooses between a row and a stack.
 * The tour ends through m_onFinish; the view does not close itself.
 */
#include "design/DSOnboardingView.h"

#include "base/CoreStrings.h"
#include "design/DSContainers.h"
#include "design/DSEyebrow.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSOutlineButton.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{
constexpr int kColumnWidth = 680;

// A column at most 680 points wide, centred, with 28 points of padding on every edge.
QWidget* centredColumn(QWidget* content, QWidget* parent)
{
    auto* host = new QWidget(parent);
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretches weigh 1, 100 and 1, so the content takes nearly the whole width until it
    // reaches its maximum; the two sides then share the surplus, 160 each in a host 1000 wide. The
    // padding comes from the margins of the content's own layout.
    row->addStretch(1);
    content->setParent(host);
    content->setMaximumWidth(kColumnWidth);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(content, 100);
    row->addStretch(1);
    return host;
}

// An image from the resources, fitted in at most 180 points of height, rounded and outlined.
class IllustrationImage : public QWidget
{
public:
    IllustrationImage(const QString& name, QWidget* parent)
        : QWidget(parent)
        , m_image(QStringLiteral(":/design/") + name)
    {
        // An image that fails to load collapses to no height. One less tall than 180 keeps its own
        // height, so the fit in paintEvent() never enlarges it.
        setFixedHeight(m_image.isNull() ? 0 : qMin(180, m_image.height()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull())
            return;
        // An 800 by 400 image in a widget 624 by 180 becomes 360 by 180; in one only 300 wide it
        // becomes 300 by 150.
        const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
        const QRectF target(QPointF(0, 0), fitted);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(target, 12, 12);
        painter.setClipPath(shape);
        painter.drawImage(target, m_image);
        // The clip goes before the outline is drawn, or it would cut off the outer half of the
        // stroke around the corners.
        painter.setClipping(false);
        painter.setPen(QPen(dsRule(), 1));
        painter.drawPath(shape);
    }

private:
    QImage m_image;
};
} // namespace

DSOnboardingView::DSOnboardingView(
    const QList<DSOnboardingStep>& steps, Invitation invitationLivret, std::function<void()> onFinish, QWidget* parent)
    : QWidget(parent)
    , m_steps(steps)
    , m_invitation(std::move(invitationLivret))
    , m_onFinish(std::move(onFinish))
{
    // An empty list has no step to show: shownStep() would ask for index -1.
    Q_ASSERT(!m_steps.isEmpty());
    setWindowTitle(L("Visite guidée"));
    setFocusPolicy(Qt::StrongFocus);
    dsScreenBackground(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stepHost = new QWidget;
    m_stepLayout = new QVBoxLayout(m_stepHost);
    m_stepLayout->setContentsMargins(28, 28, 28, 28);
    m_stepLayout->setSpacing(0);
    auto* scrolled = centredColumn(m_stepHost, nullptr);
    auto* scrolledOuter = new QWidget;
    auto* outerLayout = new QVBoxLayout(scrolledOuter);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->addWidget(scrolled);
    outerLayout->addStretch(1);
    scroll->setWidget(scrolledOuter);
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns this property on; with it off, the colour from
    // dsScreenBackground() shows through.
    scrolledOuter->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    auto* bar = new QWidget;
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(28, 28, 28, 28);
    barLayout->setSpacing(14);
    auto* counterBlock = new QVBoxLayout;
    counterBlock->setSpacing(4);
    m_counter = new DSText(QString(), &DSFont::numericCaption, &dsInkSecondary, bar);
    m_counter->setObjectName(DSPanelIdentifiers::tourCounter);
    m_counter->setAlignment(Qt::AlignCenter);
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(DSPanelIdentifiers::tourProgress);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    m_progress->setAccessibleName(QString());
    counterBlock->addWidget(m_counter);
    counterBlock->addWidget(m_progress);
    barLayout->addLayout(counterBlock);

    m_buttonHost = new QWidget(bar);
    // The buttons' row must not set the window's minimum width, or they could never stack.
    m_buttonHost->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_buttons = new QBoxLayout(QBoxLayout::LeftToRight, m_buttonHost);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_previous = new DSOutlineButton(L("Précédent"), true, m_buttonHost);
    m_previous->setObjectName(DSPanelIdentifiers::tourPrevious);
    m_next = new DSOutlineButton(L("Suivant"), true, m_buttonHost);
    m_next->setObjectName(DSPanelIdentifiers::tourNext);
    m_skip = new QPushButton(L("Passer la visite"), m_buttonHost);
    m_skip->setObjectName(DSPanelIdentifiers::tourSkip);
    m_skip->setFlat(true);
    m_skip->setCursor(Qt::PointingHandCursor);
    m_skip->setFont(DSFont::rowSubtitle());
    const auto skipInk = [skip = m_skip] {
        // Setting the palette sends a palette change of its own: stop once the colour is in place.
        if (skip->palette().color(QPalette::ButtonText) != dsInkSecondary())
            dsSemantic(skip, dsInkSecondary());
    };
    // dsFollowPalette() only registers the function, hence the direct call after it for the first
    // colour.
    dsFollowPalette(m_skip, "vestaloom.skipInk", skipInk);
    skipInk();
    m_buttons->addWidget(m_previous);
    m_buttons->addWidget(m_next);
    m_buttons->addWidget(m_skip);
    barLayout->addWidget(m_buttonHost);
    layout->addWidget(centredColumn(bar, this));

    // A focused button receives the arrow keys first and would use them to move the focus;
    // eventFilter() takes them for the tour instead.
    for (QWidget* button :
        { static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_skip) })
        button->installEventFilter(this);
    connect(m_previous, &QPushButton::clicked, this, &DSOnboardingView::goPrevious);
    connect(m_next, &QPushButton::clicked, this, &DSOnboardingView::goNext);
    connect(m_skip, &QPushButton::clicked, this, [this] {
        if (m_onFinish)
            m_onFinish();
    });
    // Called directly because setIndex() returns early for the index already held. The widgets
    // that showStep() and layoutButtons() touch must exist by now.
    showStep();
}

const DSOnboardingStep& DSOnboardingView::shownStep() const
{
    return m_steps.at(qMin(m_index, int(m_steps.size()) - 1));
}

// On the last step the index stays put and m_onFinish is called, if one was given. With seven
// steps, index 5 moves to 6, and the next click finishes.
void DSOnboardingView::goNext()
{
    if (m_index < m_steps.size() - 1)
        setIndex(m_index + 1);
    else if (m_onFinish)
        m_onFinish();
}

void DSOnboardingView::goPrevious()
{
    if (m_index > 0)
        setIndex(m_index - 1);
}

// The callers in this class check the range before they call. The step is rebuilt before the
// signal, so a receiver finds the new title and counter in place.
void DSOnboardingView::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    showStep();
    emit currentIndexChanged(index);
}

// Returns whether the key was an arrow of the tour, not whether the step changed. Right on the
// last step is consumed without going through goNext(), so holding the key down cannot end the
// tour.
bool DSOnboardingView::handleArrow(int key)
{
    if (key == Qt::Key_Right) {
        if (m_index < m_steps.size() - 1)
            setIndex(m_index + 1);
        return true;
    }
    if (key == Qt::Key_Left) {
        goPrevious();
        return true;
    }
    return false;
}

void DSOnboardingView::keyPressEvent(QKeyEvent* event)
{
    if (handleArrow(event->key()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool DSOnboardingView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && handleArrow(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void DSOnboardingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void DSOnboardingView::showStep()
{
    const DSOnboardingStep& step = shownStep();
    const int count = int(m_steps.size());
    const bool last = m_index >= count - 1;

    // Takes the previous step's widgets with it, the invitation included, and Qt drops the item
    // from m_stepLayout. Deleting at once keeps two steps from coexisting under the same object
    // names.
    delete m_stepContent;
    m_stepContent = new QWidget(m_stepHost);
    auto* column = new QVBoxLayout(m_stepContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (step.illustration.kind == DSOnboardingIllustration::Kind::symbol) {
        column->addWidget(new DSSymbolView(step.illustration.name, 52, &dsInkSecondary, m_stepContent));
    } else {
        column->addWidget(new IllustrationImage(step.illustration.name, m_stepContent));
    }
    column->addSpacing(18);
    auto* chapter = new DSEyebrow(step.chapter, DSEyebrow::Tone::muted, m_stepContent);
    chapter->setObjectName(DSPanelIdentifiers::tourChapter);
    column->addWidget(chapter);
    column->addSpacing(14);
    auto* title = new DSText(step.title, &DSFont::screenTitle, &dsInk, m_stepContent);
    title->setObjectName(DSPanelIdentifiers::tourTitle);
    title->setWordWrap(true);
    title->setAccessibleDescription(QStringLiteral("heading"));
    column->addWidget(title);
    column->addSpacing(18);
    auto* rule = new DSRule(false, m_stepContent);
    rule->setSecondaryInk(true);
    rule->setFixedWidth(56);
    column->addWidget(rule);
    column->addSpacing(18);
    for (qsizetype i = 0; i < step.paragraphs.size(); ++i) {
        if (i > 0)
            column->addSpacing(14);
        auto* paragraph = new DSText(step.paragraphs.at(i), &DSFont::body, &dsInkSecondary, m_stepContent);
        paragraph->setObjectName(DSPanelIdentifiers::tourParagraph);
        paragraph->setWordWrap(true);
        column->addWidget(paragraph);
    }
    if (last && m_invitation) {
        // The column adopts the widget, which is destroyed with the step. The function must
        // therefore return a new one each time the last step is shown, or null for none.
        if (QWidget* invitation = m_invitation()) {
            column->addSpacing(28);
            invitation->setObjectName(invitation->objectName().isEmpty() ? QString(DSPanelIdentifiers::tourInvitation)
                                                                         : invitation->objectName());
            column->addWidget(invitation);
        }
    }
    m_stepContent->setAccessibleName(step.title);
    m_stepLayout->addWidget(m_stepContent);

    m_counter->setText(LP("Étape %1 sur %2", { QString::number(m_index + 1), QString::number(count) }));
    m_progress->setRange(0, count);
    // The shown step counts as done: the first of seven gives 1 of 7, and the last fills the bar.
    m_progress->setValue(m_index + 1);
    m_previous->setVisible(m_index >= 1);
    m_next->setText(last ? L("Terminer") : L("Suivant"));
    m_next->setAccessibleName(m_next->text());
    m_skip->setVisible(!last);
    // Comes last, because the texts and visibility set above change the widths it measures.
    layoutButtons();
}

void DSOnboardingView::layoutButtons()
{
    int needed = 0;
    int shown = 0;
    for (QWidget* button :
        { static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_skip) }) {
        // isHidden() tells only of an explicit hide, so the measure also works before the window
        // is shown, when isVisible() is false for every button.
        if (!button->isHidden()) {
            needed += button->sizeHint().width();
            ++shown;
        }
    }
    needed += 14 * qMax(0, shown - 1);
    // The column's width less the bar's 28-point margins: 624 in a view 800 wide, 344 in one 400
    // wide. There, three buttons of 110 with two gaps of 14 need 358 and are stacked.
    const int available = qMin(width(), kColumnWidth) - 2 * 28;
    const bool row = needed <= available;
    m_buttons->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_buttons->setSpacing(row ? 14 : 8);
}
