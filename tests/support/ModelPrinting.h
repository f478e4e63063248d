// GoogleTest printers for the model's enumerations and the Qt values tests compare.
#pragma once

#include "model/ItemCategory.h"
#include "model/LifecycleStatus.h"
#include "model/RepairCaseKind.h"
#include "model/RepairCaseStatus.h"
#include "model/Repairability.h"
#include "model/SavedItemFilterSort.h"
#include "model/WarrantyKind.h"
#include "model/WarrantyStatus.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <ostream>

// GoogleTest finds these overloads through the namespace of the argument's type and uses them in
// failure messages in place of its default output. Most enumerations print their raw value as
// text, while the Qt values get a readable form with a marker for invalid dates. The Qt printers
// sit behind a macro, so another header that defines it can supply them without a duplicate
// definition.
inline void PrintTo(ItemCategory v, std::ostream* os)
{
    *os << rawValue(v).toStdString();
}
inline void PrintTo(WarrantyStatus v, std::ostream* os)
{
    *os << rawValue(v).toStdString();
}
inline void PrintTo(Repairability v, std::ostream* os)
{
    *os << rawValue(v).toStdString();
}
inline void PrintTo(LifecycleStatus v, std::ostream* os)
{
    *os << rawValue(v).toStdString();
}
inline void PrintTo(WarrantyKind v, std::ostream* os)
{
    *os << rawValue(v).toStdString();
}
inline void PrintTo(RepairCaseKind v, std::ostream* os)
{
    *os << rawValue(v).toStdString();
}
inline void PrintTo(RepairCaseStatus v, std::ostream* os)
{
    *os << rawValue(v).toStdString();
}
inline void PrintTo(SavedItemFilterSort v, std::ostream* os)
{
    *os << rawValue(v).toStdString();
}
// Printed as the enumerator's number, so the value 2 reads "color#2".
inline void PrintTo(WarrantyStatusColor v, std::ostream* os)
{
    *os << "color#" << int(v);
}

#ifndef VESTALOOM_QT_TEST_PRINTERS
#define VESTALOOM_QT_TEST_PRINTERS
inline void PrintTo(const QString& v, std::ostream* os)
{
    *os << '"' << v.toStdString() << '"';
}
// Converted to UTC with milliseconds, so equal instants print alike whatever their zone: noon in
// Paris on 15 June 2025 reads 2025-06-15T10:00:00.000Z.
inline void PrintTo(const QDateTime& v, std::ostream* os)
{
    *os << (v.isValid() ? v.toUTC().toString(Qt::ISODateWithMs).toStdString() : std::string("<invalid date>"));
}
inline void PrintTo(const QUuid& v, std::ostream* os)
{
    *os << v.toString(QUuid::WithoutBraces).toStdString();
}
inline void PrintTo(const QDate& v, std::ostream* os)
{
    *os << (v.isValid() ? v.toString(Qt::ISODate).toStdString() : std::string("<invalid day>"));
}
// Printable ASCII as it is, other bytes as \xHH, the first 256 bytes only.
inline void PrintTo(const QByteArray& v, std::ostream* os)
{
    static const char hex[] = "0123456789abcdef";
    *os << v.size() << " bytes \"";
    for (const char c : v.left(256)) {
        // Plain char may be signed; without the cast a byte such as 0xe9 could be negative and
        // index outside the hex digits.
        const auto byte = static_cast<unsigned char>(c);
        // Quotes and backslashes are escaped too, so they cannot be mistaken for the closing quote
        // or an escape.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\' && byte != '"')
            *os << c;
        else
            *os << "\\x" << hex[byte >> 4] << hex[byte & 0xf];
    }
    *os << (v.size() > 256 ? "\"…" : "\"");
}
#endif
