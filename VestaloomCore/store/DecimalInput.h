// DecimalInput: reads an amount typed in any usual shape, and writes an amount back as editable text.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// The parser takes a comma or a point as decimal separator, spaces, points, commas or apostrophes as
// thousands separators, currency signs and a leading minus, without asking for a format; the locale is
// consulted only when a lone separator could be read either way. The formatter writes no thousands
// separators, and what it writes in French or English parses back to the same amount. Pure; any thread.
namespace DecimalInput
{

// Absent when the text is not an amount.
std::optional<double> parse(const QString& text, const QLocale& locale);

// At most 2 fraction digits, trailing zeros dropped, the locale's decimal separator; "" when absent.
QString format(std::optional<double> amount, const QLocale& locale);

} // namespace DecimalInput
