// Fresh memory made ready before a fill: it holds what it held, and takes every write after.
#include "persistence/FreshMemory.h"

#include <cstring>
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

namespace
{

// A block straight from the system, none of its pages present yet.
class Block
{
public:
    explicit Block(std::size_t bytes)
        : m_bytes(bytes)
        , m_data(static_cast<char*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
    }
    ~Block()
    {
        if (m_data != MAP_FAILED)
            munmap(m_data, m_bytes);
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    bool valid() const { return m_data != MAP_FAILED; }
    char* data() const { return m_data; }
    std::size_t bytes() const { return m_bytes; }

    static std::size_t pageSize() { return std::size_t(sysconf(_SC_PAGESIZE)); }

private:
    std::size_t m_bytes;
    char* m_data;
};

constexpr std::size_t kMiB = std::size_t(1) << 20;

// The block handed over starts and ends inside a page, with bytes written at both ends and in a
// page already present: they stay as they were, the rest reads as zeros and takes a fill; a small
// block and no block are left alone.
TEST(FreshMemory, ABlockKeepsWhatItHeldAndTakesAFill)
{
    const std::size_t page = Block::pageSize();
    Block block(24 * kMiB);
    ASSERT_TRUE(block.valid());
    const std::size_t from = 100;
    const std::size_t to = block.bytes() - 100;
    std::memcpy(block.data() + from, "start", 5);
    std::memcpy(block.data() + 5 * kMiB, "middle", 6);
    std::memcpy(block.data() + to - 3, "end", 3);

    prepareFreshMemory(block.data() + from, to - from);
    prepareFreshMemory(block.data() + from, 4096);
    prepareFreshMemory(nullptr, 24 * kMiB);

    EXPECT_EQ(std::memcmp(block.data() + from, "start", 5), 0);
    EXPECT_EQ(std::memcmp(block.data() + 5 * kMiB, "middle", 6), 0);
    EXPECT_EQ(std::memcmp(block.data() + to - 3, "end", 3), 0);
    EXPECT_EQ(block.data()[from + page * 3], 0) << "a fresh page reads as zeros";
    std::memset(block.data() + from + 5, 'x', 5 * kMiB - from - 5);
    std::memset(block.data() + 5 * kMiB + 6, 'y', to - 3 - 5 * kMiB - 6);
    EXPECT_EQ(block.data()[3 * kMiB], 'x');
    EXPECT_EQ(block.data()[20 * kMiB], 'y');
    EXPECT_EQ(std::memcmp(block.data() + to - 3, "end", 3), 0);
}

} // namespace
#endif
