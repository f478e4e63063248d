/*
 * Builds a form section as two nested columns: an outer one for header, band and footer, and an
 * inner one inside the band for the rows. Rows can still be added after the footer, since addRow()
 * fills only the inner column. A separate function gives the labels of several forms one common
 * width.
 */
#include "design/DSFormSection.h"

#include "design/DSColor.h"
#include "design/DSContainers.h"
#include "design/DSFont.h"
#include "design/DSText.h"

#include <QFormLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
class Band : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(shape, dsBand());
    }
};

QFont headerFont()
{
    return DSFont::style(DSTextStyle::subheadline, QFont::DemiBold);
}
} // namespace

DSFormSection::DSFormSection(const QString& header, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_band(new Band(this))
    , m_rows(new QVBoxLayout(m_band))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    if (!header.isEmpty()) {
        auto* title = new DSText(header, &headerFont, &dsInkSecondary, this);
        // The room above keeps the accent of a capital ("Équipement") inside the label.
        title->setContentsMargins(10, 2, 0, 0);
        m_layout->addWidget(title);
    }
    m_rows->setContentsMargins(12, 6, 12, 6);
    m_rows->setSpacing(6);
    m_layout->addWidget(m_band);
}

void DSFormSection::setHeaderWidget(QWidget* header)
{
    header->setParent(this);
    header->setContentsMargins(10, 0, 0, 0);
    // Index 0 puts it above whatever is there, including a text header from the constructor.
    m_layout->insertWidget(0, header);
}

void DSFormSection::setFooter(const QString& footer)
{
    // Created on the first call, which places it below the band; later calls only replace the
    // text.
    if (!m_footer) {
        m_footer = new DSText(footer, &DSFont::rowSubtitle, &dsInkSecondary, this);
        m_footer->setWordWrap(true);
        m_footer->setContentsMargins(10, 0, 10, 0);
        m_layout->addWidget(m_footer);
    }
    m_footer->setText(footer);
}

void DSFormSection::addRow(QWidget* row)
{
    // A divider goes before each row but the first: three rows get two.
    if (m_rowCount++ > 0)
        m_rows->addWidget(new DSRule(false, m_band));
    row->setParent(m_band);
    m_rows->addWidget(row);
}

QWidget* DSFormSection::footerLabel() const
{
    // Null until setFooter() has been called.
    return m_footer;
}

void dsAlignFormLabels(const QList<QFormLayout*>& forms)
{
    QList<QWidget*> labels;
    int widest = 0;
    for (QFormLayout* form : forms)
        for (int row = 0; row < form->rowCount(); ++row)
            if (QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole); item && item->widget()) {
                labels.append(item->widget());
                widest = std::max(widest, item->widget()->sizeHint().width());
            }
    // Labels hinting 60 and 90 wide both get 90. Nothing updates the width later, so run this
    // again when label texts or fonts change.
    for (QWidget* label : labels)
        label->setMinimumWidth(widest);
}
