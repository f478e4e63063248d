/*
 * Draws tags in two forms: a pressable chip with dot, name and state symbol, and plain "#name"
 * labels placed in a flow. The chip's size hint and its painting add up the same constants and
 * font metrics, so a change to one must be made in the other. setSelected is the single path for a
 * state change: it updates the painted flag, the button's checked state and the spoken description
 * together. Both forms copy the tag's text and colour when built, so a later change to the tag
 * needs a new widget or, for selection, a new call.
 */
#include "detail/TagChip.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSSymbol.h"
#include "model/ItemTag.h"
#include "shell/AppStrings.h"
#include "shell/FlowLayout.h"
#include "shell/FormHelpers.h"

#include <QPainter>
#include <QPainterPath>

namespace
{
constexpr int dotSide = 8;
constexpr int gap = 5;
constexpr int padX = 8;
constexpr int padY = 5;
constexpr double selectedWash = 0.12;

QFont chipFont()
{
    return DSFont::style(DSTextStyle::caption);
}

// The symbol's square is as tall as a line of caption2, so it follows the font; sizeHint and
// paintEvent must both take it from here.
int symbolSide()
{
    return QFontMetrics(DSFont::style(DSTextStyle::caption2)).height();
}

// A label of FlowTags: "#name" in caption 2, medium, on a capsule of the tag's colour.
class TagLabel : public QWidget
{
public:
    TagLabel(const QString& text, const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_text(text)
        , m_color(color)
    {
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(labelFont());
        // Margins of 7 at each side and 3 above and below: text 40 wide and 14 high gives a label
        // of 54 by 20.
        return { fm.horizontalAdvance(m_text) + 2 * 7, fm.height() + 2 * 3 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QPainterPath capsule;
        capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(capsule, dsWithOpacity(m_color, selectedWash));
        p.setFont(labelFont());
        p.setPen(dsInk(palette()));
        p.drawText(r, Qt::AlignCenter, m_text);
    }

private:
    static QFont labelFont() { return DSFont::style(DSTextStyle::caption2, QFont::Medium); }

    QString m_text;
    QColor m_color;
};
} // namespace

TagChip::TagChip(const QString& name, const QString& colorHex, bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(colorFromHex(colorHex))
    , m_selected(false)
{
    setText(name);
    setAccessibleName(name);
    // Must come before setSelected: QAbstractButton ignores setChecked while it is not checkable.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSelected(selected);
}

TagChip::TagChip(const VestaloomSchemaV5::ItemTag& tag, bool selected, QWidget* parent)
    : TagChip(tag.name(), tag.colorHex(), selected, parent)
{
}

// setChecked may emit toggled but never clicked, so a caller can set the state from its own
// clicked handler without calling itself again.
void TagChip::setSelected(bool selected)
{
    m_selected = selected;
    setChecked(selected);
    setAccessibleDescription(selected ? appText("Sélectionné") : appText("Non sélectionné"));
    update();
}

QString TagChip::symbol() const
{
    return m_selected ? QStringLiteral("checkmark") : QStringLiteral("plus");
}

// With a name 50 wide and 15 high and a symbol side of 12, the content is 8 + 5 + 50 + 5 + 12 = 80
// wide; the padding makes the chip 96 by 25.
QSize TagChip::sizeHint() const
{
    const QFontMetrics fm(chipFont());
    const int side = symbolSide();
    const int width = dotSide + gap + fm.horizontalAdvance(text()) + gap + side;
    const int height = std::max({ dotSide, fm.height(), side });
    return { width + 2 * padX, height + 2 * padY };
}

// Presses count inside the capsule alone. On a chip 80 by 24 the radius is 12, so the point (1, 1)
// in the corner is outside and does nothing.
bool TagChip::hitButton(const QPoint& pos) const
{
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    return capsule.contains(pos);
}

void TagChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // The wash covers the whole rectangle, as the chip's background does; only the outline is a capsule.
    if (m_selected)
        p.fillRect(r, dsWithOpacity(m_color, selectedWash));
    QPainterPath capsule;
    // A pen 1 wide is centred on its path; the inset of half a unit keeps the whole stroke inside
    // the widget, where it would otherwise be cut at the edges.
    const QRectF edge = r.adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(edge, edge.height() / 2, edge.height() / 2);
    p.setPen(QPen(m_selected ? m_color : dsWithOpacity(dsInkSecondary(palette()), 0.35), 1));
    p.drawPath(capsule);

    const QFontMetrics fm(chipFont());
    const double midY = r.center().y();
    double x = padX;
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(QRectF(x, midY - dotSide / 2.0, dotSide, dotSide));
    x += dotSide + gap;
    const int side = symbolSide();
    // What is left for the name once the fixed parts are taken. At a width of 96 with a symbol of
    // 12, x is 21 and this gives 96 - 21 - 5 - 12 - 8 = 50, the name's own width; a narrower chip
    // shortens the name with an ellipsis and keeps the symbol in view.
    const double textWidth = r.width() - x - gap - side - padX;
    p.setFont(chipFont());
    p.setPen(dsInk(palette()));
    p.drawText(QRectF(x, 0, textWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
        fm.elidedText(text(), Qt::ElideRight, int(textWidth)));
    x += textWidth + gap;
    p.drawPixmap(QRectF(x, midY - side / 2.0, side, side).toRect(),
        DSSymbol::pixmap(symbol(), side, dsInkSecondary(palette()), devicePixelRatioF()));
}

FlowTags::FlowTags(const QList<VestaloomSchemaV5::ItemTag*>& tags, QWidget* parent)
    : QWidget(parent)
{
    auto* flow = new FlowLayout(6, this);
    for (const auto* tag : tags) {
        // Parented to this widget, which therefore deletes the labels. The list's pointers must
        // not be null; they are read here and not kept.
        auto* label = new TagLabel(appText("#%@", { tag->name() }), colorFromHex(tag->colorHex()), this);
        label->setObjectName(QStringLiteral("vestaloom.detail.tag.") + tag->id().toString(QUuid::WithoutBraces));
        flow->addWidget(label);
    }
}
