// A sort key computed once per row: a collation key for a text, or a number.
#pragma once

#include <QCollator>
#include <QString>
#include <optional>

// Text keys order as TextKit::localizedStandardCompare: the collation key decides (numbers by
// value, case ignored), the full comparison breaks its rare ties.
class ReferenceSortKey
{
public:
    static ReferenceSortKey ofText(const QString& text, const QCollator& collator);
    static ReferenceSortKey ofNumber(double value);

    int compare(const ReferenceSortKey& other) const;

private:
    std::optional<QCollatorSortKey> m_collation;
    QString m_text;
    double m_number = 0;
};

// The collator whose keys ReferenceSortKey compares: the current locale's, as TextKit reads it.
QCollator referenceCollator();
