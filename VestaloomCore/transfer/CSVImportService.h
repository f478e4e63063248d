// CSV of items: the 18-column vocabulary, the template, the parser, the import and its preview.
#pragma once

#include "calendar/Calendar.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class ModelContext;

// Items travel as CSV in one fixed vocabulary of 18 French columns ("Nom" to "État"). This
// namespace holds that vocabulary (columns()), the template file, the parser with its column
// recognition and cell readers, and the import with its dry run (preview()). The settings'
// import sheet calls preview() and then importCSV() on the same bytes; what the preview counts
// and lists is exactly what the import then does. The CSV export is DataTransferService::csv().
//
// Every failure of the parse or the column recognition is an AppError (csvNotUTF8,
// csvHasNoRows, csvMissingColumn); store errors pass through unchanged.
namespace CSVImportService
{

struct Column {
    QString key; // the French header text; identifies the column everywhere
    bool isRequired = false;
    QString example;
    std::optional<QString> note;

    QString localizedName() const;
    std::optional<QString> localizedNote() const;

    bool operator==(const Column&) const = default;
};

// The 18 columns in the order of the template, the export and the CSV guide.
const QList<Column>& columns();

// The template file: the looked-up column names and the examples, every cell quoted, ";"
// between cells, a line feed after each of the two lines; UTF-8 without byte-order mark.
QByteArray templateFile();

struct Parsed {
    QStringList headers; // cells of the first record, trimmed of spaces and tabs
    QList<QStringList> rows; // later records, blank ones removed, cells as read
    QChar delimiter; // ';' or ','

    bool operator==(const Parsed&) const = default;
};

// Column key → position of the header cell that holds it; only found columns appear.
using ColumnIndexes = QHash<QString, qsizetype>;

// Decodes UTF-8 (a leading byte-order mark dropped), chooses the delimiter from the first line
// (',' when it has more commas than semicolons, else ';'), and splits quoted or bare cells at
// CR, LF or CR LF. Throws AppError::csvNotUTF8 or AppError::csvHasNoRows.
Parsed parse(const QByteArray& data);
// Recognises each column's header cell by its looked-up name or its key, whatever the case and
// accents. Throws AppError::csvMissingColumn (with the looked-up name) when "Nom" is missing.
ColumnIndexes columnIndexes(const QStringList& headers);
// headerForms maps the folded form of each header cell to its position (later cells win).
std::optional<qsizetype> headerIndex(const Column& column, const QHash<QString, qsizetype>& headerForms);
// The cell of a column in a row, trimmed of white space; empty when the column or cell is missing.
QString cell(const QString& key, const QStringList& row, const ColumnIndexes& indexes);
// A number written with a comma or a point, other characters ignored ("1 234,50 €" → 1234.5);
// absent when what remains is not one plain number, or is not finite.
std::optional<double> decimal(const QString& text);

// dateOutOfRange: a purchase or expiry year beyond 9999, or a warranty that would end after it.
enum class SkipReason { emptyTitle, duplicateSerial, dateOutOfRange };

const QList<SkipReason>& allSkipReasons();
QString rawValue(SkipReason reason);
std::optional<SkipReason> skipReasonFromRawValue(const QString& text);
// "sans nom", "numéro de série déjà connu", "date au-delà de l’an 9999", looked up in the core
// string table.
QString localizedDescription(SkipReason reason);

// What an import did: items created and rows skipped per reason (reasons that occurred only).
struct Report {
    qint64 created = 0;
    QMap<SkipReason, qint64> skipped;
    // The "Nom" of each row skipped for its dates, in file order.
    QStringList outOfRangeTitles;

    qint64 skippedCount() const;
    // "3 équipement(s) importé(s), 2 ligne(s) ignorée(s). (sans nom : 1, numéro de série déjà connu : 1)",
    // followed by the rows skipped for their dates, by name.
    QString localizedSummary() const;

    bool operator==(const Report&) const = default;
};

// What an import of the same bytes into the same store would do. Each list names the records
// of one kind that it would create, once per folded name, as the first cell gave it.
struct Preview {
    qint64 willCreate = 0;
    QMap<SkipReason, qint64> skipped;
    QStringList newCategories;
    QStringList newBrands;
    QStringList newManufacturers;
    QStringList newVendors;
    QStringList newBuyers; // whole cell texts, not yet split into first and last names
    QStringList newTags;

    qint64 skippedCount() const;
    qint64 newReferentialCount() const;
    bool isEmpty() const { return willCreate == 0; }

    bool operator==(const Preview&) const = default;
};

// The dry run of importCSV(): reads the context, never changes it.
Preview preview(const QByteArray& data, ModelContext& context);

// Creates one item per row that has a title and no serial number already known (store or
// earlier row), matching categories, brands, manufacturers, vendors, buyers and tags by folded
// name (the first match wins) and creating the missing ones; saves the context once.
// `now` is the purchase date of rows without a readable one and the creation date of new
// records; `calendar` counts the warranty months up to "Expiration" and places dates written
// without a time zone (dd/MM/yyyy …) at local midnight.
//
// The import is one unit: when anything fails (a fetch, the save) the context is brought back
// to where it was before the call and the error is raised.
Report importCSV(const QByteArray& data, ModelContext& context, const QDateTime& now, const QString& deviseParDefaut,
    const Calendar& calendar = Calendar::current());

// The date readers of the import, in order: internet date and time, yyyy-MM-dd at midnight UTC,
// then yyyy-MM-dd, dd/MM/yyyy and dd.MM.yyyy at midnight in the calendar's time zone.
std::optional<QDateTime> parseDate(const QString& text, const Calendar& calendar);

// The warranty length of a row: whole months from the purchase to a readable "Expiration"
// cell when there are some, else 24.
qint64 warrantyMonths(const QDateTime& purchaseDate, const QString& expiryCell, const Calendar& calendar);
// Whether a row's dates cannot be kept (DateRange): a year beyond 9999 in either cell, or a
// warranty that would end after it. A day that reads as no date ("01/01/0001") is no reason.
bool datesOutOfRange(const QString& purchaseCell, const QString& expiryCell, const Calendar& calendar);

} // namespace CSVImportService
