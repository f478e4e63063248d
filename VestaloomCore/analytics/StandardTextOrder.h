// The localised standard order of names, for a pass that compares many of them.
#pragma once

#include <QCollator>
#include <QString>

// Answers exactly as TextKit::localizedStandardCompare (-1, 0 or 1), but keeps the collator of
// the current locale for its whole life instead of finding it on every comparison: sorting a few
// thousand names then costs a few milliseconds. Most pairs differ at the first level (letters and
// numbers, case ignored); the rest are handed to TextKit itself.
class StandardTextOrder
{
public:
    StandardTextOrder(); // the current locale, as TextKit reads it

    int compare(const QString& a, const QString& b) const;
    bool lessThan(const QString& a, const QString& b) const { return compare(a, b) < 0; }

private:
    QCollator m_primary;
};
