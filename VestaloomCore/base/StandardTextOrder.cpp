// The localised standard order of names, for a pass that compares many of them.
#include "base/StandardTextOrder.h"

#include "text/TextKit.h"

#include <QLocale>

// Same settings as TextKit's first level: numbers by value, case and width ignored.
StandardTextOrder::StandardTextOrder()
    : m_primary(TextKit::collationLocale(QLocale()))
{
    m_primary.setNumericMode(true);
    m_primary.setCaseSensitivity(Qt::CaseInsensitive);
}

int StandardTextOrder::compare(const QString& a, const QString& b) const
{
    if (a == b)
        return 0;
    if (const int order = m_primary.compare(a, b); order != 0)
        return order < 0 ? -1 : 1;
    return TextKit::localizedStandardCompare(a, b);
}

int StandardTextOrder::compare(
    const QString& a, const QCollatorSortKey& keyA, const QString& b, const QCollatorSortKey& keyB) const
{
    // The collator answers an empty name without collating it; keys only stand for the rest.
    if (a == b)
        return 0;
    if (a.isEmpty() || b.isEmpty())
        return compare(a, b);
    if (const int order = keyA.compare(keyB); order != 0)
        return order < 0 ? -1 : 1;
    return TextKit::localizedStandardCompare(a, b);
}
