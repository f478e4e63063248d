// A writer of pretty-printed JSON text with exact bytes, for the archive format.
#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <string>
#include <string_view>
#include <vector>

// Appends JSON to a byte buffer: one member or element per line, two spaces per level,
// "key" : value, empty containers as [] and {}. Texts are written as UTF-8 with '"', '\\', '/'
// and control characters escaped; UUIDs in upper case; dates as yyyy-MM-ddTHH:mm:ssZ in UTC
// with the fraction of a second dropped. The caller writes the keys of an object in sorted
// order (checked in debug builds).
//
// Throws ArchiveCodingError for a number that is not finite and for a date outside the years
// 1 to 9999, which the format cannot carry.
class JsonWriter
{
public:
    JsonWriter();
    // Starts at the given nesting level (for a document embedded in another one).
    explicit JsonWriter(int indentLevel);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void value(const QString& text);
    void value(qint64 number);
    void value(double number);
    void value(bool flag);
    void value(const QUuid& id);
    void value(const QDateTime& instant);
    void nullValue();

    // Writes a value produced elsewhere (already valid JSON text) in place of a value.
    void rawValue(std::string_view json);

    const std::string& text() const { return m_out; }
    std::string take() { return std::move(m_out); }
    void reserve(size_t bytes) { m_out.reserve(bytes); }

    static std::string formatDate(const QDateTime& instant);
    static std::string formatUuid(const QUuid& id);

private:
    void beforeValue();
    void newline();

    struct Level {
        bool isObject = false;
        bool empty = true;
        std::string lastKey;
    };
    std::string m_out;
    std::vector<Level> m_levels;
    int m_baseIndent = 0;
    bool m_afterKey = false;
};
