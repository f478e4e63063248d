// A writer of pretty-printed JSON text with exact bytes.
#include "transfer/JsonWriter.h"

#include "transfer/ArchiveCodingError.h"
#include "transfer/InternetDate.h"

#include <QtGlobal>
#include <charconv>
#include <cmath>

JsonWriter::JsonWriter() = default;

JsonWriter::JsonWriter(int indentLevel)
    : m_baseIndent(indentLevel)
{
}

void JsonWriter::newline()
{
    m_out.push_back('\n');
    m_out.append(size_t(2 * (m_baseIndent + int(m_levels.size()))), ' ');
}

void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    Q_ASSERT(!level.isObject); // a member needs its key first
    if (!level.empty)
        m_out.push_back(',');
    level.empty = false;
    newline();
}

void JsonWriter::beginObject()
{
    beforeValue();
    m_out.push_back('{');
    m_levels.push_back(Level { true, true, {} });
}

void JsonWriter::endObject()
{
    Q_ASSERT(!m_levels.empty() && m_levels.back().isObject && !m_afterKey);
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty)
        newline();
    m_out.push_back('}');
}

void JsonWriter::beginArray()
{
    beforeValue();
    m_out.push_back('[');
    m_levels.push_back(Level { false, true, {} });
}

void JsonWriter::endArray()
{
    Q_ASSERT(!m_levels.empty() && !m_levels.back().isObject);
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty)
        newline();
    m_out.push_back(']');
}

void JsonWriter::key(std::string_view name)
{
    Q_ASSERT(!m_levels.empty() && m_levels.back().isObject && !m_afterKey);
    Level& level = m_levels.back();
    Q_ASSERT(level.empty || level.lastKey < name); // keys are written in ascending order
#ifndef QT_NO_DEBUG
    level.lastKey.assign(name);
#endif
    if (!level.empty)
        m_out.push_back(',');
    level.empty = false;
    newline();
    m_out.push_back('"');
    m_out.append(name); // the format's keys need no escaping
    m_out.append("\" : ");
    m_afterKey = true;
}

void JsonWriter::value(const QString& text)
{
    beforeValue();
    // UTF-16 to UTF-8 and escaping in one pass, straight into the output.
    static const char hex[] = "0123456789abcdef";
    m_out.push_back('"');
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = p + text.size();
    for (; p < end; ++p) {
        char32_t c = *p;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\' && c != '/') {
                m_out.push_back(char(c));
                continue;
            }
            switch (c) {
            case '"':
                m_out.append("\\\"");
                break;
            case '\\':
                m_out.append("\\\\");
                break;
            case '/':
                m_out.append("\\/");
                break;
            case '\b':
                m_out.append("\\b");
                break;
            case '\f':
                m_out.append("\\f");
                break;
            case '\n':
                m_out.append("\\n");
                break;
            case '\r':
                m_out.append("\\r");
                break;
            case '\t':
                m_out.append("\\t");
                break;
            default:
                m_out.append("\\u00");
                m_out.push_back(hex[c >> 4]);
                m_out.push_back(hex[c & 0xF]);
            }
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        if (c < 0x800) {
            m_out.push_back(char(0xC0 | (c >> 6)));
            m_out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            m_out.push_back(char(0xE0 | (c >> 12)));
            m_out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            m_out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            m_out.push_back(char(0xF0 | (c >> 18)));
            m_out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            m_out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            m_out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    m_out.push_back('"');
}

void JsonWriter::value(qint64 number)
{
    beforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, result.ptr);
}

void JsonWriter::value(double number)
{
    if (!std::isfinite(number))
        throw ArchiveCodingError(
            QStringLiteral("Impossible d’écrire l’archive : un montant n’est pas un nombre fini."));
    beforeValue();
    // Shortest text that reads back as the same double: 899, 1234.5, 1e-05.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_out.append(buffer, result.ptr);
}

void JsonWriter::value(bool flag)
{
    beforeValue();
    m_out.append(flag ? "true" : "false");
}

void JsonWriter::value(const QUuid& id)
{
    beforeValue();
    m_out.push_back('"');
    m_out.append(formatUuid(id));
    m_out.push_back('"');
}

void JsonWriter::value(const QDateTime& instant)
{
    std::string text = formatDate(instant);
    beforeValue();
    m_out.push_back('"');
    m_out.append(text);
    m_out.push_back('"');
}

void JsonWriter::nullValue()
{
    beforeValue();
    m_out.append("null");
}

void JsonWriter::rawValue(std::string_view json)
{
    beforeValue();
    m_out.append(json);
}

std::string JsonWriter::formatUuid(const QUuid& id)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = id.toRfc4122();
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        const uchar b = uchar(bytes[i]);
        text.push_back(hex[b >> 4]);
        text.push_back(hex[b & 0xF]);
    }
    return text;
}

std::string JsonWriter::formatDate(const QDateTime& instant)
{
    std::optional<std::string> text = InternetDate::format(instant);
    if (!text)
        throw ArchiveCodingError(instant.isValid()
                ? QStringLiteral("Impossible d’écrire l’archive : une date est hors de la plage des années 1 à 9999.")
                : QStringLiteral("Impossible d’écrire l’archive : une date est invalide."));
    return std::move(*text);
}
