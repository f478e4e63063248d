/*
 * Answers item-model requests for single table cells: the caller passes a value and a role, and
 * gets back the text, font, colour or image for it. A role that a cell function does not handle
 * gives an empty variant, which leaves that aspect to the view's defaults. endDate() and
 * endDateCell() use the same strict comparison with the present, so text, colour and icon agree on
 * what is expired.
 */
#include "reference/ReferenceCells.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "format/Formatting.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"

#include <QPainter>
#include <QPixmap>

namespace ReferenceCells
{
QVariant label(const QString& title, const QString& symbol, int role, const std::optional<QColor>& tint)
{
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return title;
    if (role == Qt::DecorationRole)
        return DSSymbol::pixmap(symbol, 16, tint ? *tint : dsReferenceIconColor(false), 2.0);
    return {};
}

QVariant count(qsizetype value, int role)
{
    if (role == Qt::DisplayRole)
        return Formatting::integer(value);
    if (role == Qt::FontRole)
        return DSFont::figureSmall();
    return {};
}

QVariant optionalText(const std::optional<QString>& text, int role)
{
    return plainText(text.value_or(QString()), role);
}

QVariant plainText(const QString& text, int role)
{
    return role == Qt::DisplayRole ? QVariant(text) : QVariant();
}

EndDate endDate(const QDateTime& date, const QDateTime& now, const AppServices& services)
{
    // A date equal to now is not yet expired; only an earlier one gets the suffix.
    EndDate result { Formatting::mediumDate(date, services.calendar.timeZone()), date < now };
    if (result.expired)
        result.text += QStringLiteral(" · ") + appText("Expirée");
    return result;
}

QVariant endDateCell(const QDateTime& date, const QColor& expiredTint, int role, const AppServices& services)
{
    switch (role) {
    case Qt::DisplayRole:
        return endDate(date, services.now(), services).text;
    case Qt::FontRole:
        return DSFont::numericCaption();
    case Qt::ForegroundRole:
        return date < services.now() ? expiredTint : dsInkSecondary();
    case Qt::DecorationRole:
        // Both branches are spelled as QVariant because a conditional needs one common type; a
        // date still ahead has no icon.
        return date < services.now()
            ? QVariant(DSSymbol::pixmap(QStringLiteral("exclamationmark.circle"), 14, expiredTint, 2.0))
            : QVariant();
    default:
        return {};
    }
}

QVariant swatch(const QColor& color, int role)
{
    if (role != Qt::DecorationRole)
        return {};
    QPixmap ring(24, 24);
    // The ratio is set before painting, so 24 pixels become 12 units: the circle spans 1 to 11,
    // and half of the 2-unit pen takes it to 0 and 12, exactly the edges.
    ring.setDevicePixelRatio(2.0);
    ring.fill(Qt::transparent);
    QPainter painter(&ring);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2));
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return ring;
}
} // namespace ReferenceCells
