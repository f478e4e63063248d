// What one save changed, sent by the saving context and merged by the others.
#pragma once

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

struct ChangeNotice {
    enum class Kind { Inserted, Updated, Deleted };
    struct Entry {
        QString entity;
        qint64 pk = 0;
        QUuid id; // the record's `id` when the entity has one
        Kind kind = Kind::Updated;
        QStringList properties; // changed properties (updates only)
    };
    QList<Entry> entries;

    bool isEmpty() const { return entries.isEmpty(); }
    bool touches(const QString& entity) const
    {
        for (const Entry& e : entries)
            if (e.entity == entity)
                return true;
        return false;
    }
};

Q_DECLARE_METATYPE(ChangeNotice)
