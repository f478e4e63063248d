// Fresh memory made ready before a fill: its pages are present afterwards and hold what they held.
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

    // Pages of [from, to) present in memory.
    std::size_t presentPages(std::size_t from, std::size_t to) const
    {
        const std::size_t page = pageSize();
        std::vector<unsigned char> present(m_bytes / page);
        if (mincore(m_data, m_bytes, present.data()) != 0)
            return 0;
        std::size_t count = 0;
        for (std::size_t p = from / page; p < to / page; ++p)
            count += present[p] & 1;
        return count;
    }
    static std::size_t pageSize() { return std::size_t(sysconf(_SC_PAGESIZE)); }

private:
    std::size_t m_bytes;
    char* m_data;
};

constexpr std::size_t kMiB = std::size_t(1) << 20;

// The block handed over starts and ends inside a page: the pages wholly within it become present,
// and the bytes already written, at both ends, stay as they were.
TEST(FreshMemory, ABlockIsMadePresentWithWhatItHeld)
{
    const std::size_t page = Block::pageSize();
    Block block(24 * kMiB);
    ASSERT_TRUE(block.valid());
    const std::size_t from = 100;
    const std::size_t to = block.bytes() - 100;
    std::memcpy(block.data() + from, "start", 5);
    std::memcpy(block.data() + to - 3, "end", 3);
    const std::size_t firstWholePage = from / page * page + page;
    ASSERT_LT(block.presentPages(firstWholePage, to), (to - firstWholePage) / page);

    prepareFreshMemory(block.data() + from, to - from);

    EXPECT_EQ(block.presentPages(firstWholePage, to), (to - firstWholePage) / page);
    EXPECT_EQ(std::memcmp(block.data() + from, "start", 5), 0);
    EXPECT_EQ(std::memcmp(block.data() + to - 3, "end", 3), 0);
    EXPECT_EQ(block.data()[from + page * 3], 0) << "a fresh page reads as zeros";
}

} // namespace
#endif
