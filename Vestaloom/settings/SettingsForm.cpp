/*
 * Lays out the scrolling form and builds the rows the panes share. One content widget holds a
 * vertical layout that ends in a stretch, and sections go in ahead of it in the order of the
 * calls. The row helpers may return widgets without a parent, which belong to the caller until a
 * layout takes them.
 */
#include "settings/SettingsForm.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSFormSection.h"
#include "design/DSMetrics.h"
#include "design/DSText.h"
#include "shell/FlowLayout.h"
#include "shell/ScreenBackground.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{
// DSText is given a function rather than a font, and the caption style needs an argument, hence
// this wrapper.
QFont formCaptionFont()
{
    return DSFont::style(DSTextStyle::caption);
}
} // namespace

SettingsForm::SettingsForm(QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget(this))
    , m_layout(new QVBoxLayout(m_content))
{
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so wrapping texts break into lines although there
    // is no horizontal scroll bar.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int margin = int(DSSpacing::screenMargin);
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(int(DSSpacing::l));
    // This stretch must stay the last item, because addWidget counts on it.
    m_layout->addStretch(1);
    setWidget(m_content);
    followScreenBackground(this);
    followScreenBackground(m_content);
}

DSFormSection* SettingsForm::addSection(const QString& header)
{
    auto* section = new DSFormSection(header, m_content);
    addWidget(section);
    return section;
}

void SettingsForm::addWidget(QWidget* widget)
{
    widget->setParent(m_content);
    // Inserts just before the stretch. At first the count is 1 and the widget goes to index 0; the
    // next finds a count of 2 and goes to index 1.
    m_layout->insertWidget(m_layout->count() - 1, widget);
}

DSText* SettingsRows::caption(const QString& text, QWidget* parent)
{
    auto* label = new DSText(text, &formCaptionFont, &dsInkSecondary, parent);
    label->setWordWrap(true);
    return label;
}

DSText* SettingsRows::secondary(const QString& text, QWidget* parent)
{
    auto* label = new DSText(text, &DSFont::body, &dsInkSecondary, parent);
    label->setWordWrap(true);
    return label;
}

QWidget* SettingsRows::row(QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(DSSpacing::s));
    return widget;
}

// The layout is not a QHBoxLayout, so this row must not be passed to labeledValue.
QWidget* SettingsRows::wrappingRow(QWidget* parent)
{
    auto* widget = new QWidget(parent);
    new FlowLayout(int(DSSpacing::s), widget);
    return widget;
}

// The row must have a QHBoxLayout, as one from row() does: the cast is unchecked.
DSText* SettingsRows::labeledValue(QWidget* row, const QString& label, const QString& value, const QString& identifier)
{
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    auto* name = new DSText(label, &DSFont::body, &dsInk, row);
    auto* shown = new DSText(value, &DSFont::body, &dsInkSecondary, row);
    shown->setObjectName(identifier);
    shown->setAccessibleName(label);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shown->setWordWrap(true);
    // The label stays level with the first line when the value wraps; the value takes the spare
    // width.
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addWidget(shown, 1);
    return shown;
}

QWidget* SettingsRows::stack(const QList<QWidget*>& widgets)
{
    auto* host = new QWidget();
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(DSSpacing::s));
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return host;
}
