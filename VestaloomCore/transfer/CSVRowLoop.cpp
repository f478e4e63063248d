// The row loop of the CSV import and its preview: skips, serial numbers and cell texts.
#include "transfer/CSVRowLoop.h"

#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "transfer/CSVCell.h"
#include "transfer/CSVRowRules.h"

// Gives the shared row loop its cell texts and its skip decisions. The constructor parses the
// bytes, maps each column to its position in the file and collects the folded serial numbers of
// the stored items. For each row, run() then asks skipReason(), which reads its cells through
// cell(). The set of serials changes during the pass, because run() adds those of accepted rows,
// so the result for a row depends on the rows before it.
QString CSVRowLoop::Row::cell(CSVColumn::Id column) const
{
    const qsizetype at = m_positions[column];
    if (at < 0 || at >= m_cells.size())
        return QString();
    const QString text = FoldedText::trimmedWhiteSpace(m_cells[at]);
    // The trim comes before the text mark is taken off, so white space that the mark protects is
    // kept.
    return CSVColumn::holdsFreeText(column) ? CSVCell::restored(text) : text;
}

QStringList CSVRowLoop::Row::tagPieces() const
{
    return CSVRowRules::tagPieces(cell(CSVColumn::tags));
}

CSVRowLoop::CSVRowLoop(const QByteArray& data, ModelContext& context, const Calendar& calendar)
    : m_parsed(CSVImportService::parse(data))
    , m_calendar(calendar)
{
    const CSVImportService::ColumnIndexes indexes = CSVImportService::columnIndexes(m_parsed.headers);
    // A column missing from the header gets -1, which cell() turns into an empty text.
    for (qsizetype id = 0; id < CSVColumn::count; ++id)
        m_positions[id] = indexes.value(CSVColumn::key(CSVColumn::Id(id)), -1);

    const QList<WarrantyItem*> present = context.fetch<WarrantyItem>();
    // Room for the worst case, in which every stored item and every row brings its own serial.
    m_knownSerials.reserve(present.size() + m_parsed.rows.size());
    for (const WarrantyItem* item : present) {
        if (const std::optional<QString> serial = item->serialNumber()) {
            const QString key = CSVRowRules::key(*serial);
            if (!key.isEmpty())
                m_knownSerials.insert(key);
        }
    }
}

// The first failing check gives the reason, so a row is counted once. On a missing title serialKey
// stays empty; on a date failure it is filled, but run() stores it only after accepting a row, so
// a later row may still use that serial.
std::optional<CSVImportService::SkipReason> CSVRowLoop::skipReason(const Row& row, QString& serialKey) const
{
    if (row.cell(CSVColumn::name).isEmpty())
        return CSVImportService::SkipReason::emptyTitle;
    serialKey = CSVRowRules::key(row.cell(CSVColumn::serialNumber));
    if (!serialKey.isEmpty() && m_knownSerials.contains(serialKey))
        return CSVImportService::SkipReason::duplicateSerial;
    if (CSVImportService::datesOutOfRange(
            row.cell(CSVColumn::purchaseDate), row.cell(CSVColumn::expiration), m_calendar))
        return CSVImportService::SkipReason::dateOutOfRange;
    return std::nullopt;
}
