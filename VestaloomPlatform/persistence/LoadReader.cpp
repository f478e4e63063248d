// The rows of a load, stepped and decoded apart from the objects they become.
#include "persistence/LoadReader.h"

#include "persistence/SqliteDatabase.h"
#include "persistence/ValueCodec.h"

#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace
{
// Large enough that handing a batch over costs little beside reading it, small enough that the
// batches in flight stay in the caches.
constexpr size_t kBatchRows = 512;
constexpr size_t kBatchesInFlight = 6;

// The values of the columns where a load meets the same few texts again and again (kinds,
// currencies, brands, providers): one shared copy of each instead of one allocation per row.
// A column that keeps giving new values is no longer looked at.
class RepeatedValues
{
public:
    // A column that is not NULL.
    QVariant read(const SqliteStatement& row, int column, PropertyType type)
    {
        if (type != PropertyType::Text && type != PropertyType::IntegerList)
            return ValueCodec::readPresent(row, column, type);
        if (size_t(column) >= m_columns.size())
            m_columns.resize(size_t(column) + 1);
        Column& c = m_columns[size_t(column)];
        if (c.distinct > kMostDistinct)
            return ValueCodec::readPresent(row, column, type);
        const QLatin1String bytes = row.columnLatin1(column);
        const std::string_view key(bytes.data(), size_t(bytes.size()));
        if (const auto it = c.seen.find(key); it != c.seen.end())
            return it->second;
        QVariant value = ValueCodec::readPresent(row, column, type);
        if (++c.distinct <= kMostDistinct)
            c.seen.emplace(std::string(key), value);
        else
            c.seen.clear();
        return value;
    }

private:
    static constexpr int kMostDistinct = 256;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    struct Column {
        std::unordered_map<std::string, QVariant, Hash, std::equal_to<>> seen;
        int distinct = 0;
    };
    std::vector<Column> m_columns;
};
} // namespace

// How the columns of one table of records become a row of a batch.
class LoadReader::Decoder
{
public:
    explicit Decoder(const LoadSource& source)
    {
        const EntityDescriptor& e = *source.entity;
        m_slots = size_t(e.attributeCount);
        for (const int pi : *source.columnProperties) {
            const PropertyDescriptor& p = e.properties[size_t(pi)];
            if (p.type == PropertyType::ToOne) {
                m_columns.push_back({ PropertyType::ToOne, m_ones++, false });
                continue;
            }
            // An externally stored value: the column holds the byte count; the bytes load on first read.
            m_columns.push_back(
                { p.externalStorage ? PropertyType::Integer : p.type, size_t(e.slot[size_t(pi)]), p.externalStorage });
        }
    }
    size_t slotCount() const { return m_slots; }
    size_t ones() const { return m_ones; }

    void read(const SqliteStatement& row, QVariant* values, char* loaded, qint64* targets)
    {
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const Column& column = m_columns[c];
            const int at = int(c) + 1;
            if (column.type == PropertyType::ToOne) {
                targets[column.place] = row.columnInt(at); // NULL reads as 0: no link
                continue;
            }
            if (row.isNull(at)) {
                values[column.place] = QVariant();
                loaded[column.place] = 1;
                continue;
            }
            values[column.place] = m_repeated.read(row, at, column.type);
            loaded[column.place] = column.external ? 0 : 1;
        }
    }

private:
    struct Column {
        PropertyType type; // as read; ToOne: a link
        size_t place; // attribute slot, or to-one column
        bool external;
    };
    std::vector<Column> m_columns;
    size_t m_slots = 0;
    size_t m_ones = 0;
    RepeatedValues m_repeated;
};

LoadReader::LoadReader(std::vector<LoadSource> sources, bool onThread)
    : m_sources(std::move(sources))
{
    for (const LoadSource& s : m_sources)
        m_decoders.push_back(s.entity ? std::make_unique<Decoder>(s) : nullptr);
    m_more = !m_sources.empty();
    const size_t batches = onThread ? kBatchesInFlight : 1;
    for (size_t i = 0; i < batches; ++i)
        m_batches.push_back(std::make_unique<LoadBatch>());
    if (!onThread || !m_more)
        return;
    m_filled.assign(batches, nullptr);
    for (const auto& b : m_batches)
        m_free.push_back(b.get());
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the batches are read when asked for, as for a small load.
    }
}

LoadReader::~LoadReader()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_freedOne.notify_one();
    m_thread.join();
}

LoadBatch* LoadReader::next()
{
    if (!m_thread.joinable()) {
        if (!m_more)
            return nullptr;
        m_current = m_batches.front().get();
        m_more = fill(*m_current);
        return m_current;
    }
    std::unique_lock lock(m_mutex);
    if (m_current) {
        m_free.push_back(m_current);
        m_current = nullptr;
        m_freedOne.notify_one();
    }
    m_filledOne.wait(lock, [this] { return m_filledCount > 0 || m_finished; });
    if (m_filledCount == 0)
        return nullptr;
    m_current = m_filled[m_first];
    m_first = (m_first + 1) % m_filled.size();
    --m_filledCount;
    return m_current;
}

void LoadReader::run()
{
    for (;;) {
        LoadBatch* batch = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_freedOne.wait(lock, [this] { return !m_free.empty() || m_stop; });
            if (m_stop)
                break;
            batch = m_free.back();
            m_free.pop_back();
        }
        const bool more = fill(*batch);
        {
            const std::lock_guard lock(m_mutex);
            m_filled[(m_first + m_filledCount) % m_filled.size()] = batch;
            ++m_filledCount;
        }
        m_filledOne.notify_one();
        if (!more)
            break;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_filledOne.notify_one();
}

bool LoadReader::fill(LoadBatch& batch)
{
    const LoadSource& source = m_sources[m_source];
    Decoder* decoder = m_decoders[m_source].get();
    const size_t slotCount = decoder ? decoder->slotCount() : 0;
    const size_t ones = decoder ? decoder->ones() : 1;
    batch.source = m_source;
    batch.rows = 0;
    batch.last = false;
    batch.error = nullptr;
    batch.failedRow.reset();
    batch.pks.resize(kBatchRows);
    batch.targets.resize(kBatchRows * ones);
    // Values moved out by the previous user of the batch are invalid: each row starts absent.
    batch.values.resize(kBatchRows * slotCount);
    batch.loaded.assign(kBatchRows * slotCount, 1);
    SqliteStatement& st = *source.statement;
    try {
        while (batch.rows < kBatchRows) {
            if (!st.step()) {
                batch.last = true;
                break;
            }
            const size_t r = batch.rows;
            batch.pks[r] = st.columnInt(0);
            if (!decoder) {
                batch.targets[r] = st.columnInt(1);
            } else {
                try {
                    decoder->read(st, batch.values.data() + r * slotCount, batch.loaded.data() + r * slotCount,
                        batch.targets.data() + r * ones);
                } catch (...) {
                    batch.failedRow = batch.pks[r];
                    throw;
                }
            }
            ++batch.rows;
        }
    } catch (...) {
        batch.error = std::current_exception();
        return false;
    }
    if (!batch.last)
        return true;
    st.reset();
    ++m_source;
    return m_source < m_sources.size();
}
