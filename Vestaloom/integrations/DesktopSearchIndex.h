// The application's own search index of its items, which the desktop's search queries.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One searchable item: what the desktop shows for a hit and the link that opens it.
struct DesktopSearchEntry {
    QString identifier; // the item's UUID, upper-case
    QString domainIdentifier;
    QString contentType;
    QString title;
    QString displayName;
    QString contentDescription;
    QStringList keywords;
    QString contentURL; // "vestaloom://item/<UUID>", empty when that is no URL

    friend bool operator==(const DesktopSearchEntry&, const DesktopSearchEntry&) = default;
};

// "search-index.json" in the data folder, written whole by each indexing pass (so an item that
// left the store leaves the index) and read by the agent that answers the desktop's search.
// A query matches the entries whose title, display name, description or keywords hold every
// term, ignoring case and accents as the application's own search does, in the index's order.
// A query of more than 32 terms, or with a term over 256 characters, matches nothing.
class DesktopSearchIndex
{
public:
    DesktopSearchIndex() = default;
    explicit DesktopSearchIndex(QList<DesktopSearchEntry> entries);

    static QString fileName() { return QStringLiteral("search-index.json"); }
    static QString filePath();

    static QByteArray encode(const QList<DesktopSearchEntry>& entries);
    // The same for `count` entries that `entryAt` makes one at a time, in order, each needed only
    // until the next is asked for: a large pass never holds all of them beside their text.
    static QByteArray encode(qsizetype count, const std::function<const DesktopSearchEntry&(qsizetype)>& entryAt);
    static std::optional<QList<DesktopSearchEntry>> decode(const QByteArray& bytes);
    // Replaces the file's entries by these, atomically.
    static bool replaceAll(const QString& path, const QList<DesktopSearchEntry>& entries);
    // The same with the entries encoded; a file that already holds them is left alone.
    static bool replaceAll(const QString& path, const QByteArray& encoded);
    // The index of the file; empty when it is missing or unreadable.
    static DesktopSearchIndex load(const QString& path);

    const QList<DesktopSearchEntry>& entries() const { return m_entries; }
    const DesktopSearchEntry* entry(const QString& identifier) const;

    // Identifiers of the matching entries; none for no term.
    QStringList query(const QStringList& terms) const;
    // The same, among the identifiers of an earlier answer.
    QStringList query(const QStringList& terms, const QStringList& among) const;

    // Case and accents folded (TextKit::foldForSearch): what both sides of a match are compared as.
    static QString fold(const QString& text);

private:
    bool matches(qsizetype index, const QStringList& foldedTerms) const;

    QList<DesktopSearchEntry> m_entries;
    QStringList m_haystacks; // folded searchable text per entry
    QHash<QString, qsizetype> m_byIdentifier;
};
