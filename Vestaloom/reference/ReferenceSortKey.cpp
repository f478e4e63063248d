/*
 * Builds comparable keys for texts and numbers, so that sorting many rows does not collate the
 * same strings repeatedly.
 */
#include "reference/ReferenceSortKey.h"

#include "text/TextKit.h"

#include <QLocale>

QCollator referenceCollator()
{
    QCollator collator(TextKit::collationLocale(QLocale()));
    // Digit runs compare by value: "Item 2" comes before "Item 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

ReferenceSortKey ReferenceSortKey::ofText(const QString& text, const QCollator& collator)
{
    ReferenceSortKey key;
    key.m_collation = collator.sortKey(text);
    key.m_text = text;
    return key;
}

ReferenceSortKey ReferenceSortKey::ofNumber(double value)
{
    ReferenceSortKey key;
    key.m_number = value;
    return key;
}

int ReferenceSortKey::compare(const ReferenceSortKey& other) const
{
    // Both keys must come from equally configured collators. Without two collation keys the
    // numbers decide, and a text key's number is 0.
    if (m_collation && other.m_collation) {
        if (const int order = m_collation->compare(*other.m_collation); order != 0)
            return order < 0 ? -1 : 1;
        return m_text == other.m_text ? 0 : TextKit::localizedStandardCompare(m_text, other.m_text);
    }
    return m_number < other.m_number ? -1 : (other.m_number < m_number ? 1 : 0);
}
