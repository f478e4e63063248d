// The localised standard order of names, for a pass that compares many of them.
#pragma once

#include <QCollator>
#include <QCollatorSortKey>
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

    // A key of the first level, for a long pass that compares the same names many times.
    QCollatorSortKey key(const QString& text) const { return m_primary.sortKey(text); }
    // The same answer as compare(a, b), from the names' keys made by key().
    int compare(const QString& a, const QCollatorSortKey& keyA, const QString& b, const QCollatorSortKey& keyB) const;
    QString localeName() const { return m_primary.locale().name(); }

private:
    QCollator m_primary;
};
