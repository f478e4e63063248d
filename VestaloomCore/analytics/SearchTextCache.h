// Folded copies of record texts for the global search, kept from one search to the next.
#pragma once

#include <QByteArray>
#include <QCollatorSortKey>
#include <QList>
#include <QLocale>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class StandardTextOrder;

// The global search tests each text of each record for the query, ignoring case and diacritics
// (TextKit::localizedStandardContains). Folding a receipt's recognised text costs far more than
// searching it, so each text is folded once and kept with the record's text it came from: a
// later search reuses the fold only while the record still holds that very text (the same
// shared string, or an equal one), so an edited record is folded again and answers never go
// stale. Folded texts are kept as bytes, one short sequence per UTF-16 unit, which preserves
// containment exactly and lets a byte search do the scanning.
//
// The folds of each kind lie end to end in one block of bytes, each followed by a byte no fold
// or query contains, a record's texts side by side and the records in the order of the list
// last searched (almost always the order of the next one): a search runs through long stretches
// of the block at once, and a match never spans two texts. When the list changes, the folds of
// the records still in it follow them and the others are dropped. A change of the current locale
// (which folding follows) empties the cache.
//
// Typing mostly extends or shortens the query: a record known not to contain one of the recent
// queries cannot contain a query that contains that one, and a record known to contain one
// contains every query within it; each record keeps the last query it was searched for in vain
// and the last it was found by, and only the other records are searched again.
//
// The hits are ordered by name: each record also keeps its name's collation key, made again only
// when the name changes, so that ordering thousands of hits compares bytes, not names.
class SearchTextCache
{
public:
    // The query as the cache compares it.
    class Needle
    {
    public:
        explicit Needle(const QString& query);
        // A query that folds to nothing is found nowhere.
        bool isEmpty() const { return m_bytes.isEmpty(); }

    private:
        friend class SearchTextCache;
        QByteArray m_bytes;
        // Given by begin(): 0 for a needle searched without what earlier ones found.
        quint32 m_number = 0;
        // Bit i: the needle numbered m_number - 1 - i occurs in this one.
        quint64 m_contained = 0;
        // Bit i: this one occurs in the needle numbered m_number - 1 - i.
        quint64 m_within = 0;
    };

    static constexpr int kindCount = 7;
    static constexpr int maxTextsPerRecord = 7;

    // The folds of one list of records of one kind, aligned with that list.
    class KindTexts
    {
    public:
        // Gives the record at `record` in the list `text` as its searched text at `position`;
        // absent texts are given as null strings. Every text of every record is given before a
        // search.
        void setText(qsizetype record, int position, const QString& text);
        // Whether every text of the list was last given when the count of value writes stood at
        // `version`: while it still does, the texts kept are the records' own and need not be
        // given again.
        bool givenAt(quint64 version) const { return m_given && m_givenAt == version; }
        void markGiven(quint64 version)
        {
            m_given = true;
            m_givenAt = version;
        }

        // Whether each record of the list has a text that contains the needle (1) or not (0).
        void search(const Needle& needle, std::vector<char>& found);

        // The text last given for the record at `position`.
        const QString& text(qsizetype record, int position) const { return m_texts[size_t(record)][size_t(position)]; }

        // A record's name with its key in `order`, for StandardTextOrder::compare(a, keyA, b, keyB).
        struct Name {
            QString text;
            std::optional<QCollatorSortKey> key;
        };
        // The record's name, keyed anew only when it is not the one last keyed. Stays valid until
        // the list is prepared again.
        const Name& name(qsizetype record, const QString& text, const StandardTextOrder& order);

    private:
        friend class SearchTextCache;
        using Texts = std::array<QString, maxTextsPerRecord>;
        struct Place {
            size_t start = 0; // in the block
            size_t length = 0; // the record's folds with their ends; 0 until first laid out
        };
        struct Record {
            Place place;
            quint32 missed = 0; // the needle last found in none of the texts
            quint32 found = 0; // the needle last found in one of them
            quint8 changed = 0; // bit p: the text at p is not the one folded
        };

        // Lays out anew the records whose texts changed, and the whole block once most of it is
        // no longer used.
        void layOut();
        void append(Record& record, const Texts& texts, const char* previous);
        // The records from `from` to `to`, laid out one after the other, searched in one sweep.
        void sweep(size_t from, size_t to, const QByteArray& needle, std::vector<char>& found) const;

        std::vector<const void*> m_records;
        std::vector<Record> m_data;
        std::vector<Texts> m_texts; // the texts folded, by record
        std::vector<Name> m_names; // by record
        std::vector<char> m_block;
        std::vector<std::pair<size_t, size_t>> m_stretches; // of a search, kept for the next
        size_t m_used = 0; // bytes of the block some record lies in
        bool m_changed = false;
        bool m_given = false; // every text of this list given, at m_givenAt
        quint64 m_givenAt = 0;
    };

    // One cache per thread, like the records it reads.
    static SearchTextCache& forCurrentThread();

    // Numbers a needle for the searches about to be made with it, so that they skip the records
    // that earlier needles already answer for.
    void begin(Needle& needle);

    // Lines up the folds of `kind` with the records about to be searched, in that order.
    KindTexts& prepare(int kind, std::vector<const void*> records);
    template <class Record> KindTexts& prepare(int kind, const QList<Record*>& records)
    {
        // Almost always the list of the last search: it is not copied only to be found equal.
        if (KindTexts* same = unchanged(
                kind, records.size(), [&records](size_t i, const void* kept) { return records[qsizetype(i)] == kept; }))
            return *same;
        return prepare(kind, std::vector<const void*>(records.cbegin(), records.cend()));
    }

    // Forgets every fold (for measurements of a first search).
    void clear();

    // Folds the texts of these records of `kind` on a worker thread (maxTextsPerRecord texts per
    // record, in the order searched; a null text where there is none), and keys their names, for
    // the next search of that kind on any thread to take, in place of the folds it keeps. That
    // search waits for the worker, which is no slower than folding the rest itself. Replaces the
    // folds of the previous call that no search has taken.
    static void foldAhead(
        int kind, std::vector<const void*> records, std::vector<QString> texts, std::vector<QString> names);
    // Waits for the folds of the last foldAhead (for tests and measurements).
    static void waitForFoldsAhead();

    // Folding as the cache stores it, and the byte search over it (an empty needle is found
    // nowhere); exposed for tests.
    static QByteArray foldedBytes(const QString& text);
    static bool containsBytes(const QByteArray& haystack, const QByteArray& needle);

private:
    static constexpr quint32 recentNeedles = 64;

    // The folds of `kind` when they are lined up with the list whose records `equal` compares.
    KindTexts* unchanged(int kind, qsizetype count, const std::function<bool(size_t, const void*)>& equal);
    // Puts the folds made ahead for `kind`, once ready, in place of `texts`.
    static void takeFoldsAhead(int kind, KindTexts& texts);

    std::array<KindTexts, kindCount> m_kinds;
    QLocale m_locale;
    quint32 m_numbered = 0;
    std::array<QByteArray, recentNeedles> m_recent; // by number modulo recentNeedles
};
