// Folded copies of record texts for the global search, kept from one search to the next.
#pragma once

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <array>
#include <vector>

// The global search tests each text of each record for the query, ignoring case and diacritics
// (TextKit::localizedStandardContains). Folding a receipt's recognised text costs far more than
// searching it, so each text is folded once and kept with the record's text it came from: a
// later search reuses the fold only while the record still holds that very text (the same
// shared string, or an equal one), so an edited record is folded again and answers never go
// stale. Folded texts are kept as bytes, one short sequence per UTF-16 unit, which preserves
// containment exactly and lets a byte search do the scanning.
//
// The folds of each kind are kept side by side in the order of the list last searched, which is
// almost always the order of the next one; when the list changes, the folds of the records still
// in it follow them and the others are dropped. A change of the current locale (which folding
// follows) empties the cache.
//
// Typing mostly extends or shortens the query: a text known not to contain one of the recent
// queries cannot contain a query that contains that one, so each fold keeps the query it was last
// searched for in vain, and only the other texts are searched again.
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
    };

    static constexpr int kindCount = 7;
    static constexpr int maxTextsPerRecord = 7;

    // The folds of one list of records of one kind, aligned with that list.
    class KindTexts
    {
    public:
        // Whether `text`, the searched text at `position` of the record at `record` in the
        // list, contains the needle.
        bool contains(qsizetype record, int position, const QString& text, const Needle& needle);

    private:
        friend class SearchTextCache;
        struct Fold {
            QString text;
            QByteArray folded;
            quint32 missed = 0; // the needle `folded` was last found not to contain
        };
        std::vector<const void*> m_records;
        std::vector<Fold> m_folds; // maxTextsPerRecord per record
    };

    // One cache per thread, like the records it reads.
    static SearchTextCache& forCurrentThread();

    // Numbers a needle for the searches about to be made with it, so that they skip the texts an
    // earlier needle it contains was not found in.
    void begin(Needle& needle);

    // Lines up the folds of `kind` with the records about to be searched, in that order.
    KindTexts& prepare(int kind, std::vector<const void*> records);

    // Forgets every fold (for measurements of a first search).
    void clear();

    // Folds the texts of these records of `kind` on a worker thread (maxTextsPerRecord texts per
    // record, in the order searched; a null text where there is none), for the next search of that
    // kind on any thread to take, in place of the folds it keeps. That search waits for the worker,
    // which is no slower than folding the rest itself. Replaces the folds of the previous call that
    // no search has taken.
    static void foldAhead(int kind, std::vector<const void*> records, std::vector<QString> texts);
    // Waits for the folds of the last foldAhead (for tests and measurements).
    static void waitForFoldsAhead();

    // Folding as the cache stores it, and the byte search over it (an empty needle is found
    // nowhere); exposed for tests.
    static QByteArray foldedBytes(const QString& text);
    static bool containsBytes(const QByteArray& haystack, const QByteArray& needle);

private:
    static constexpr quint32 recentNeedles = 64;

    // Puts the folds made ahead for `kind`, once ready, in place of `texts`.
    static void takeFoldsAhead(int kind, KindTexts& texts);

    std::array<KindTexts, kindCount> m_kinds;
    QLocale m_locale;
    quint32 m_numbered = 0;
    std::array<QByteArray, recentNeedles> m_recent; // by number modulo recentNeedles
};
