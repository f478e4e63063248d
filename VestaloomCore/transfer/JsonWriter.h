// A writer of pretty-printed JSON text with exact bytes, for the archive format.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QUuid>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Appends JSON to the byte array it hands over at the end, without a copy: one member or element
// per line, two spaces per level, "key" : value, empty containers as [] and {}. Texts are written
// as UTF-8 with '"', '\\', '/' and control characters escaped; UUIDs in upper case; dates as
// yyyy-MM-ddTHH:mm:ssZ in UTC with the fraction of a second dropped. The caller writes the keys
// of an object in sorted order (checked in debug builds).
//
// Throws ArchiveCodingError for a number that is not finite and for a date outside the years
// 1 to 9999, which the format cannot carry.
class JsonWriter
{
public:
    JsonWriter();
    // Starts at the given nesting level (for a document embedded in another one).
    explicit JsonWriter(int indentLevel);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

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

    QByteArrayView text() const { return QByteArrayView(m_begin, m_at - m_begin); }
    // Writes the text so far to the device and forgets it, the nesting kept: a large document
    // then goes out in pieces instead of whole in memory. False when the device refused.
    bool flushTo(QIODevice& device);
    // The text written, handed over; the writer is left empty.
    QByteArray take();
    void reserve(qsizetype bytes);

private:
    void beforeValue();
    void newline();
    // Room for `bytes` more at m_at.
    char* room(qsizetype bytes)
    {
        if (m_end - m_at < bytes)
            grow(bytes);
        return m_at;
    }
    void grow(qsizetype bytes);
    static void writeUuid(const QUuid& id, char* out); // 36 bytes
    [[noreturn]] static void dateError(const QDateTime& instant);
    void put(char c)
    {
        *room(1) = c;
        ++m_at;
    }
    void put(std::string_view text)
    {
        std::memcpy(room(qsizetype(text.size())), text.data(), text.size());
        m_at += text.size();
    }

    struct Level {
        bool isObject = false;
        bool empty = true;
        std::string lastKey;
    };
    // Written up to m_at; the bytes from there to m_end are allocated, not yet written.
    QByteArray m_out;
    char* m_begin = nullptr;
    char* m_at = nullptr;
    char* m_end = nullptr;
    std::vector<Level> m_levels;
    int m_baseIndent = 0;
    bool m_afterKey = false;
};
