// A writer of pretty-printed JSON text with exact bytes.
#include "transfer/JsonWriter.h"

#include "transfer/ArchiveCodingError.h"
#include "transfer/InternetDate.h"

#include <QtGlobal>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

// Writes JSON text into one growing block, addressed by raw pointers so that most writes are a
// bounds check and a copy. Each value first passes through beforeValue(), which adds the comma and
// line break an array element needs, while key() does the same for a member and sets m_afterKey so
// that its value stays on the line. The stack of levels gives the indentation and remembers
// whether a container is still empty. Calls must nest properly, with one key before each member's
// value; this is only asserted. The text leaves through take(), or piecemeal through flushTo().
JsonWriter::JsonWriter() = default;

JsonWriter::JsonWriter(int indentLevel)
    : m_baseIndent(indentLevel)
{
}

JsonWriter::~JsonWriter() = default;

QByteArray JsonWriter::take()
{
    m_out.resize(m_at - m_begin); // a smaller size keeps the block: nothing is copied
    // With the pointers cleared, the next write allocates a new block instead of reaching into the
    // one handed over.
    m_begin = m_at = m_end = nullptr;
    return std::move(m_out);
}

// The text is dropped even when the device refuses it, so a false result cannot be retried. The
// block is kept for reuse, and commas stay right across pieces because they depend on the levels
// and not on the text.
bool JsonWriter::flushTo(QIODevice& device)
{
    const qint64 size = m_at - m_begin;
    const bool written = size == 0 || device.write(m_begin, size) == size;
    m_at = m_begin;
    return written;
}

// `bytes` is the total capacity wanted, not an addition to the text already written, hence the
// subtraction.
void JsonWriter::reserve(qsizetype bytes)
{
    if (m_end - m_begin < bytes)
        grow(bytes - (m_at - m_begin));
}

// More than doubles the block, so that many small writes cause few moves: a first request for 10
// bytes gives 256, the next growth at least 768. The resize may move the block, so the three
// pointers are rebuilt from the saved length, and a pointer got from room() earlier is no longer
// valid.
void JsonWriter::grow(qsizetype bytes)
{
    const qsizetype used = m_at - m_begin;
    const qsizetype capacity = std::max<qsizetype>(used + bytes, 2 * (m_end - m_begin) + 256);
    m_out.resize(capacity); // the new bytes are left uninitialised
    m_begin = m_out.data();
    m_at = m_begin + used;
    m_end = m_begin + capacity;
}

// Indents by the levels open at the call: with a base of 1 and one open container, 4 spaces. The
// end methods therefore pop their level first, which aligns the closing bracket with the line that
// opened it.
void JsonWriter::newline()
{
    const size_t indent = size_t(2 * (m_baseIndent + int(m_levels.size())));
    char* out = room(qsizetype(indent) + 1);
    *out = '\n';
    std::memset(out + 1, ' ', indent);
    m_at += indent + 1;
}

void JsonWriter::beforeValue()
{
    // A member's comma and line break were written by key(), so its value only clears the flag.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    Q_ASSERT(!level.isObject); // a member needs its key first
    if (!level.empty)
        put(',');
    level.empty = false;
    newline();
}

void JsonWriter::beginObject()
{
    beforeValue();
    put('{');
    m_levels.push_back(Level { true, true, {} });
}

void JsonWriter::endObject()
{
    Q_ASSERT(!m_levels.empty() && m_levels.back().isObject && !m_afterKey);
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty)
        newline();
    put('}');
}

void JsonWriter::beginArray()
{
    beforeValue();
    put('[');
    m_levels.push_back(Level { false, true, {} });
}

void JsonWriter::endArray()
{
    Q_ASSERT(!m_levels.empty() && !m_levels.back().isObject);
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty)
        newline();
    put(']');
}

void JsonWriter::key(std::string_view name)
{
    Q_ASSERT(!m_levels.empty() && m_levels.back().isObject && !m_afterKey);
    Level& level = m_levels.back();
    // The comparison is strict and by bytes: a repeated key trips it too, and "B" comes before
    // "a". lastKey serves this check alone, so it is stored only in debug builds.
    Q_ASSERT(level.empty || level.lastKey < name); // keys are written in ascending order
#ifndef QT_NO_DEBUG
    level.lastKey.assign(name);
#endif
    if (!level.empty)
        put(',');
    level.empty = false;
    newline();
    put('"');
    put(name); // the format's keys need no escaping
    put("\" : ");
    m_afterKey = true;
}

void JsonWriter::value(const QString& text)
{
    beforeValue();
    // UTF-16 to UTF-8 and escaping in one pass, straight into the output: at most six bytes
    // per code unit (\u001f), so one check of the room serves the whole text.
    static const char hex[] = "0123456789abcdef";
    // `out` runs ahead without further checks and m_at is set only at the end. Other characters
    // need less than the six bytes counted: three at most for one unit, four for a surrogate pair,
    // which is two units.
    char* out = room(6 * text.size() + 2);
    *out++ = '"';
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = p + text.size();
    for (; p < end; ++p) {
        char32_t c = *p;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\' && c != '/') {
                *out++ = char(c);
                continue;
            }
            *out++ = '\\';
            switch (c) {
            case '"':
            case '\\':
            case '/':
                *out++ = char(c);
                break;
            case '\b':
                *out++ = 'b';
                break;
            case '\f':
                *out++ = 'f';
                break;
            case '\n':
                *out++ = 'n';
                break;
            case '\r':
                *out++ = 'r';
                break;
            case '\t':
                *out++ = 't';
                break;
            default:
                *out++ = 'u';
                *out++ = '0';
                *out++ = '0';
                *out++ = hex[c >> 4];
                *out++ = hex[c & 0xF];
            }
            continue;
        }
        // The bound on p + 1 keeps a high half at the very end from reading past the text; it then
        // falls to the next branch and is replaced.
        if (c >= 0xD800 && c <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    *out++ = '"';
    m_at = out;
}

void JsonWriter::value(qint64 number)
{
    beforeValue();
    // The longest value, -9223372036854775808, takes 20 characters.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    put(std::string_view(buffer, size_t(result.ptr - buffer)));
}

void JsonWriter::value(double number)
{
    // Checked before beforeValue(), so a refused number leaves no comma or line break behind.
    if (!std::isfinite(number))
        throw ArchiveCodingError(
            QStringLiteral("Impossible d’écrire l’archive : un montant n’est pas un nombre fini."));
    beforeValue();
    // Shortest text that reads back as the same double: 899, 1234.5, 1e-05.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    put(std::string_view(buffer, size_t(result.ptr - buffer)));
}

void JsonWriter::value(bool flag)
{
    beforeValue();
    put(flag ? "true" : "false");
}

void JsonWriter::value(const QUuid& id)
{
    beforeValue();
    char* out = room(38);
    out[0] = '"';
    writeUuid(id, out + 1);
    out[37] = '"';
    m_at += 38;
}

void JsonWriter::value(const QDateTime& instant)
{
    // Formatted into a local buffer first, for the same reason: when the date is refused the
    // output is unchanged.
    char text[InternetDate::kTextSize];
    if (InternetDate::write(instant, text) == 0)
        dateError(instant);
    beforeValue();
    char* out = room(InternetDate::kTextSize + 2);
    out[0] = '"';
    std::memcpy(out + 1, text, InternetDate::kTextSize);
    out[InternetDate::kTextSize + 1] = '"';
    m_at += InternetDate::kTextSize + 2;
}

void JsonWriter::nullValue()
{
    beforeValue();
    put("null");
}

// The text is copied as it is, without checking or indenting. To line up, it should come from a
// writer built with the number of levels open here: at 2, its members get 2 * (2 + 1) = 6 spaces.
void JsonWriter::rawValue(std::string_view json)
{
    beforeValue();
    put(json);
}

void JsonWriter::writeUuid(const QUuid& id, char* out)
{
    static const char hex[] = "0123456789ABCDEF";
    // The shifts put the high byte of each field first whatever the machine's byte order. Hyphens
    // before bytes 4, 6, 8 and 10 give the groups of 8, 4, 4, 4 and 12 digits.
    const uchar bytes[16] = { uchar(id.data1 >> 24), uchar(id.data1 >> 16), uchar(id.data1 >> 8), uchar(id.data1),
        uchar(id.data2 >> 8), uchar(id.data2), uchar(id.data3 >> 8), uchar(id.data3), id.data4[0], id.data4[1],
        id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6], id.data4[7] };
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = '-';
        *out++ = hex[bytes[i] >> 4];
        *out++ = hex[bytes[i] & 0xF];
    }
}

void JsonWriter::dateError(const QDateTime& instant)
{
    throw ArchiveCodingError(instant.isValid()
            ? QStringLiteral("Impossible d’écrire l’archive : une date est hors de la plage des années 1 à 9999.")
            : QStringLiteral("Impossible d’écrire l’archive : une date est invalide."));
}
