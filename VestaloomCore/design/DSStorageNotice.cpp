/*
 * Builds a banner from a warning symbol beside a bold title and a detail text, and paints its own
 * tinted background. The action given at construction decides whether the widget takes focus and
 * shows a hand cursor. The mouse and key handlers test that same action, so without one both pass
 * the event on to QWidget.
 */
#include "design/DSStorageNotice.h"

#include "base/CoreStrings.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSPanelIdentifiers.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

DSStorageFallbackNotice::DSStorageFallbackNotice(std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_action(std::move(action))
{
    setObjectName(DSPanelIdentifiers::storageFallbackNotice);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(8);
    // The symbol is as tall as one title line, so with top alignment it stays beside the first
    // line when the title wraps.
    const int glyph = QFontMetrics(DSFont::rowTitle()).height();
    row->addWidget(
        new DSSymbolView(QStringLiteral("exclamationmark.icloud"), glyph, &dsStatusWarning, this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = new DSText(L("La synchronisation n’a pas pu démarrer"), &DSFont::rowTitle, &dsInk, this);
    auto* detail = new DSText(L("Vos données sont enregistrées sur cet appareil seulement. Elles ne rejoindront pas "
                                "vos autres appareils tant que ce problème dure."),
        &DSFont::rowSubtitle, &dsInkSecondary, this);
    title->setWordWrap(true);
    detail->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(detail);
    row->addLayout(column, 1);
    setAccessibleName(title->text());
    setAccessibleDescription(detail->text());
    // A plain QWidget takes no keyboard focus, so without the focus policy keyPressEvent would not
    // be reached by tabbing or clicking.
    if (m_action) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
}

void DSStorageFallbackNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), dsWithOpacity(dsStatusWarning(), 0.12));
}

void DSStorageFallbackNotice::mouseReleaseEvent(QMouseEvent* event)
{
    // The position test lets the user cancel by dragging off the banner before releasing the
    // button.
    if (m_action && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_action();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DSStorageFallbackNotice::keyPressEvent(QKeyEvent* event)
{
    // Qt reports the main Return key and the keypad's Enter as separate keys, so both are listed.
    if (m_action
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        m_action();
        return;
    }
    QWidget::keyPressEvent(event);
}
