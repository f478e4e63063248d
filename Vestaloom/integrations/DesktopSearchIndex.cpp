// The application's own search index of its items, which the desktop's search queries.
#include "integrations/DesktopSearchIndex.h"

#include "integrations/DesktopServiceFiles.h"
#include "text/TextKit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <cstring>

namespace
{

// The desktop splits what the user types into words: a longer term, or more of them, is no
// search anyone types, and would only cost the agent its time.
constexpr qsizetype maximumTermLength = 256;
constexpr qsizetype maximumTermCount = 32;

// Nothing when the terms are out of bounds: such a query matches no entry.
std::optional<QStringList> foldedTerms(const QStringList& terms)
{
    // The bound counts the terms as they arrive, blank ones included: 32 pass and 33 refuse the
    // whole query.
    if (terms.size() > maximumTermCount)
        return std::nullopt;
    QStringList folded;
    for (const QString& term : terms) {
        // Measured in UTF-16 units before trimming, so even 257 spaces refuse the query instead of
        // being dropped as blank.
        if (term.size() > maximumTermLength)
            return std::nullopt;
        const QString f = DesktopSearchIndex::fold(term.trimmed());
        // Blank terms vanish here. A list of nothing but blanks gives an empty list, not nullopt,
        // and the callers have to handle both.
        if (!f.isEmpty())
            folded.append(f);
    }
    return folded;
}

// Appends the text as a quoted JSON string. One scan of the characters picks the route: a byte
// copy, a UTF-8 encode, or the slow loop that escapes byte by byte.
void appendText(QByteArray& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    bool ascii = true;
    bool plain = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        ascii &= u < 0x80;
        plain &= u >= 0x20 && u != u'"' && u != u'\\';
    }
    if (plain && ascii) {
        // Most texts: one byte per character, copied straight into the buffer.
        const qsizetype start = out.size();
        // The pointer is taken after the resize, which may move the buffer to a new allocation.
        out.resize(start + text.size());
        char* to = out.data() + start;
        for (const QChar c : text)
            *to++ = char(c.unicode());
    } else if (plain) {
        // Encoded straight into the buffer: no converted copy per text.
        QStringEncoder encoder(QStringEncoder::Utf8);
        const qsizetype start = out.size();
        // requiredSpace is an upper bound, so the buffer is grown to that and then cut back to
        // where the encoder stopped. Without the cut, leftover bytes would follow the text.
        out.resize(start + encoder.requiredSpace(text.size()));
        char* end = encoder.appendToBuffer(out.data() + start, text);
        out.truncate(end - out.constData());
    } else {
        // Working on UTF-8 bytes is sound because each byte of a multi-byte character is 0x80 or
        // above, and so cannot be taken for a quote, a backslash or a control character.
        for (const char ch : text.toUtf8()) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += ch;
            } else if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// The key is copied unescaped and brings its own punctuation, such as the leading comma or brace,
// the quotes and the colon. Only the value is escaped.
void appendField(QByteArray& out, const char* key, const QString& value)
{
    out += key;
    appendText(out, value);
}

} // namespace

DesktopSearchIndex::DesktopSearchIndex(QList<DesktopSearchEntry> entries)
    : m_entries(std::move(entries))
{
    // m_haystacks runs parallel to m_entries, and m_byIdentifier holds positions in both, so the
    // entries must not be reordered or removed once this is built.
    m_haystacks.reserve(m_entries.size());
    m_byIdentifier.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const DesktopSearchEntry& e = m_entries[i];
        // A separator no term can hold keeps one field's end from matching into the next.
        m_haystacks.append(
            fold(QStringList { e.title, e.displayName, e.contentDescription, e.keywords.join(QChar(0x1f)) }.join(
                QChar(0x1f))));
        m_byIdentifier.insert(e.identifier, i);
    }
}

QString DesktopSearchIndex::filePath()
{
    return QDir(DesktopServiceFiles::dataFolder()).filePath(fileName());
}

// Entries and search terms both pass through this one fold. Folding only one side differently
// would make matches silently disappear.
QString DesktopSearchIndex::fold(const QString& text)
{
    return TextKit::foldForSearch(text);
}

QByteArray DesktopSearchIndex::encode(const QList<DesktopSearchEntry>& entries)
{
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // the reference handed on would outlive it.
    return encode(entries.size(), [&entries](qsizetype i) -> const DesktopSearchEntry& { return entries[i]; });
}

// entryAt is called once per index, in ascending order, and its reference is used only until the
// next call. With a count of zero it is not called at all, and the result is a valid document with
// an empty items array.
QByteArray DesktopSearchIndex::encode(
    qsizetype count, const std::function<const DesktopSearchEntry&(qsizetype)>& entryAt)
{
    // Written by hand: a full pass writes every item, and a document tree of 100,000 objects
    // costs several times the text itself.
    QByteArray out;
    out.reserve(64 + count * 384);
    // The domain and content type are the same for every entry of a pass: written once.
    const DesktopSearchEntry none;
    const DesktopSearchEntry* e = count > 0 ? &entryAt(0) : &none;
    // Copies, because e moves on to later entries while these stay the values that each one is
    // compared with.
    const QString domain = e->domainIdentifier;
    const QString contentType = e->contentType;
    appendField(out, "{\"version\":1,\"domain\":", domain);
    appendField(out, ",\"contentType\":", contentType);
    out += ",\"items\":[";
    for (qsizetype i = 0; i < count; ++i) {
        // Entry 0 was already fetched for the header, so e still points to it on the first round.
        if (i > 0) {
            e = &entryAt(i);
            out += ',';
        }
        appendField(out, "{\"id\":", e->identifier);
        // Only an entry that differs from the header carries its own value; decode fills in the
        // header's for the others.
        if (e->domainIdentifier != domain)
            appendField(out, ",\"domain\":", e->domainIdentifier);
        if (e->contentType != contentType)
            appendField(out, ",\"contentType\":", e->contentType);
        appendField(out, ",\"title\":", e->title);
        appendField(out, ",\"displayName\":", e->displayName);
        appendField(out, ",\"description\":", e->contentDescription);
        out += ",\"keywords\":[";
        for (qsizetype k = 0; k < e->keywords.size(); ++k) {
            if (k > 0)
                out += ',';
            appendText(out, e->keywords[k]);
        }
        out += ']';
        appendField(out, ",\"url\":", e->contentURL);
        out += '}';
    }
    out += "]}";
    return out;
}

// Gives nullopt when the bytes are not a JSON object with an items array. A faulty single item
// does not fail the whole: missing fields become empty strings.
std::optional<QList<DesktopSearchEntry>> DesktopSearchIndex::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue items = root.value(QLatin1String("items"));
    const QString domain = root.value(QLatin1String("domain")).toString();
    const QString contentType = root.value(QLatin1String("contentType")).toString();
    if (!items.isArray())
        return std::nullopt;
    QList<DesktopSearchEntry> entries;
    const QJsonArray array = items.toArray();
    entries.reserve(array.size());
    for (const QJsonValue& value : array) {
        const QJsonObject o = value.toObject();
        QStringList keywords;
        for (const QJsonValue& k : o.value(QLatin1String("keywords")).toArray())
            keywords.append(k.toString());
        // The fallback applies only where the value is absent or not a string. An empty domain
        // written out because it differs from the header's is therefore read back as empty.
        DesktopSearchEntry e { o.value(QLatin1String("id")).toString(),
            o.value(QLatin1String("domain")).toString(domain),
            o.value(QLatin1String("contentType")).toString(contentType), o.value(QLatin1String("title")).toString(),
            o.value(QLatin1String("displayName")).toString(), o.value(QLatin1String("description")).toString(),
            keywords, o.value(QLatin1String("url")).toString() };
        // An item that is not an object reads as an empty one, has no identifier, and is dropped
        // here.
        if (!e.identifier.isEmpty())
            entries.append(std::move(e));
    }
    return entries;
}

bool DesktopSearchIndex::replaceAll(const QString& path, const QList<DesktopSearchEntry>& entries)
{
    return replaceAll(path, encode(entries));
}

bool DesktopSearchIndex::replaceAll(const QString& path, const QByteArray& encoded)
{
    // A pass over unchanged items (every launch) leaves the file, and the agent reading it, alone.
    // Compared a piece at a time, so that the file's text is never held beside the new one.
    if (QFile file(path); file.size() == encoded.size() && file.open(QIODevice::ReadOnly)) {
        constexpr qint64 piece = 1 << 20;
        // Left uninitialized because only the bytes actually read, the first got of them, are
        // compared.
        QByteArray read(piece, Qt::Uninitialized);
        qint64 at = 0;
        // A mismatch breaks out before at advances, so at stays short of the full size. For 2.5
        // MiB, equal pieces move it to 1, 2 and 2.5 MiB; a difference in the second leaves it at
        // 1. The check of got against the remainder keeps memcmp inside encoded if the file has
        // grown since its size was taken.
        for (qint64 got; at < encoded.size() && (got = file.read(read.data(), piece)) > 0; at += got)
            if (got > encoded.size() - at || memcmp(read.constData(), encoded.constData() + at, size_t(got)) != 0)
                break;
        if (at == encoded.size() && file.atEnd())
            return true;
    }
    return DesktopServiceFiles::writePrivately(path, encoded);
}

// A file that cannot be opened or decoded gives an empty index, which a caller cannot tell from
// one with no items.
DesktopSearchIndex DesktopSearchIndex::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DesktopSearchIndex(decode(file.readAll()).value_or(QList<DesktopSearchEntry> {}));
}

// The pointer leads into m_entries, so it must not be used after the index is gone. An unknown
// identifier gives null.
const DesktopSearchEntry* DesktopSearchIndex::entry(const QString& identifier) const
{
    const auto it = m_byIdentifier.constFind(identifier);
    return it == m_byIdentifier.cend() ? nullptr : &m_entries[*it];
}

// Each term must occur somewhere in the entry, as a substring and in whichever field: "ket" and
// "kitch" together find a title "kettle" with a keyword "kitchen". The terms must be folded
// already, and an empty list would match everything, which is why both queries return before
// calling this.
bool DesktopSearchIndex::matches(qsizetype index, const QStringList& foldedTerms) const
{
    const QString& haystack = m_haystacks[index];
    for (const QString& term : foldedTerms) {
        if (!haystack.contains(term))
            return false;
    }
    return true;
}

// Scans all entries and lists hits in entry order, so an identifier shared by two matching entries
// appears twice.
QStringList DesktopSearchIndex::query(const QStringList& terms) const
{
    const std::optional<QStringList> folded = foldedTerms(terms);
    QStringList hits;
    if (!folded || folded->isEmpty())
        return hits;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (matches(i, *folded))
            hits.append(m_entries[i].identifier);
    }
    return hits;
}

// Narrows an earlier result by looking up just the given identifiers. Their order and repeats are
// kept, and those the index does not know are left out.
QStringList DesktopSearchIndex::query(const QStringList& terms, const QStringList& among) const
{
    const std::optional<QStringList> folded = foldedTerms(terms);
    QStringList hits;
    if (!folded || folded->isEmpty())
        return hits;
    for (const QString& identifier : among) {
        const auto it = m_byIdentifier.constFind(identifier);
        if (it != m_byIdentifier.cend() && matches(*it, *folded))
            hits.append(identifier);
    }
    return hits;
}
