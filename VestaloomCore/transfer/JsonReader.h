// A strict pull reader of JSON text, for the archive format.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads one JSON document (RFC 8259) from UTF-8 bytes, one token at a time, without building a
// tree. The caller asks for what it expects (an object, a member, a text …) and the reader
// throws ArchiveCodingError, with the position and the member path, on any syntax error,
// invalid UTF-8, lone surrogate escape, or a value of another type than the one asked for.
// Nesting is not recursive and at most maximumDepth deep, so a deeply nested document costs
// neither stack nor memory; error messages stay short whatever the document.
class JsonReader
{
public:
    enum class Type { Null, Boolean, Number, String, Array, Object };

    // Objects and arrays nest at most this deep; the archive needs four levels.
    static constexpr size_t maximumDepth = 64;

    // The bytes must outlive the reader. A leading UTF-8 byte-order mark is skipped.
    explicit JsonReader(std::string_view bytes);

    Type peek(); // type of the next value
    bool consumeNull(); // true (and consumed) when the next value is null

    void beginObject();
    // Reads the next member's key; false (and the object consumed) at its end. The key stays
    // valid until the next call on the reader.
    bool nextMember(std::string_view& key);
    // The same, with the key copied into `key`.
    bool nextMember(std::string& key);
    void beginArray();
    // True when the array has another element; false (and the array consumed) at its end.
    bool nextElement();

    bool readBoolean();
    QString readString();
    // The same text as UTF-8, valid until the next call on the reader (no conversion to QString).
    std::string_view readUtf8String();
    // The same text appended to `utf8`.
    void readUtf8String(std::string& utf8);
    // The number's text as written, checked against the JSON grammar.
    std::string_view readNumberToken();
    // A whole number that fits in 64 bits (1, -3, and also 1.0 or 1e3, which are whole).
    qint64 readInteger();
    // A finite double (an integer token included).
    double readDouble();

    // Skips one value of any kind, checking its syntax (and that every number is finite).
    void skipValue();
    // Checks that only white space follows the document.
    void expectEnd();

    // Throws an ArchiveCodingError naming the current path.
    [[noreturn]] void fail(const QString& reason) const;
    QString path() const;

private:
    void skipWhiteSpace();
    void enterLevel(); // consumes the opening character of a container, within maximumDepth
    char next(); // the next significant character, not consumed; '\0' at the end
    void expect(char c);
    void afterValue();

    // The decoded text of the string token that comes next: a view of the source when it has
    // no escape, else of the scratch buffer.
    std::string_view scanString();

    struct Level {
        bool isObject;
        bool first;
        std::string_view key; // objects: the key being read, as written in the source
        qint64 index; // arrays: the element being read
    };

    std::string_view m_text;
    size_t m_pos = 0;
    std::vector<Level> m_levels;
    std::string m_scratch;
};
