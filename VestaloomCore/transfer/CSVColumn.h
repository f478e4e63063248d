// The 18 CSV columns by position in the column table, and which of them hold the user's own text.
#pragma once

#include <QString>
#include <QtGlobal>

namespace CSVColumn
{

// In the order of CSVImportService::columns(), the export and the template.
enum Id : qsizetype {
    name,
    category,
    brand,
    manufacturer,
    model,
    serialNumber,
    purchaseDate,
    expiration,
    status,
    price,
    totalCost,
    currency,
    vendor,
    buyer,
    tags,
    repairability,
    replacementValue,
    lifecycle,
};
inline constexpr qsizetype count = lifecycle + 1;

// The column's key: its French header text.
const QString& key(Id id);

// Whether the column holds text as the user typed it, which may open like a spreadsheet
// formula. Dates, amounts and the names of choices are written by the program and never do.
bool holdsFreeText(Id id);

} // namespace CSVColumn
