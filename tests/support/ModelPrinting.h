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

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <ostream>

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
inline void PrintTo(const QDateTime& v, std::ostream* os)
{
    *os << (v.isValid() ? v.toUTC().toString(Qt::ISODateWithMs).toStdString() : std::string("<invalid date>"));
}
inline void PrintTo(const QUuid& v, std::ostream* os)
{
    *os << v.toString(QUuid::WithoutBraces).toStdString();
}
#endif
