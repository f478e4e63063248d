// A strict pull reader of JSON text.
#include "transfer/JsonReader.h"

#include "transfer/ArchiveCodingError.h"
#include "transfer/CNumber.h"

#include <charconv>
#include <cmath>

// Walks a byte view with one cursor, m_pos, checking grammar, UTF-8 and nesting as it goes, and
// throws through fail() at the first problem. The caller drives it: a begin call pushes a Level,
// then nextMember() or nextElement() is called before each value until it returns false, which
// pops the level. The value itself must be read or skipped between two such calls, since they
// expect a comma or a closing bracket next. Strings and keys go through scanString(), which
// returns a view of the source or of m_scratch, so a result has to be used or copied before the
// next string is read. The open levels also supply the path shown in error messages.
JsonReader::JsonReader(std::string_view bytes)
    : m_text(bytes)
{
    // The cursor moves past the mark instead of the view being trimmed, so the offsets in messages
    // still count from the first byte given.
    if (m_text.size() >= 3 && m_text.substr(0, 3) == "\xEF\xBB\xBF")
        m_pos = 3;
}

// Joins the levels from the outside in: key "items", element 2, then key "name" gives
// items[2].name. A level whose first key or element is still to come adds nothing, and no deeper
// level can exist below it. Keys appear as written in the source, escapes included.
QString JsonReader::path() const
{
    QString out;
    for (const Level& level : m_levels) {
        if (level.isObject) {
            if (level.first)
                break; // no member read yet
            if (!out.isEmpty())
                out += QLatin1Char('.');
            out += QString::fromUtf8(level.key.data(), qsizetype(level.key.size()));
        } else {
            if (level.first)
                break;
            out += QStringLiteral("[%1]").arg(level.index);
        }
    }
    return out;
}

// The position reported is where the cursor stands at the call, so the methods that test before
// they advance point at the offending character itself.
void JsonReader::fail(const QString& reason) const
{
    // A hostile document can make the path as long as itself; the start of it says enough.
    constexpr qsizetype kShownPath = 120;
    QString where = path();
    if (where.size() > kShownPath)
        where = where.first(kShownPath) + QStringLiteral("…");
    QString message = QStringLiteral("Archive illisible : ") + reason;
    if (!where.isEmpty())
        message += QStringLiteral(" (à « %1 »)").arg(where);
    message += QStringLiteral(", octet %1.").arg(m_pos);
    throw ArchiveCodingError(message);
}

void JsonReader::skipWhiteSpace()
{
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return;
        ++m_pos;
    }
}

// '\0' is returned at the end but also for a NUL byte in the text. A caller that must tell the two
// apart compares m_pos with the size, as peek() does to choose its message.
char JsonReader::next()
{
    skipWhiteSpace();
    return m_pos < m_text.size() ? m_text[m_pos] : '\0';
}

void JsonReader::expect(char c)
{
    if (next() != c || m_pos >= m_text.size())
        fail(QStringLiteral("« %1 » attendu").arg(QLatin1Char(c)));
    ++m_pos;
}

// Decides from the first character alone: "txt" is announced as Boolean and only readBoolean()
// rejects it. Nothing but white space is consumed, so a second peek() gives the same answer.
JsonReader::Type JsonReader::peek()
{
    const char c = next();
    switch (c) {
    case '{':
        return Type::Object;
    case '[':
        return Type::Array;
    case '"':
        return Type::String;
    case 't':
    case 'f':
        return Type::Boolean;
    case 'n':
        return Type::Null;
    default:
        if (c == '-' || (c >= '0' && c <= '9'))
            return Type::Number;
    }
    if (m_pos >= m_text.size())
        fail(QStringLiteral("fin inattendue du texte"));
    fail(QStringLiteral("ce n’est pas du JSON valide"));
}

// No other JSON value starts with 'n', so a wrong spelling is an error here and not a plain false.
// What follows the four letters is left to the next call: in "nullx" the x is refused where a
// comma, a bracket or the end is expected.
bool JsonReader::consumeNull()
{
    if (next() != 'n')
        return false;
    if (m_text.substr(m_pos, 4) != "null")
        fail(QStringLiteral("ce n’est pas du JSON valide"));
    m_pos += 4;
    return true;
}

// The depth is tested before the bracket is consumed and before the caller pushes its Level: with
// 64 levels open, the 65th bracket fails and the message gives its position.
void JsonReader::enterLevel()
{
    if (m_levels.size() >= maximumDepth)
        fail(QStringLiteral("imbrication trop profonde"));
    ++m_pos;
}

void JsonReader::beginObject()
{
    if (next() != '{')
        fail(QStringLiteral("un objet est attendu"));
    enterLevel();
    m_levels.push_back(Level { true, true, {}, 0 });
}

// Needs an object opened by beginObject() as the innermost level. The closing brace is accepted
// only on entry, before any comma is consumed, which is why {"a":1,} fails: after the comma a
// quote is required.
bool JsonReader::nextMember(std::string_view& key)
{
    Level& level = m_levels.back();
    const char c = next();
    if (c == '}') {
        ++m_pos;
        m_levels.pop_back();
        return false;
    }
    if (!level.first) {
        if (c != ',')
            fail(QStringLiteral("« , » ou « } » attendu"));
        ++m_pos;
        if (next() != '"')
            fail(QStringLiteral("une clé est attendue"));
    } else if (c != '"') {
        fail(QStringLiteral("une clé ou « } » est attendue"));
    }
    // next() has left the cursor on the opening quote, so the key's text starts one byte further.
    const size_t start = m_pos + 1;
    key = scanString();
    level.first = false;
    // Taken from the source and not from the `key` view, which may lie in m_scratch and be
    // overwritten by the next escaped string while this level is still open. With the opening
    // quote of "id" at 10, start is 11 and m_pos ends at 14, giving a length of 14 - 1 - 11 = 2.
    level.key = m_text.substr(start, m_pos - 1 - start);
    expect(':');
    return true;
}

bool JsonReader::nextMember(std::string& key)
{
    std::string_view view;
    if (!nextMember(view))
        return false;
    key.assign(view);
    return true;
}

void JsonReader::beginArray()
{
    if (next() != '[')
        fail(QStringLiteral("un tableau est attendu"));
    enterLevel();
    // The index starts at -1 because nextElement() increments it before each element, the first
    // one becoming 0.
    m_levels.push_back(Level { false, true, {}, -1 });
}

// Only says that an element should follow; it does not look at it. In [1,] the comma is consumed
// and true is returned, then the read of the element fails on the bracket, since no value starts
// with one.
bool JsonReader::nextElement()
{
    Level& level = m_levels.back();
    const char c = next();
    if (c == ']') {
        ++m_pos;
        m_levels.pop_back();
        return false;
    }
    if (!level.first) {
        if (c != ',')
            fail(QStringLiteral("« , » ou « ] » attendu"));
        ++m_pos;
    }
    level.first = false;
    ++level.index;
    return true;
}

bool JsonReader::readBoolean()
{
    const char c = next();
    if (c == 't' && m_text.substr(m_pos, 4) == "true") {
        m_pos += 4;
        return true;
    }
    if (c == 'f' && m_text.substr(m_pos, 5) == "false") {
        m_pos += 5;
        return false;
    }
    fail(QStringLiteral("un booléen est attendu"));
}

namespace
{

// Returns -1 for anything but a hexadecimal digit, which readHex4 turns into an error.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Expects a code point that is neither a surrogate nor above U+10FFFF; scanString() has ruled both
// out. For U+00E9, 0xE9 >> 6 is 3 and the low six bits are 0x29, giving the bytes C3 A9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

// Copies nothing until the first escape. From then on the decoded text is built in m_scratch:
// `run` marks the start of the plain bytes not yet copied, and they are appended at each backslash
// and at the closing quote. For a\nb, "a" is copied at the backslash, the line feed is added, and
// "b" is copied at the end.
std::string_view JsonReader::scanString()
{
    if (next() != '"')
        fail(QStringLiteral("une chaîne de caractères est attendue"));
    ++m_pos;
    const size_t size = m_text.size();
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(m_text[i]); };
    const size_t start = m_pos;
    bool escaped = false;
    std::string& utf8 = m_scratch;
    size_t run = m_pos;
    while (true) {
        if (m_pos >= size)
            fail(QStringLiteral("chaîne de caractères non terminée"));
        const unsigned char c = byte(m_pos);
        if (c == '"') {
            const size_t end = m_pos++;
            if (!escaped)
                return m_text.substr(start, end - start);
            utf8.append(m_text.substr(run, end - run));
            return utf8;
        }
        if (c < 0x20)
            fail(QStringLiteral("caractère de contrôle dans une chaîne"));
        if (c < 0x80) {
            if (c != '\\') {
                ++m_pos;
                continue;
            }
            // The scratch buffer is cleared at the first escape only, so later escapes in the same
            // string add to what is already decoded. This is also the moment when a view returned
            // for an earlier escaped string stops being valid.
            if (!escaped) {
                escaped = true;
                utf8.clear();
            }
            utf8.append(m_text.substr(run, m_pos - run));
            if (m_pos + 1 >= size)
                fail(QStringLiteral("chaîne de caractères non terminée"));
            const char e = m_text[m_pos + 1];
            m_pos += 2;
            switch (e) {
            case '"':
                utf8.push_back('"');
                break;
            case '\\':
                utf8.push_back('\\');
                break;
            case '/':
                utf8.push_back('/');
                break;
            case 'b':
                utf8.push_back('\b');
                break;
            case 'f':
                utf8.push_back('\f');
                break;
            case 'n':
                utf8.push_back('\n');
                break;
            case 'r':
                utf8.push_back('\r');
                break;
            case 't':
                utf8.push_back('\t');
                break;
            case 'u': {
                // Reads four digits at the cursor, which is already past the 'u', and checks the
                // length first so that no byte beyond the text is touched. "00e9" accumulates 0,
                // 0, 14, then 14 * 16 + 9 = 233.
                const auto readHex4 = [&]() -> char32_t {
                    if (m_pos + 4 > size)
                        fail(QStringLiteral("séquence \\u incomplète"));
                    char32_t v = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int h = hexValue(m_text[m_pos + size_t(i)]);
                        if (h < 0)
                            fail(QStringLiteral("séquence \\u invalide"));
                        v = v * 16 + char32_t(h);
                    }
                    m_pos += 4;
                    return v;
                };
                char32_t cp = readHex4();
                // A low half cannot come first. A high half must be followed at once by the escape
                // of a low one, and the two make one code point: D83D and DE00 give 0x10000 +
                // (0x3D << 10) + 0x200 = 0x1F600.
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    fail(QStringLiteral("demi-caractère UTF-16 isolé"));
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (m_pos + 2 > size || m_text[m_pos] != '\\' || m_text[m_pos + 1] != 'u')
                        fail(QStringLiteral("demi-caractère UTF-16 isolé"));
                    m_pos += 2;
                    const char32_t low = readHex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        fail(QStringLiteral("demi-caractère UTF-16 isolé"));
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(utf8, cp);
                break;
            }
            default:
                fail(QStringLiteral("séquence d’échappement invalide"));
            }
            // The next plain stretch starts after the whole escape, or the escape's own characters
            // would be copied into the text.
            run = m_pos;
            continue;
        }
        // A multi-byte UTF-8 sequence: shortest form, no surrogates, at most U+10FFFF.
        size_t length = 0;
        // Bounds of the second byte, narrowed for four lead bytes. E0 and F0 need a higher
        // minimum, as smaller values would fit a shorter form; ED stops at 9F, before the
        // surrogates, and F4 at 8F, after which comes 0x110000. Lead bytes C0 and C1, which could
        // only encode ASCII, and stray continuation bytes match no branch.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            fail(QStringLiteral("texte qui n’est pas de l’UTF-8 valide"));
        }
        // Must precede the reads below, which would otherwise run past the text when it stops
        // inside a character.
        if (m_pos + length > size)
            fail(QStringLiteral("texte qui n’est pas de l’UTF-8 valide"));
        const unsigned char second = byte(m_pos + 1);
        if (second < low || second > high)
            fail(QStringLiteral("texte qui n’est pas de l’UTF-8 valide"));
        for (size_t i = 2; i < length; ++i) {
            const unsigned char b = byte(m_pos + i);
            if (b < 0x80 || b > 0xBF)
                fail(QStringLiteral("texte qui n’est pas de l’UTF-8 valide"));
        }
        // The bytes are only stepped over: they belong to the current run and are copied with it
        // if the string has an escape.
        m_pos += length;
    }
}

std::string_view JsonReader::readUtf8String()
{
    return scanString();
}

// Adds to what `utf8` already holds; a caller that wants this text alone passes an empty string.
void JsonReader::readUtf8String(std::string& utf8)
{
    utf8.append(scanString());
}

QString JsonReader::readString()
{
    const std::string_view text = scanString();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Stops at the first character the grammar cannot take, without judging it. In 012 the token is
// "0", because a leading zero stands alone, and the remaining 12 is refused by the next structural
// call. The token views the source, so reading other strings does not disturb it.
std::string_view JsonReader::readNumberToken()
{
    const char first = next();
    const size_t start = m_pos;
    const size_t size = m_text.size();
    const auto digitAt = [&](size_t i) { return i < size && m_text[i] >= '0' && m_text[i] <= '9'; };
    if (first != '-' && !digitAt(m_pos))
        fail(QStringLiteral("un nombre est attendu"));
    if (first == '-')
        ++m_pos;
    if (!digitAt(m_pos))
        fail(QStringLiteral("nombre mal formé"));
    if (m_text[m_pos] == '0') {
        ++m_pos;
    } else {
        while (digitAt(m_pos))
            ++m_pos;
    }
    if (m_pos < size && m_text[m_pos] == '.') {
        ++m_pos;
        if (!digitAt(m_pos))
            fail(QStringLiteral("nombre mal formé"));
        while (digitAt(m_pos))
            ++m_pos;
    }
    if (m_pos < size && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
        ++m_pos;
        if (m_pos < size && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
            ++m_pos;
        if (!digitAt(m_pos))
            fail(QStringLiteral("nombre mal formé"));
        while (digitAt(m_pos))
            ++m_pos;
    }
    return m_text.substr(start, m_pos - start);
}

// Plain digits are converted directly as 64-bit integers, so large values keep every digit instead
// of passing through a double. The other notation goes through a double: 1e3 gives 1000 and 1.5 is
// refused.
qint64 JsonReader::readInteger()
{
    const std::string_view token = readNumberToken();
    if (token.find_first_of(".eE") == std::string_view::npos) {
        qint64 value = 0;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (result.ec != std::errc() || result.ptr != token.data() + token.size())
            fail(QStringLiteral("nombre entier hors de la plage des 64 bits"));
        return value;
    }
    // A number written with a fraction or an exponent is taken when its value is whole.
    const double value = CNumber::parse(token).value_or(std::nan(""));
    // A token that could not be parsed has become NaN, so this test covers it as well as
    // infinities and fractions.
    if (!std::isfinite(value) || std::trunc(value) != value)
        fail(QStringLiteral("un nombre entier est attendu"));
    // The limits are -2^63 and 2^63, both exact as doubles. The first fits in a qint64 and is
    // accepted, the second is one too many, hence the >=. The test has to come before the cast,
    // which is undefined outside this range.
    if (value < -9223372036854775808.0 || value >= 9223372036854775808.0)
        fail(QStringLiteral("nombre entier hors de la plage des 64 bits"));
    return qint64(value);
}

double JsonReader::readDouble()
{
    const std::string_view token = readNumberToken();
    const std::optional<double> value = CNumber::parse(token);
    if (!value || !std::isfinite(*value))
        fail(QStringLiteral("nombre non représentable"));
    return *value;
}

// Loops instead of recursing: m_levels serves as the stack, and the value is finished when its
// size is back to baseDepth. For {"a":[1,2]} it opens the object and the array, reads 1, moves to
// 2, then closes the array and the object in one pass of the inner loop and returns.
void JsonReader::skipValue()
{
    const size_t baseDepth = m_levels.size();
    std::string_view key;
    while (true) {
        // One value.
        switch (peek()) {
        case Type::Object:
            beginObject();
            // When the container is empty this call has already popped it, so the break leaves the
            // switch and goes on as after a scalar. Otherwise the cursor is before the first value
            // and the outer loop reads it.
            if (!nextMember(key))
                break;
            continue;
        case Type::Array:
            beginArray();
            if (!nextElement())
                break;
            continue;
        case Type::String:
            scanString();
            break;
        case Type::Number: {
            // A number no double can hold makes the document unreadable wherever it stands,
            // as in the reference readers.
            const std::string_view token = readNumberToken();
            // An integer of at most 15 characters is far below the largest double, so the
            // conversion is spared. A longer one, or one with an exponent such as 1e999, may
            // overflow and has to be tried.
            if (token.size() > 15 || token.find_first_of(".eE") != std::string_view::npos) {
                const std::optional<double> value = CNumber::parse(token);
                if (!value || !std::isfinite(*value))
                    fail(QStringLiteral("nombre non représentable"));
            }
            break;
        }
        case Type::Boolean:
            readBoolean();
            break;
        case Type::Null:
            consumeNull();
            break;
        }
        // Close every container that ends here, then go on with the next element or member.
        while (m_levels.size() > baseDepth) {
            // One closing bracket may end the last value of its parent too, so this repeats until
            // some container has more to read. It never goes below baseDepth, leaving the caller's
            // own containers open.
            const bool more = m_levels.back().isObject ? nextMember(key) : nextElement();
            if (more)
                break;
        }
        if (m_levels.size() == baseDepth)
            return;
    }
}

// To be called once the outermost value is read; this is what refuses a second value or stray
// characters after it.
void JsonReader::expectEnd()
{
    skipWhiteSpace();
    if (m_pos != m_text.size())
        fail(QStringLiteral("données après la fin du document"));
}
