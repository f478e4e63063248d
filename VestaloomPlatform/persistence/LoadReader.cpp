// The rows of a load, stepped and decoded apart from the objects they become.
#include "persistence/LoadReader.h"

#include "persistence/SqliteDatabase.h"
#include "persistence/ValueCodec.h"

#include <QThread>

#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace
{
// Large enough that handing a batch over costs little beside reading it, small enough that the
// batches in flight stay in the caches.
constexpr size_t kBatchRows = 512;
constexpr size_t kBatchesInFlight = 6;

// A column of a stepped row: its integer or real, or where its bytes are (texts and blobs).
struct Cell {
    static constexpr qint64 kNull = -2; // `size` of a NULL column
    union {
        qint64 integer;
        double real;
    };
    size_t offset;
    qint64 size;
};

// How a column is read: as its property's type, a link's target, or an externally stored
// value's byte count.
PropertyType readType(const PropertyDescriptor& p)
{
    return p.externalStorage && p.type != PropertyType::ToOne ? PropertyType::Integer : p.type;
}

ValueCodec::ColumnValue valueOf(const Cell& cell, const char* bytes, PropertyType type)
{
    ValueCodec::ColumnValue value;
    if (type == PropertyType::Double)
        value.real = cell.real;
    else
        value.integer = cell.integer;
    value.bytes = cell.size > 0 ? bytes + cell.offset : "";
    value.size = qsizetype(cell.size);
    return value;
}

// The values of the columns where a load meets the same few texts again and again (kinds,
// currencies, brands, providers): one shared copy of each instead of one allocation per row.
// A column that keeps giving new values is no longer looked at.
class RepeatedValues
{
public:
    // A column that is not NULL.
    QVariant read(const ValueCodec::ColumnValue& read, size_t column, PropertyType type)
    {
        if (type != PropertyType::Text && type != PropertyType::IntegerList)
            return ValueCodec::fromColumnValue(read, type);
        if (column >= m_columns.size())
            m_columns.resize(column + 1);
        Column& c = m_columns[column];
        if (c.distinct > kMostDistinct)
            return ValueCodec::fromColumnValue(read, type);
        const std::string_view key(read.bytes, size_t(read.size));
        if (const auto it = c.seen.find(key); it != c.seen.end())
            return it->second;
        QVariant value = ValueCodec::fromColumnValue(read, type);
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
            m_columns.push_back({ readType(p), size_t(e.slot[size_t(pi)]), p.externalStorage });
        }
    }
    size_t slotCount() const { return m_slots; }
    size_t ones() const { return m_ones; }

    void read(const Cell* cells, const char* bytes, QVariant* values, char* loaded, qint64* targets)
    {
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const Column& column = m_columns[c];
            const Cell& cell = cells[c];
            if (column.type == PropertyType::ToOne) {
                targets[column.place] = cell.integer; // NULL reads as 0: no link
                continue;
            }
            if (cell.size == Cell::kNull) {
                values[column.place] = QVariant();
                loaded[column.place] = 1;
                continue;
            }
            values[column.place] = m_repeated.read(valueOf(cell, bytes, column.type), c, column.type);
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

// Rows of one source as SQLite stepped them, their columns copied out.
struct LoadReader::RawBatch {
    size_t sequence = 0; // in the order of stepping
    size_t source = 0;
    size_t rows = 0;
    size_t columns = 0; // per row, after the pk
    bool last = false;
    std::exception_ptr error; // stepping failed after these rows
    std::vector<qint64> pks;
    std::vector<Cell> cells; // by row
    std::vector<char> bytes;
};

namespace
{
// Threads turning stepped rows into values: enough to keep up with the one stepping them,
// leaving the caller's thread and one more to the rest of the program.
size_t decoderThreads()
{
    return QThread::idealThreadCount() >= 6 ? 2 : 1;
}
} // namespace

LoadReader::LoadReader(std::vector<LoadSource> sources, bool onThreads)
    : m_sources(std::move(sources))
{
    for (const LoadSource& s : m_sources) {
        std::vector<PropertyType>& types = m_readTypes.emplace_back();
        if (s.entity)
            for (const int pi : *s.columnProperties)
                types.push_back(readType(s.entity->properties[size_t(pi)]));
    }
    m_more = !m_sources.empty();
    if (onThreads && m_more) {
        const size_t decoders = decoderThreads();
        for (size_t i = 0; i < decoders + 2; ++i)
            m_rawBatches.push_back(std::make_unique<RawBatch>());
        for (size_t i = 0; i < decoders + kBatchesInFlight; ++i)
            m_batches.push_back(std::make_unique<LoadBatch>());
        for (const auto& r : m_rawBatches)
            m_freeRaw.push_back(r.get());
        for (const auto& b : m_batches)
            m_free.push_back(b.get());
        m_decoded.assign(m_batches.size(), nullptr);
        std::vector<Decoders> perThread;
        for (size_t i = 0; i < decoders; ++i)
            perThread.push_back(makeDecoders());
        m_stepperDecoders = makeDecoders();
        m_callerDecoders = makeDecoders();
        try {
            for (Decoders& d : perThread)
                m_decoderThreads.emplace_back([this, d = std::move(d)]() mutable { decodeRows(std::move(d)); });
            m_stepper = std::thread([this] { stepRows(); });
            return;
        } catch (const std::system_error&) {
            // No threads to be had: the batches are read when asked for, as for a small load.
            stopThreads();
        }
    }
    m_freeRaw.clear();
    m_free.clear();
    m_decoded.clear();
    m_rawBatches.clear();
    m_batches.clear();
    m_rawBatches.push_back(std::make_unique<RawBatch>());
    m_batches.push_back(std::make_unique<LoadBatch>());
    m_decoders = makeDecoders();
}

LoadReader::~LoadReader()
{
    stopThreads();
}

void LoadReader::stopThreads()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_stepper.joinable())
        m_stepper.join();
    for (std::thread& t : m_decoderThreads)
        t.join();
    m_decoderThreads.clear();
}

LoadReader::Decoders LoadReader::makeDecoders() const
{
    Decoders decoders;
    for (const LoadSource& s : m_sources)
        decoders.push_back(s.entity ? std::make_unique<Decoder>(s) : nullptr);
    return decoders;
}

LoadBatch* LoadReader::next()
{
    if (!m_stepper.joinable()) {
        if (!m_more)
            return nullptr;
        m_current = m_batches.front().get();
        m_more = step(*m_rawBatches.front());
        decode(*m_rawBatches.front(), m_decoders, *m_current);
        if (m_current->error)
            m_more = false;
        return m_current;
    }
    std::unique_lock lock(m_mutex);
    if (m_current) {
        m_free.push_back(m_current);
        m_current = nullptr;
        m_changed.notify_all();
    }
    if (m_failed)
        return nullptr;
    LoadBatch*& slot = m_decoded[m_delivered % m_decoded.size()];
    while (!slot && !(m_stepFinished && m_delivered == m_stepCount))
        if (!decodeOldest(lock, m_callerDecoders))
            m_changed.wait(lock);
    if (!slot)
        return nullptr;
    m_current = std::exchange(slot, nullptr);
    ++m_delivered;
    m_failed = m_current->error != nullptr;
    return m_current;
}

void LoadReader::stepRows()
{
    for (;;) {
        RawBatch* raw = nullptr;
        {
            std::unique_lock lock(m_mutex);
            while (m_freeRaw.empty() && !m_stop)
                if (!decodeOldest(lock, m_stepperDecoders))
                    m_changed.wait(lock);
            if (m_stop)
                return;
            raw = m_freeRaw.back();
            m_freeRaw.pop_back();
        }
        const bool more = step(*raw);
        {
            const std::lock_guard lock(m_mutex);
            raw->sequence = m_stepCount++;
            m_stepped.push_back(raw);
            m_stepFinished = !more;
        }
        m_changed.notify_all();
        if (!more)
            return;
    }
}

void LoadReader::decodeRows(Decoders decoders)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] {
            return m_stop || (!m_stepped.empty() && !m_free.empty()) || (m_stepFinished && m_stepped.empty());
        });
        if (m_stop || m_stepped.empty())
            return;
        decodeOldest(lock, decoders);
    }
}

bool LoadReader::decodeOldest(std::unique_lock<std::mutex>& lock, Decoders& decoders)
{
    // A raw batch is taken only with a batch to decode it into, and the oldest first, so that the
    // batches between the caller's and the newest in work never span more slots than there are.
    if (m_stop || m_stepped.empty() || m_free.empty())
        return false;
    RawBatch* raw = m_stepped.front();
    m_stepped.erase(m_stepped.begin());
    LoadBatch* batch = m_free.back();
    m_free.pop_back();
    lock.unlock();
    decode(*raw, decoders, *batch);
    lock.lock();
    m_decoded[raw->sequence % m_decoded.size()] = batch;
    m_freeRaw.push_back(raw);
    m_changed.notify_all();
    return true;
}

bool LoadReader::step(RawBatch& raw)
{
    const LoadSource& source = m_sources[m_source];
    raw.source = m_source;
    raw.rows = 0;
    raw.last = false;
    raw.error = nullptr;
    raw.columns = source.entity ? source.columnProperties->size() : 1;
    raw.pks.resize(kBatchRows);
    raw.cells.resize(kBatchRows * raw.columns);
    raw.bytes.clear();
    const std::vector<PropertyType>& readTypes = m_readTypes[m_source];
    SqliteStatement& st = *source.statement;
    try {
        while (raw.rows < kBatchRows) {
            if (!st.step()) {
                raw.last = true;
                break;
            }
            const size_t r = raw.rows;
            raw.pks[r] = st.columnInt(0);
            Cell* cells = raw.cells.data() + r * raw.columns;
            if (!source.entity) {
                cells[0] = { { st.columnInt(1) }, 0, 0 };
            } else {
                for (size_t c = 0; c < raw.columns; ++c) {
                    const int at = int(c) + 1;
                    const PropertyType type = readTypes[c];
                    Cell& cell = cells[c];
                    cell.offset = 0;
                    cell.size = 0;
                    if (type == PropertyType::ToOne) {
                        cell.integer = st.columnInt(at); // NULL reads as 0: no link
                        continue;
                    }
                    // One call into the statement per cell of most types, for its value and
                    // whether it is NULL.
                    const auto keepBytes = [&](const char* bytes, qsizetype size) {
                        cell.integer = 0;
                        cell.size = size;
                        cell.offset = raw.bytes.size();
                        if (size > 0)
                            raw.bytes.insert(raw.bytes.end(), bytes, bytes + size);
                    };
                    bool null = false;
                    if (ValueCodec::storedAsText(type)) {
                        qsizetype size = 0;
                        const char* chars = st.columnTextOrNull(at, size);
                        null = !chars;
                        if (!null)
                            keepBytes(chars, size);
                    } else if (type == PropertyType::Double) {
                        const std::optional<double> real = st.columnDoubleOrNull(at);
                        null = !real;
                        cell.real = real.value_or(0);
                    } else if (type == PropertyType::Data) {
                        null = st.isNull(at);
                        if (!null) {
                            const ValueCodec::ColumnValue value = ValueCodec::columnValue(st, at, type);
                            keepBytes(value.bytes, value.size);
                        }
                    } else {
                        const std::optional<qint64> integer = st.columnIntOrNull(at);
                        null = !integer;
                        cell.integer = integer.value_or(0);
                    }
                    if (null) {
                        cell.integer = 0;
                        cell.size = Cell::kNull;
                    }
                }
            }
            ++raw.rows;
        }
    } catch (...) {
        raw.error = std::current_exception();
        return false;
    }
    if (!raw.last)
        return true;
    st.reset();
    ++m_source;
    return m_source < m_sources.size();
}

void LoadReader::decode(const RawBatch& raw, Decoders& decoders, LoadBatch& batch) const
{
    Decoder* decoder = decoders[raw.source].get();
    const size_t slotCount = decoder ? decoder->slotCount() : 0;
    const size_t ones = decoder ? decoder->ones() : 1;
    batch.source = raw.source;
    batch.rows = 0;
    batch.last = raw.last;
    batch.error = raw.error;
    batch.failedRow.reset();
    batch.pks.assign(raw.pks.begin(), raw.pks.begin() + qsizetype(raw.rows));
    batch.targets.resize(raw.rows * ones);
    // Values moved out by the previous user of the batch are invalid: each row starts absent.
    batch.values.resize(raw.rows * slotCount);
    batch.loaded.assign(raw.rows * slotCount, 1);
    for (size_t r = 0; r < raw.rows; ++r) {
        const Cell* cells = raw.cells.data() + r * raw.columns;
        if (!decoder) {
            batch.targets[r] = cells[0].integer;
        } else {
            try {
                decoder->read(cells, raw.bytes.data(), batch.values.data() + r * slotCount,
                    batch.loaded.data() + r * slotCount, batch.targets.data() + r * ones);
            } catch (...) {
                batch.failedRow = raw.pks[r];
                batch.error = std::current_exception();
                batch.last = false;
                return;
            }
        }
        ++batch.rows;
    }
}
