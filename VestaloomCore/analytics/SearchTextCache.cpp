// Folded copies of record texts for the global search, kept from one search to the next.
#include "analytics/SearchTextCache.h"

#include "base/StandardTextOrder.h"
#include "text/TextKit.h"

#include <QFuture>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{

// Each UTF-16 unit becomes one to three bytes, lead bytes distinct from continuation bytes (the
// UTF-8 scheme applied unit by unit, lone surrogates included). Such a code can only match at
// unit boundaries, so a needle's bytes occur in a text's bytes exactly when its units occur in
// the text's units, which is what QString::contains answers. It never holds kEnd.
void appendUnitBytes(std::vector<char>& out, QStringView text)
{
    // Written to a scratch buffer first: the block grows by what the text takes, not by the
    // most it could take.
    static thread_local std::vector<char> scratch;
    if (scratch.size() < size_t(text.size()) * 3)
        scratch.resize(size_t(text.size()) * 3);
    char* p = scratch.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
    out.insert(out.end(), scratch.data(), p);
}

// Ends each fold in the block: no unit's bytes nor a needle's hold it, so no match spans two texts.
constexpr char kEnd = char(0xFF);
constexpr quint8 kAllTexts = (1u << SearchTextCache::maxTextsPerRecord) - 1;

// The record still holds the text that was folded: the very same shared string (which cannot
// change while the cache holds it too), else an equal one.
bool sameText(const QString& cached, const QString& current)
{
    if (cached.size() != current.size())
        return false;
    if (cached.data_ptr().isSharedWith(current.data_ptr()) && cached.constData() == current.constData())
        return true;
    return cached == current;
}

// Where the needle (at least two bytes) first occurs in the haystack. Many starting places at a
// time are screened by the needle's first two bytes and its last together, which in running text
// rules out nearly all of them; the few left are compared in full. `i` is where the screening
// stopped, or the match.
#if defined(__x86_64__)
__attribute__((target("avx2"))) bool screenWide(const char* haystack, size_t n, const char* needle, size_t m, size_t& i)
{
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i second = _mm256_set1_epi8(needle[1]);
    const __m256i last = _mm256_set1_epi8(needle[m - 1]);
    for (; i + m + 31 <= n; i += 32) {
        const __m256i starts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(haystack + i));
        const __m256i nexts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(haystack + i + 1));
        const __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(haystack + i + m - 1));
        unsigned mask = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi8(starts, first), _mm256_cmpeq_epi8(nexts, second)),
                _mm256_cmpeq_epi8(ends, last))));
        while (mask != 0) {
            const size_t at = i + size_t(__builtin_ctz(mask));
            if (std::memcmp(haystack + at + 1, needle + 1, m - 2) == 0) {
                i = at;
                return true;
            }
            mask &= mask - 1;
        }
    }
    return false;
}

bool hasAvx2()
{
    // Asked on first use, not during static initialisation, when the CPU model may not be read yet.
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported;
}
#endif

// Where the needle first occurs in the haystack; n when it does not (nor when it is empty).
size_t findBytes(const char* haystack, size_t n, const char* needle, size_t m)
{
    if (m == 0 || m > n)
        return n;
    if (m == 1) {
        const void* at = std::memchr(haystack, needle[0], n);
        return at ? size_t(static_cast<const char*>(at) - haystack) : n;
    }
    size_t i = 0;
#if defined(__x86_64__)
    if (hasAvx2() && screenWide(haystack, n, needle, m, i))
        return i;
#endif
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i second = _mm_set1_epi8(needle[1]);
    const __m128i last = _mm_set1_epi8(needle[m - 1]);
    for (; i + m + 15 <= n; i += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + i));
        const __m128i nexts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + i + 1));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + i + m - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(nexts, second)), _mm_cmpeq_epi8(ends, last))));
        while (mask != 0) {
            const size_t at = i + size_t(__builtin_ctz(mask));
            if (std::memcmp(haystack + at + 1, needle + 1, m - 2) == 0)
                return at;
            mask &= mask - 1;
        }
    }
#endif
    // The short rest: place by place.
    for (; i + m <= n; ++i)
        if (haystack[i] == needle[0] && haystack[i + m - 1] == needle[m - 1]
            && std::memcmp(haystack + i + 1, needle + 1, m - 2) == 0)
            return i;
    return n;
}

// The folds a worker makes ahead of a first search, laid out as the search keeps them.
struct FoldsAhead {
    QMutex mutex;
    std::atomic<quint64> generation { 0 }; // a worker folding for an earlier call stops
    bool pending = false; // folds no search has taken yet
    int kind = 0;
    QLocale locale;
    std::shared_ptr<SearchTextCache::KindTexts> texts;
    QFuture<void> worker;
};

// Never destroyed: a worker may still be filling it while the program ends.
FoldsAhead& foldsAhead()
{
    static FoldsAhead* folds = new FoldsAhead;
    return *folds;
}

} // namespace

void SearchTextCache::foldAhead(
    int kind, std::vector<const void*> records, std::vector<QString> texts, std::vector<QString> names)
{
    FoldsAhead& ahead = foldsAhead();
    auto made = std::make_shared<KindTexts>();
    made->m_records = std::move(records);
    made->m_data.resize(made->m_records.size());
    for (KindTexts::Record& record : made->m_data)
        record.changed = kAllTexts;
    made->m_texts.resize(made->m_records.size());
    made->m_names.resize(made->m_records.size());
    made->m_changed = true;
    QMutexLocker lock(&ahead.mutex);
    const quint64 generation = ++ahead.generation;
    ahead.pending = true;
    ahead.kind = kind;
    ahead.locale = QLocale();
    ahead.texts = made;
    ahead.worker = QtConcurrent::run([made, texts = std::move(texts), names = std::move(names), generation, &ahead] {
        const StandardTextOrder order; // a collator of its own: they are not shared between threads
        // About what the texts take once folded, so that the block grows once or twice.
        size_t units = 0;
        for (const QString& text : texts)
            units += size_t(text.size()) + 1;
        made->m_block.reserve(units + units / 8 + made->m_records.size() * maxTextsPerRecord);
        for (size_t r = 0; r < made->m_records.size(); ++r) {
            if (ahead.generation.load(std::memory_order_relaxed) != generation)
                return;
            KindTexts::Texts& kept = made->m_texts[r];
            for (size_t p = 0; p < size_t(maxTextsPerRecord) && r * maxTextsPerRecord + p < texts.size(); ++p)
                kept[p] = texts[r * maxTextsPerRecord + p];
            made->append(made->m_data[r], kept, nullptr);
            if (r < names.size())
                made->m_names[r] = { names[r], order.key(names[r]) };
        }
    });
}

void SearchTextCache::takeFoldsAhead(int kind, KindTexts& texts)
{
    FoldsAhead& ahead = foldsAhead();
    std::shared_ptr<KindTexts> made;
    QFuture<void> worker;
    {
        QMutexLocker lock(&ahead.mutex);
        if (!ahead.pending || ahead.kind != kind)
            return;
        ahead.pending = false;
        if (ahead.locale != QLocale()) {
            ++ahead.generation; // folded for another locale: of no use
            return;
        }
        made = std::move(ahead.texts);
        worker = ahead.worker;
    }
    worker.waitForFinished();
    texts = std::move(*made);
}

void SearchTextCache::waitForFoldsAhead()
{
    FoldsAhead& ahead = foldsAhead();
    QFuture<void> worker;
    {
        QMutexLocker lock(&ahead.mutex);
        worker = ahead.worker;
    }
    worker.waitForFinished();
}

SearchTextCache::Needle::Needle(const QString& query)
    : m_bytes(foldedBytes(query))
{
}

SearchTextCache& SearchTextCache::forCurrentThread()
{
    static thread_local SearchTextCache cache;
    return cache;
}

QByteArray SearchTextCache::foldedBytes(const QString& text)
{
    std::vector<char> bytes;
    appendUnitBytes(bytes, TextKit::foldForSearch(text));
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

bool SearchTextCache::containsBytes(const QByteArray& haystack, const QByteArray& needle)
{
    const size_t n = size_t(haystack.size());
    return findBytes(haystack.constData(), n, needle.constData(), size_t(needle.size())) < n;
}

void SearchTextCache::clear()
{
    for (KindTexts& kind : m_kinds)
        kind = KindTexts();
    m_recent.fill(QByteArray());
}

void SearchTextCache::begin(Needle& needle)
{
    needle.m_number = ++m_numbered;
    needle.m_contained = 0;
    needle.m_within = 0;
    for (quint32 i = 0; i < recentNeedles && i + 1 < needle.m_number; ++i) {
        const QByteArray& earlier = m_recent[(needle.m_number - 1 - i) % recentNeedles];
        if (earlier.isEmpty())
            continue;
        if (needle.m_bytes.contains(earlier))
            needle.m_contained |= quint64(1) << i;
        if (earlier.contains(needle.m_bytes))
            needle.m_within |= quint64(1) << i;
    }
    m_recent[needle.m_number % recentNeedles] = needle.m_bytes;
}

SearchTextCache::KindTexts& SearchTextCache::prepare(int kind, std::vector<const void*> records)
{
    if (const QLocale current; current != m_locale) {
        clear();
        m_locale = current;
    }
    KindTexts& texts = m_kinds[size_t(kind)];
    takeFoldsAhead(kind, texts);
    if (records == texts.m_records)
        return texts;

    // The list changed: carry over the folds of the records still in it, in their new places.
    std::unordered_map<const void*, size_t> previous;
    previous.reserve(texts.m_records.size());
    for (size_t i = 0; i < texts.m_records.size(); ++i)
        previous.emplace(texts.m_records[i], i);
    std::vector<KindTexts::Record> data(records.size());
    std::vector<KindTexts::Texts> kept(records.size());
    std::vector<KindTexts::Name> names(records.size());
    texts.m_used = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto found = previous.find(records[i]);
        if (found == previous.end()) {
            data[i].changed = kAllTexts;
            continue;
        }
        data[i] = texts.m_data[found->second];
        kept[i] = std::move(texts.m_texts[found->second]);
        names[i] = std::exchange(texts.m_names[found->second], {});
        texts.m_used += data[i].place.length;
        // A record listed twice is laid out twice: each place is kept by one record only.
        texts.m_data[found->second] = {};
        texts.m_data[found->second].changed = kAllTexts;
        if (data[i].place.length == 0)
            data[i].changed = kAllTexts;
    }
    texts.m_records = std::move(records);
    texts.m_data = std::move(data);
    texts.m_texts = std::move(kept);
    texts.m_names = std::move(names);
    texts.m_changed = true;
    texts.m_given = false;
    return texts;
}

SearchTextCache::KindTexts* SearchTextCache::unchanged(
    int kind, qsizetype count, const std::function<bool(size_t, const void*)>& equal)
{
    if (QLocale() != m_locale)
        return nullptr;
    KindTexts& texts = m_kinds[size_t(kind)];
    takeFoldsAhead(kind, texts);
    if (size_t(count) != texts.m_records.size())
        return nullptr;
    for (size_t i = 0; i < texts.m_records.size(); ++i)
        if (!equal(i, texts.m_records[i]))
            return nullptr;
    return &texts;
}

void SearchTextCache::KindTexts::setText(qsizetype record, int position, const QString& text)
{
    QString& kept = m_texts[size_t(record)][size_t(position)];
    if (sameText(kept, text))
        return;
    kept = text;
    m_data[size_t(record)].changed |= quint8(1u << position);
    m_changed = true;
}

const SearchTextCache::KindTexts::Name& SearchTextCache::KindTexts::name(
    qsizetype record, const QString& text, const StandardTextOrder& order)
{
    Name& kept = m_names[size_t(record)];
    if (!kept.key || !sameText(kept.text, text))
        kept = { text, order.key(text) };
    return kept;
}

void SearchTextCache::KindTexts::append(Record& record, const Texts& texts, const char* previous)
{
    const size_t start = m_block.size();
    if (!previous) {
        for (const QString& text : texts) {
            if (!text.isEmpty())
                appendUnitBytes(m_block, TextKit::foldForSearch(text));
            m_block.push_back(kEnd);
        }
    } else {
        // The unchanged folds are copied from the record's previous place, which the block's
        // growth may move: they are gathered first.
        std::vector<char> laid;
        for (size_t p = 0; p < texts.size(); ++p) {
            const char* end = static_cast<const char*>(std::memchr(previous, kEnd, record.place.length));
            if ((record.changed >> p & 1) == 0)
                laid.insert(laid.end(), previous, end);
            else if (!texts[p].isEmpty())
                appendUnitBytes(laid, TextKit::foldForSearch(texts[p]));
            laid.push_back(kEnd);
            previous = end + 1;
        }
        m_block.insert(m_block.end(), laid.begin(), laid.end());
    }
    m_used -= record.place.length;
    record.place = { start, m_block.size() - start };
    m_used += record.place.length;
    record.changed = 0;
    record.missed = 0;
    record.found = 0;
}

void SearchTextCache::KindTexts::layOut()
{
    if (!m_changed)
        return;
    m_changed = false;
    // Fresh memory is slow to come by: the block grows once by about what the folds will take
    // (mostly one byte per unit), rather than step by step.
    size_t units = 0;
    for (size_t r = 0; r < m_data.size(); ++r)
        if (m_data[r].changed != 0)
            for (const QString& text : m_texts[r])
                units += size_t(text.size()) + 1;
    if (const size_t needed = m_block.size() + units + units / 8; needed > m_block.capacity())
        m_block.reserve(std::max(needed, 2 * m_block.capacity()));
    for (size_t r = 0; r < m_data.size(); ++r) {
        Record& record = m_data[r];
        if (record.changed == 0)
            continue;
        if (record.place.length == 0)
            append(record, m_texts[r], nullptr);
        else
            append(record, m_texts[r], m_block.data() + record.place.start);
    }
    // Edits and dropped records leave their old places unused: once they could outnumber the
    // used ones, the block is laid out again in the list's order.
    if (m_block.size() <= 2 * m_used + (size_t(1) << 16))
        return;
    std::vector<char> block;
    block.reserve(m_used);
    for (Record& record : m_data) {
        const size_t start = block.size();
        block.insert(block.end(), m_block.begin() + qsizetype(record.place.start),
            m_block.begin() + qsizetype(record.place.start + record.place.length));
        record.place.start = start;
    }
    m_block = std::move(block);
}

void SearchTextCache::KindTexts::sweep(size_t from, size_t to, const QByteArray& needle, std::vector<char>& found) const
{
    const char* block = m_block.data();
    size_t at = m_data[from].place.start;
    const size_t end = m_data[to - 1].place.start + m_data[to - 1].place.length;
    size_t r = from;
    while (at < end) {
        const size_t match = at + findBytes(block + at, end - at, needle.constData(), size_t(needle.size()));
        if (match >= end)
            return;
        while (m_data[r].place.start + m_data[r].place.length <= match)
            ++r;
        found[r] = 1;
        // The record is found: the search goes on with the next one.
        at = m_data[r].place.start + m_data[r].place.length;
        ++r;
    }
}

void SearchTextCache::KindTexts::search(const Needle& needle, std::vector<char>& found)
{
    found.assign(m_records.size(), 0);
    if (needle.isEmpty())
        return;
    layOut();
    const quint32 number = needle.m_number;
    const auto answeredBy = [number](quint32 earlier, quint64 bits) {
        const quint32 back = number - earlier - 1;
        return earlier != 0 && back < recentNeedles && (bits >> back & 1) != 0;
    };
    // Records no recent needle answers for are searched, in stretches laid out one after the other.
    std::vector<std::pair<size_t, size_t>>& stretches = m_stretches;
    stretches.clear();
    for (size_t r = 0; r < m_data.size(); ++r) {
        const Record& record = m_data[r];
        if (answeredBy(record.missed, needle.m_contained))
            continue;
        if (answeredBy(record.found, needle.m_within)) {
            found[r] = 1;
            continue;
        }
        if (!stretches.empty() && stretches.back().second == r) {
            const Record& last = m_data[r - 1];
            if (last.place.start + last.place.length == record.place.start) {
                stretches.back().second = r + 1;
                continue;
            }
        }
        stretches.emplace_back(r, r + 1);
    }
    for (const auto& [from, to] : stretches)
        sweep(from, to, needle.m_bytes, found);
    if (number == 0)
        return;
    for (const auto& [from, to] : stretches)
        for (size_t r = from; r < to; ++r)
            (found[r] ? m_data[r].found : m_data[r].missed) = number;
}
