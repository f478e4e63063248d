#include "shell/EmptyStateView.h"

#include "design/DSSymbol.h"

#include <QLabel>
#include <QVBoxLayout>

EmptyStateView::EmptyStateView(
    const QString& title, const QString& subtitle, const QString& symbolName, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_subtitle(new QLabel(subtitle, this))
{
    setObjectName(QStringLiteral("vestaloom.empty-state"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addStretch(1);
    if (!symbolName.isEmpty()) {
        auto* symbol = new QLabel(this);
        symbol->setPixmap(
            DSSymbol::pixmap(symbolName, 48, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
        symbol->setAlignment(Qt::AlignCenter);
        layout->addWidget(symbol);
    }
    // design: title and secondary text styles from the design system once its tokens land.
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    for (QLabel* label : { m_title, m_subtitle }) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setAccessibleName(label->text());
        layout->addWidget(label);
    }
    m_title->setObjectName(QStringLiteral("vestaloom.empty-state.title"));
    m_subtitle->setObjectName(QStringLiteral("vestaloom.empty-state.subtitle"));
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_subtitle->setVisible(!subtitle.isEmpty());
    layout->addStretch(1);
}

QString EmptyStateView::title() const
{
    return m_title->text();
}

QString EmptyStateView::subtitle() const
{
    return m_subtitle->text();
}
