// The cells the reference tables share: label, count, optional text, end date.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

struct AppServices;

namespace ReferenceCells
{
// A label of a symbol and a title (DSReferenceLabelStyle): the symbol in the reference icon
// colour, or in `tint` when given.
QVariant label(const QString& title, const QString& symbol, int role, const std::optional<QColor>& tint = {});
// A number of items, as an integer of the current locale in DSFont.figureSmall.
QVariant count(qsizetype value, int role);
// A plain text of an optional text; the empty text when absent.
QVariant optionalText(const std::optional<QString>& text, int role);
QVariant plainText(const QString& text, int role);

// The text of an end date: the abbreviated date, followed by " · Expirée" once it is strictly
// earlier than now.
struct EndDate {
    QString text;
    bool expired = false;
};
EndDate endDate(const QDateTime& date, const QDateTime& now, const AppServices& services);
// ReferenceEndDateCell: the expired form carries "exclamationmark.circle" in `expiredTint`, the
// other the secondary ink; both in DSFont.numericCaption.
QVariant endDateCell(const QDateTime& date, const QColor& expiredTint, int role, const AppServices& services);

// A ring of the colour, 2 points wide in a 12-point frame (the tag swatch).
QVariant swatch(const QColor& color, int role);
} // namespace ReferenceCells
