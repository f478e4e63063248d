// The one pass over a CSV file's rows that the import and its preview share.
#pragma once

#include "transfer/CSVColumn.h"
#include "transfer/CSVImportService.h"

#include <QSet>
#include <array>

class ModelContext;

// The preview must announce what the import then does, so both read the rows through this loop:
// it decides which rows are skipped and why, and what each cell of an accepted row reads.
class CSVRowLoop
{
public:
    // One row's cells by column: trimmed of white space, free text without the export's text mark,
    // empty when the column or the cell is missing.
    class Row
    {
    public:
        QString cell(CSVColumn::Id column) const;
        // The pieces of the "Tags" cell, as CSVRowRules::tagPieces() splits them.
        QStringList tagPieces() const;

    private:
        friend class CSVRowLoop;
        Row(const QStringList& cells, const std::array<qsizetype, CSVColumn::count>& positions)
            : m_cells(cells)
            , m_positions(positions)
        {
        }
        const QStringList& m_cells;
        const std::array<qsizetype, CSVColumn::count>& m_positions;
    };

    // Parses the bytes and recognises the columns, and raises their errors before anything is
    // read from the context; then learns the serial numbers of the context's items.
    // The calendar reads the rows' dates, as the import does.
    CSVRowLoop(const QByteArray& data, ModelContext& context, const Calendar& calendar = Calendar::current());

    qsizetype rowCount() const { return m_parsed.rows.size(); }

    // Calls accept(row), in file order, for each row that becomes an item, and counts each other
    // row in `skipped` by its reason: no title, or a serial number the store or an earlier
    // accepted row holds, or dates that cannot be kept.
    template <class Accept> void run(QMap<CSVImportService::SkipReason, qint64>& skipped, Accept&& accept)
    {
        for (const QStringList& cells : m_parsed.rows) {
            const Row row(cells, m_positions);
            QString serialKey;
            if (const std::optional<CSVImportService::SkipReason> reason = skipReason(row, serialKey)) {
                ++skipped[*reason];
                if (*reason == CSVImportService::SkipReason::dateOutOfRange)
                    m_outOfRangeTitles.append(row.cell(CSVColumn::name));
                continue;
            }
            accept(row);
            if (!serialKey.isEmpty())
                m_knownSerials.insert(serialKey);
        }
    }

    // After run(): the title of each row skipped for its dates, in file order.
    const QStringList& outOfRangeTitles() const { return m_outOfRangeTitles; }

private:
    std::optional<CSVImportService::SkipReason> skipReason(const Row& row, QString& serialKey) const;

    CSVImportService::Parsed m_parsed;
    std::array<qsizetype, CSVColumn::count> m_positions;
    QSet<QString> m_knownSerials;
    Calendar m_calendar;
    QStringList m_outOfRangeTitles;
};
