// ReferenceNameLookup: from the name key of a reference row's name to the oldest row of that key.
#pragma once

#include "text/TextKit.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <vector>

// Rows of one kind are duplicates when the name keys of their names are equal (trimmed, case and
// accents folded in the current locale: TextKit::nameKey). The row a name key stands for is the
// oldest of that key: earliest createdAt, then smallest canonical UUID text. Manufacturers keep no
// creation date, so the UUID text alone orders them. The duplicate merge keeps that row and the
// launch-time pass links items to it.
template <class T> class ReferenceNameLookup
{
public:
    using NameField = QString (T::*)() const;

    ReferenceNameLookup(const QList<T*>& rows, NameField field)
        : m_field(field)
    {
        struct Aged {
            QDateTime createdAt;
            QString idText;
            T* row;
        };
        std::vector<Aged> aged;
        aged.reserve(size_t(rows.size()));
        m_keyOf.reserve(rows.size());
        for (T* row : rows) {
            aged.push_back({ creationDate(*row), TextKit::uuidText(row->id()), row });
            m_keyOf.insert(row, TextKit::nameKey((row->*m_field)()));
        }
        std::stable_sort(aged.begin(), aged.end(), [](const Aged& a, const Aged& b) {
            if (a.createdAt != b.createdAt)
                return a.createdAt < b.createdAt;
            return a.idText < b.idText;
        });
        m_rows.reserve(qsizetype(aged.size()));
        // Older rows are entered first, and an entry already there stays.
        for (const Aged& entry : aged) {
            const QString& key = m_keyOf[entry.row];
            if (!m_rows.contains(key))
                m_rows.insert(key, entry.row);
        }
        m_duplicates = m_rows.size() < qsizetype(aged.size());
    }

    // Whether two of the rows it was built from share a name key.
    bool hasDuplicates() const { return m_duplicates; }

    // The name key of a row; computed once for the rows the lookup was built from.
    QString nameKeyOf(const T& row) const
    {
        const auto known = m_keyOf.constFind(&row);
        return known != m_keyOf.cend() ? *known : TextKit::nameKey((row.*m_field)());
    }

    // The kept row of a name key, or nullptr.
    T* row(const QString& key) const { return m_rows.value(key, nullptr); }
    T* rowForName(const QString& name) const { return row(TextKit::nameKey(name)); }
    // The kept row of the row's own name key (the row itself when it is the oldest of its key).
    T* keptFor(const T& row) const { return this->row(nameKeyOf(row)); }
    // Enters a row made for a key that had none.
    void add(const QString& key, T* row) { m_rows.insert(key, row); }

private:
    static QDateTime creationDate(const T& row)
    {
        if constexpr (requires { row.createdAt(); })
            return row.createdAt();
        else
            return QDateTime(); // all alike, so the identifier text decides
    }

    NameField m_field;
    QHash<QString, T*> m_rows;
    QHash<const T*, QString> m_keyOf;
    bool m_duplicates = false;
};
