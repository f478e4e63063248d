// Folded copies of record texts for the global search, kept from one search to the next.
#include "analytics/SearchTextCache.h"

#include "text/TextKit.h"

#include <QFuture>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <cstring>
#include <memory>
#include <unordered_map>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{

// Each UTF-16 unit becomes one to three bytes, lead bytes distinct from continuation bytes (the
// UTF-8 scheme applied unit by unit, lone surrogates included). Such a code can only match at
// unit boundaries, so a needle's bytes occur in a text's bytes exactly when its units occur in
// the text's units, which is what QString::contains answers.
QByteArray unitBytes(const QString& text)
{
    QByteArray out;
    out.resize(text.size() * 3);
    char* p = out.data();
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
    out.truncate(p - out.constData());
    return out;
}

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

// Whether the needle (at least two bytes) occurs in the haystack. Many starting places at a
// time are screened by the needle's first and last bytes together, which in running text rules
// out nearly all of them; the few left are compared in full. `i` is where the screening stopped.
#if defined(__x86_64__)
__attribute__((target("avx2"))) bool screenWide(const char* haystack, size_t n, const char* needle, size_t m, size_t& i)
{
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i last = _mm256_set1_epi8(needle[m - 1]);
    for (; i + m + 31 <= n; i += 32) {
        const __m256i starts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(haystack + i));
        const __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(haystack + i + m - 1));
        unsigned mask = unsigned(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(starts, first), _mm256_cmpeq_epi8(ends, last))));
        while (mask != 0) {
            const size_t at = i + size_t(__builtin_ctz(mask));
            if (std::memcmp(haystack + at + 1, needle + 1, m - 2) == 0)
                return true;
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

bool findBytes(const char* haystack, size_t n, const char* needle, size_t m)
{
    size_t i = 0;
#if defined(__x86_64__)
    if (hasAvx2() && screenWide(haystack, n, needle, m, i))
        return true;
#endif
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[m - 1]);
    for (; i + m + 15 <= n; i += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + i + m - 1));
        unsigned mask
            = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        while (mask != 0) {
            const size_t at = i + size_t(__builtin_ctz(mask));
            if (std::memcmp(haystack + at + 1, needle + 1, m - 2) == 0)
                return true;
            mask &= mask - 1;
        }
    }
#endif
    // The short rest (and short texts, such as titles): place by place.
    for (; i + m <= n; ++i)
        if (haystack[i] == needle[0] && haystack[i + m - 1] == needle[m - 1]
            && std::memcmp(haystack + i + 1, needle + 1, m - 2) == 0)
            return true;
    return false;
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

void SearchTextCache::foldAhead(int kind, std::vector<const void*> records, std::vector<QString> texts)
{
    FoldsAhead& ahead = foldsAhead();
    auto made = std::make_shared<KindTexts>();
    made->m_records = std::move(records);
    made->m_folds.resize(made->m_records.size() * maxTextsPerRecord);
    QMutexLocker lock(&ahead.mutex);
    const quint64 generation = ++ahead.generation;
    ahead.pending = true;
    ahead.kind = kind;
    ahead.locale = QLocale();
    ahead.texts = made;
    ahead.worker = QtConcurrent::run([made, texts = std::move(texts), generation, &ahead] {
        for (size_t i = 0; i < texts.size() && i < made->m_folds.size(); ++i) {
            if (ahead.generation.load(std::memory_order_relaxed) != generation)
                return;
            if (!texts[i].isEmpty())
                made->m_folds[i] = { texts[i], foldedBytes(texts[i]) };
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
    return unitBytes(TextKit::foldForSearch(text));
}

bool SearchTextCache::containsBytes(const QByteArray& haystack, const QByteArray& needle)
{
    const size_t n = size_t(haystack.size());
    const size_t m = size_t(needle.size());
    // As the localised containment answers, an empty needle is found nowhere.
    if (m == 0 || m > n)
        return false;
    if (m == 1)
        return std::memchr(haystack.constData(), needle[0], n) != nullptr;
    return findBytes(haystack.constData(), n, needle.constData(), m);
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
    for (quint32 i = 0; i < recentNeedles && i + 1 < needle.m_number; ++i) {
        const QByteArray& earlier = m_recent[(needle.m_number - 1 - i) % recentNeedles];
        if (!earlier.isEmpty() && needle.m_bytes.contains(earlier))
            needle.m_contained |= quint64(1) << i;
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
    std::vector<KindTexts::Fold> folds(records.size() * maxTextsPerRecord);
    for (size_t i = 0; i < records.size(); ++i) {
        const auto found = previous.find(records[i]);
        if (found == previous.end())
            continue;
        for (int p = 0; p < maxTextsPerRecord; ++p)
            folds[i * maxTextsPerRecord + size_t(p)] = texts.m_folds[found->second * maxTextsPerRecord + size_t(p)];
    }
    texts.m_records = std::move(records);
    texts.m_folds = std::move(folds);
    return texts;
}

bool SearchTextCache::KindTexts::contains(qsizetype record, int position, const QString& text, const Needle& needle)
{
    if (text.isEmpty() || needle.isEmpty())
        return false;
    Fold& fold = m_folds[size_t(record) * maxTextsPerRecord + size_t(position)];
    if (!sameText(fold.text, text)) {
        fold.text = text;
        fold.folded = foldedBytes(text);
        fold.missed = 0;
    } else if (const quint32 back = needle.m_number - fold.missed - 1;
               fold.missed != 0 && back < recentNeedles && (needle.m_contained >> back & 1) != 0) {
        return false;
    }
    if (containsBytes(fold.folded, needle.m_bytes))
        return true;
    fold.missed = needle.m_number;
    return false;
}
