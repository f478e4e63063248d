// Test support for the reference-data suites: captured log lines and a store whose fetches fail.
#pragma once

#include "persistence/ModelContainer.h"
#include "persistence/SqliteDatabase.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// Log lines of the "ReferenceDataMigration" category, with their level, captured while alive.
class ReferenceDataLogCapture
{
public:
    struct Line {
        QtMsgType level;
        QString text;
    };

    ReferenceDataLogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&ReferenceDataLogCapture::handle);
    }
    ~ReferenceDataLogCapture() { qInstallMessageHandler(m_previous); }
    ReferenceDataLogCapture(const ReferenceDataLogCapture&) = delete;
    ReferenceDataLogCapture& operator=(const ReferenceDataLogCapture&) = delete;

    const QList<Line>& lines() const { return s_lines; }
    QStringList texts() const
    {
        QStringList out;
        for (const Line& line : s_lines)
            out << line.text;
        return out;
    }
    int count(const QString& text) const { return int(texts().count(text)); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && QByteArray(context.category) == "ReferenceDataMigration")
            s_lines.append({ type, message });
    }
    static inline QList<Line> s_lines;
    QtMessageHandler m_previous = nullptr;
};

// Renames the entity's table behind the layer's back, so that a context that has not loaded it
// yet fails to fetch it (as a damaged store would).
inline void breakTable(ModelContainer& container, const QString& entityName)
{
    container.openConnection()->exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_unreadable\"").arg(entityName));
}
