// The CSV export of items in the 18 columns of the CSV vocabulary.
#include "transfer/DataTransferService.h"

#include "model/Buyer.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/WarrantyItem.h"
#include "transfer/CNumber.h"
#include "transfer/CSVCell.h"
#include "transfer/CSVColumn.h"
#include "transfer/CSVImportService.h"
#include "transfer/InternetDate.h"

namespace DataTransferService
{

namespace
{

// Plain decimal text, never an exponent, so the CSV reader gives the same number back
// (899 → 899.0, 1e-05 → 0.00001). A value that is not finite has no text: an empty cell, which
// the reader takes as no value.
QString amount(double value)
{
    return QString::fromStdString(CNumber::plainText(value));
}

QString optionalAmount(const std::optional<double>& value)
{
    return value ? amount(*value) : QString();
}

QString date(const QDateTime& instant)
{
    return QString::fromStdString(InternetDate::format(instant).value_or(std::string()));
}

} // namespace

QByteArray csv(const QList<WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar)
{
    const QChar separator(u';');
    QString text;
    {
        QStringList header;
        for (const CSVImportService::Column& column : CSVImportService::columns())
            header.append(CSVCell::quoted(column.localizedName()));
        text = header.join(separator);
    }
    text.reserve(text.size() + items.size() * 260);

    QStringList cells;
    for (const WarrantyItem* item : items) {
        const Manufacturer* manufacturer = item->manufacturer();
        const Buyer* buyer = item->buyer();
        QStringList tagNames;
        for (const ItemTag* tag : item->tags())
            tagNames.append(tag->name());
        const std::optional<Repairability> repairability = item->repairability();

        cells = {
            // in the order of CSVColumn::Id
            item->title(),
            item->categoryName(),
            item->brandName(),
            manufacturer ? manufacturer->name() : QString(),
            item->modelNumber().value_or(QString()),
            item->serialNumber().value_or(QString()),
            date(item->purchaseDate()),
            date(item->effectiveExpirationDate(calendar)),
            rawValue(item->status(now, calendar)),
            optionalAmount(item->purchasePrice()),
            amount(item->totalCost()),
            item->currency(),
            item->vendorName(),
            buyer ? buyer->displayName() : QString(),
            tagNames.join(QLatin1Char(',')),
            repairability ? localizedName(*repairability) : QString(),
            optionalAmount(item->replacementValue()),
            localizedName(item->lifecycle()),
        };
        text += QLatin1Char('\n');
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += separator;
            const auto column = CSVColumn::Id(i);
            text += CSVCell::quoted(CSVColumn::holdsFreeText(column) ? CSVCell::guarded(cells[i]) : cells[i]);
        }
    }
    return text.toUtf8();
}

} // namespace DataTransferService
