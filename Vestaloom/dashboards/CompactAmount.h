// Amounts in the compact notation of chart marks ("1,2 k €"), in a given currency.
#pragma once

#include <QLocale>
#include <QString>

namespace CompactAmount
{
// The compact number of the locale followed by the currency's symbol as the locale writes it.
QString format(double amount, const QString& currencyCode, const QLocale& locale = QLocale());
} // namespace CompactAmount
