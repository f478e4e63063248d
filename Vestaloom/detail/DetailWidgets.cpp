/*
 * Makes the labels, symbols, group boxes, row grids and buttons of the detail page with common
 * fonts, insets and object names. The factory functions return objects without a parent; the
 * layout or widget they are added to takes them over. setSymbolIcon() keeps a button's glyph in
 * step with its palette through a helper object the button owns. ClickableRow turns its whole area
 * into one button, and ReflowRow measures its parts at each resize to put the controls beside or
 * under the texts.
 */
#include "detail/DetailWidgets.h"

#include "design/DSContainers.h"
#include "design/DSSymbol.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"
#include "detail/ContactLinks.h"
#include "detail/DetailIdentifiers.h"
#include "shell/AppStrings.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
// Owned by the button as its QObject child, so it goes when the button goes and nobody has to keep
// a pointer to it.
class SymbolIcon : public QObject
{
public:
    SymbolIcon(QAbstractButton* button, const QString& symbol, DSColorToken color)
        : QObject(button)
        , m_button(button)
        , m_symbol(symbol)
        , m_color(color)
    {
        apply();
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The pixmap has its colour baked in, so a palette switch, such as light to dark, needs a
        // new one drawn.
        if (watched == m_button && event->type() == QEvent::PaletteChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        const int side = m_button->iconSize().height();
        m_button->setIcon(
            QIcon(DSSymbol::pixmap(m_symbol, side, m_color(m_button->palette()), m_button->devicePixelRatioF())));
    }

    QAbstractButton* m_button;
    QString m_symbol;
    DSColorToken m_color;
};
} // namespace

namespace DetailWidgets
{

void setSymbolIcon(QAbstractButton* button, const QString& symbolName, DSColorToken color)
{
    new SymbolIcon(button, symbolName, color);
}

DSText* text(
    const QString& content, DSTextStyle style, DSColorToken color, std::optional<QFont::Weight> weight, bool wrap)
{
    auto* label = new DSText(content, &DSFont::body, color);
    label->setFixedFont(weight ? DSFont::style(style, *weight) : DSFont::style(style));
    label->setWordWrap(wrap);
    return label;
}

QWidget* symbol(const QString& name, DSTextStyle style, DSColorToken color, int frameWidth)
{
    // With the font's line height as its side, the symbol stands as tall as a line of text in the
    // same style.
    const int side = QFontMetrics(DSFont::style(style)).height();
    auto* view = new DSSymbolView(name, side, color, nullptr, frameWidth);
    view->setAccessibleName(QString());
    view->setAlignment(Qt::AlignCenter);
    if (frameWidth > 0)
        view->setFixedWidth(frameWidth);
    return view;
}

DSPanelGroupBox* group(const char* title, const QString& key)
{
    auto* box = new DSPanelGroupBox(appText(title));
    box->setObjectName(QString::fromLatin1(DetailIds::sectionPrefix) + key);
    box->setAccessibleName(appText(title));
    return box;
}

QVBoxLayout* column(int spacing)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(spacing);
    return column;
}

QGridLayout* rowGrid(int rowSpacing)
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(rowSpacing);
    grid->setColumnStretch(1, 1);
    return grid;
}

void addRow(QGridLayout* grid, const QString& key, const QString& label, const QString& value)
{
    // An empty QGridLayout already reports one row, so rowCount() alone would leave row 0 blank.
    // Empty grid: count 1, nothing at (0, 0), row 0. After one row: count 1, cell taken, row 1.
    // After two: count 2, row 2.
    const int row = grid->rowCount() == 1 && !grid->itemAtPosition(0, 0) ? 0 : grid->rowCount();
    auto* name = text(label, DSTextStyle::body, &dsInkSecondary, std::nullopt, true);
    auto* shown = text(value, DSTextStyle::body, &dsInk, std::nullopt, true);
    shown->setObjectName(QString::fromLatin1(DetailIds::rowPrefix) + key);
    shown->setAccessibleName(label);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    grid->addWidget(name, row, 0, Qt::AlignLeft | Qt::AlignTop);
    // No alignment: the value takes the whole column, so a long one wraps instead of being cut.
    grid->addWidget(shown, row, 1);
}

QPushButton* button(const QString& title, const QString& symbolName, const QString& help, const char* identifier)
{
    auto* b = new QPushButton(title);
    if (!symbolName.isEmpty())
        setSymbolIcon(b, symbolName);
    b->setObjectName(QString::fromLatin1(identifier));
    b->setAccessibleName(help.isEmpty() ? title : help);
    b->setToolTip(help);
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QPushButton* link(
    const QUrl& url, const QString& title, const QString& symbolName, const QString& help, const char* identifier)
{
    auto* b = button(title, symbolName, help, identifier);
    b->setProperty("url", url);
    QObject::connect(b, &QPushButton::clicked, b, [url] { openContactLink(url); });
    return b;
}

} // namespace DetailWidgets

ClickableRow::ClickableRow(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A button would never be narrower than its texts unwrapped; the row's texts wrap instead.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ClickableRow::finish()
{
    // Reaches nested children too, but just those present now, so finish() has to come after the
    // last child is added.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ClickableRow::paintEvent(QPaintEvent*)
{
    if (!isDown() && !hasFocus())
        return;
    QPainter p(this);
    p.fillRect(rect(), dsWithOpacity(dsInk(palette()), isDown() ? 0.08 : 0.04));
}

ReflowRow::ReflowRow(QWidget* parent)
    : QWidget(parent)
    , m_box(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_leading(new QHBoxLayout)
    , m_controls(new QWidget(this))
{
    m_box->setContentsMargins(0, 0, 0, 0);
    m_leading->setContentsMargins(0, 0, 0, 0);
    m_box->addLayout(m_leading, 1);
    auto* controls = new QHBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    m_box->addWidget(m_controls, 0, Qt::AlignTop);
    // Hidden, the empty controls take neither room nor spacing in the box; addControl() brings
    // them back.
    m_controls->hide();
}

void ReflowRow::addControl(QWidget* control)
{
    m_controls->layout()->addWidget(control);
    m_controls->show();
}

bool ReflowRow::controlsBeside() const
{
    return m_box->direction() == QBoxLayout::LeftToRight;
}

void ReflowRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    reflow();
}

void ReflowRow::reflow()
{
    if (m_controls->isHidden())
        return;
    // Beside while the texts keep a readable width next to the controls at their full size, and
    // never narrower than their longest word.
    constexpr int readableText = 160;
    // Texts with a minimum of 90 and a hint of 300 count as 160; with a spacing of 8 and controls
    // of 120, the controls stand beside from a width of 288. Short texts with a hint of 70 count
    // as 70.
    const int texts = std::max(m_leading->minimumSize().width(), std::min(m_leading->sizeHint().width(), readableText));
    const bool beside = width() >= texts + m_box->spacing() + m_controls->sizeHint().width();
    const QBoxLayout::Direction direction = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_box->direction() == direction)
        return;
    m_box->setDirection(direction);
    // The alignment follows the direction: under the texts, the controls keep their own width at
    // the left instead of being stretched.
    m_box->setAlignment(m_controls, beside ? Qt::AlignTop : Qt::AlignLeft);
}

QSize ReflowRow::minimumSizeHint() const
{
    // The wider of the two parts, not their sum: with the sum as minimum, a parent layout would
    // not make the row narrow enough for reflow() to move the controls under. The default QSize
    // has width -1 and so loses the comparison.
    const QSize leading = m_leading->minimumSize();
    const QSize controls = m_controls->isHidden() ? QSize() : m_controls->minimumSizeHint();
    return { std::max(leading.width(), controls.width()), QWidget::minimumSizeHint().height() };
}
