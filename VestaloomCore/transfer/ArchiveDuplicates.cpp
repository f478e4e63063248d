// The duplicate rule of the archive import: identifier, serial number, business fingerprint.
#include "transfer/DataTransferService.h"

#include "model/WarrantyItem.h"
#include "text/TextKit.h"
#include "transfer/FoldedText.h"

#include <QDate>
#include <QLocale>

namespace DataTransferService
{

// Decides whether an archive record matches an item already held, and names the reason as an enum
// value or as its stored text. duplicateReason() runs its tests from strongest to weakest and
// stops at the first match. Serial numbers and fingerprints are compared only after
// normalizedComparisonText(), on both sides, so case and accents do not separate two texts. A
// value that normalizes to nothing is never compared.
const QList<DuplicateMatchReason>& allDuplicateMatchReasons()
{
    static const QList<DuplicateMatchReason> all { DuplicateMatchReason::identifier, DuplicateMatchReason::serialNumber,
        DuplicateMatchReason::businessFingerprint };
    return all;
}

QString rawValue(DuplicateMatchReason reason)
{
    switch (reason) {
    case DuplicateMatchReason::identifier:
        return QStringLiteral("identifier");
    case DuplicateMatchReason::serialNumber:
        return QStringLiteral("serialNumber");
    case DuplicateMatchReason::businessFingerprint:
        return QStringLiteral("businessFingerprint");
    }
    Q_UNREACHABLE();
    return {};
}

// Searches allDuplicateMatchReasons() for the exact, case-sensitive text, so a reason left out of
// that list could be written but not read back.
std::optional<DuplicateMatchReason> duplicateMatchReasonFromRawValue(const QString& text)
{
    for (DuplicateMatchReason reason : allDuplicateMatchReasons())
        if (rawValue(reason) == text)
            return reason;
    return std::nullopt;
}

QString normalizedComparisonText(const QString& text)
{
    return FoldedText::trimmedWhiteSpace(TextKit::foldCaseAndDiacritics(text, QLocale())).toLower();
}

// All three texts must survive normalization, else there is no fingerprint. "Four", "Bosch", "X1"
// bought on 2024-03-14 UTC give "four|bosch|x1|2024-3-14"; month and day are not padded.
std::optional<QString> fingerprint(const QString& title, const QString& brand,
    const std::optional<QString>& modelNumber, const QDateTime& purchaseDate)
{
    const QString t = normalizedComparisonText(title);
    if (t.isEmpty())
        return std::nullopt;
    const QString b = normalizedComparisonText(brand);
    if (b.isEmpty())
        return std::nullopt;
    const QString m = normalizedComparisonText(modelNumber.value_or(QString()));
    if (m.isEmpty())
        return std::nullopt;
    // Only the UTC day counts, so two times within one UTC day give the same fingerprint.
    const QDate day = purchaseDate.toUTC().date();
    QString out;
    out.reserve(t.size() + b.size() + m.size() + 14);
    out += t;
    out += QLatin1Char('|');
    out += b;
    out += QLatin1Char('|');
    out += m;
    out += QLatin1Char('|');
    out += QString::number(day.year());
    out += QLatin1Char('-');
    out += QString::number(day.month());
    out += QLatin1Char('-');
    out += QString::number(day.day());
    return out;
}

// Each test covers the whole list before the next starts: an identifier match on the last item
// wins over a serial match on the first.
std::optional<DuplicateMatchReason> duplicateReason(const ItemRecord& record, const QList<WarrantyItem*>& items)
{
    for (const WarrantyItem* item : items)
        if (item->id() == record.id)
            return DuplicateMatchReason::identifier;

    const QString serial = normalizedComparisonText(record.serialNumber.value_or(QString()));
    // Without this check, a record with no serial number would match every item that has none.
    if (!serial.isEmpty()) {
        for (const WarrantyItem* item : items)
            if (normalizedComparisonText(item->serialNumber().value_or(QString())) == serial)
                return DuplicateMatchReason::serialNumber;
    }

    const std::optional<QString> print
        = fingerprint(record.title, record.brand, record.modelNumber, record.purchaseDate);
    if (!print)
        return std::nullopt;
    for (const WarrantyItem* item : items) {
        // An item without a fingerprint yields an absent value, which never equals the present one
        // held here.
        if (fingerprint(item->title(), item->brandName(), item->modelNumber(), item->purchaseDate()) == print)
            return DuplicateMatchReason::businessFingerprint;
    }
    return std::nullopt;
}

} // namespace DataTransferService
