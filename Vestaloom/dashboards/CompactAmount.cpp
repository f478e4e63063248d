#include "dashboards/CompactAmount.h"

#include "format/Formatting.h"

#include <QRegularExpression>

namespace CompactAmount
{

QString format(double amount, const QString& currencyCode, const QLocale& locale)
{
    // The symbol is what remains of a formatted zero once its digits and separators are gone.
    QString symbol = Formatting::currency(0, currencyCode, locale);
    symbol.remove(QRegularExpression(QStringLiteral("[0-9.,\\s\\x{00A0}\\x{202F}]")));
    const QString number = Formatting::compactNumber(amount, locale);
    if (symbol.isEmpty())
        return number;
    const bool symbolFirst = Formatting::currency(0, currencyCode, locale).startsWith(symbol);
    return symbolFirst ? symbol + number : number + QChar(0x00A0) + symbol;
}

} // namespace CompactAmount
