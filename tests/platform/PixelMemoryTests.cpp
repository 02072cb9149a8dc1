// The memory pixel buffers come from: the huge-page arena's blocks, their
// reuse and release, and the shared allocation functions.
#include "platform/PixelMemory.h"

#include <gtest/gtest.h>

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

using namespace plat;

namespace {

// The tests take blocks from a PixelArena, fill them with a marker byte, free them and allocate
// again, judging the arena by block addresses, contents, resident pages and chunk count. The
// marker matters because fresh memory reads zero anyway, so only a reused block that was written
// before shows that the arena clears. A chunk goes away with its last block, so tests that study
// freed memory hold one more block until the end. The last two tests go through MakePixelBuffer
// instead, whose buffers free themselves.
constexpr size_t kMiB = size_t(1) << 20;

bool AllZero(void const* block, size_t bytes)
{
    auto const* bytesAt = static_cast<uint8_t const*>(block);
    return std::all_of(bytesAt, bytesAt + bytes, [](uint8_t b) { return b == 0; });
}

uintptr_t Address(void const* block)
{
    return reinterpret_cast<uintptr_t>(block);
}

// How many of the pages of a page-aligned stretch are resident.
size_t ResidentPages(void* start, size_t bytes)
{
    // mincore fills one byte for each system page, a partly covered last page included, so the
    // division rounds up. kPageBytes must not exceed the system's page size, or mincore would
    // write past the vector.
    std::vector<unsigned char> pages((bytes + PixelArena::kPageBytes - 1) / PixelArena::kPageBytes);
    // It fails on an unaligned start or an unmapped page. SIZE_MAX matches no expected count, so
    // the caller's check fails too.
    if (mincore(start, bytes, pages.data()) != 0)
        return SIZE_MAX;
    // Only the lowest bit of each byte tells of residency; the others are reserved.
    return static_cast<size_t>(std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; }));
}

TEST(PixelArenaTest, BlocksArePageAlignedZeroedAndApart)
{
    PixelArena arena;
    std::vector<std::pair<void*, size_t>> blocks;
    for (size_t bytes : { size_t(1), size_t(4096), size_t(65536), size_t(300001), 3 * kMiB }) {
        void* block = arena.Allocate(bytes);
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_EQ(Address(block) % PixelArena::kPageBytes, 0u) << bytes;
        EXPECT_TRUE(AllZero(block, bytes)) << bytes;
        // Each block stays filled while later ones are allocated, so a later block that overlapped
        // it would fail its zero check.
        std::memset(block, 0xAB, bytes);
        blocks.emplace_back(block, bytes);
    }
    // No block reaches into another, gap included.
    std::sort(blocks.begin(), blocks.end());
    // Pairs sort by address first, so comparing each block with the one before it covers them all.
    // After a 65536-byte block at A, the next may start no earlier than A + 65536 + kGapBytes.
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_GE(
            Address(blocks[i].first), Address(blocks[i - 1].first) + blocks[i - 1].second + PixelArena::kGapBytes);
    EXPECT_EQ(arena.GetChunkCount(), 1u);
    for (auto const& [block, bytes] : blocks)
        EXPECT_TRUE(arena.Free(block));
    EXPECT_EQ(arena.GetChunkCount(), 0u);
}

TEST(PixelArenaTest, FreedStretchesJoinAndAreReusedCleared)
{
    PixelArena arena;
    void* first = arena.Allocate(kMiB);
    void* second = arena.Allocate(kMiB);
    // Without this third block the second Free would empty the chunk and release it, leaving no
    // joined stretch to reuse.
    void* keeper = arena.Allocate(kMiB);
    std::memset(first, 0x55, kMiB);
    std::memset(second, 0x55, kMiB);
    ASSERT_TRUE(arena.Free(first));
    ASSERT_TRUE(arena.Free(second));
    // The two freed neighbours make one stretch, which a block of both sizes
    // together fits into.
    void* joined = arena.Allocate(2 * kMiB);
    // Neither 1 MiB stretch could hold 2 MiB alone, so getting the first address back proves the
    // join.
    EXPECT_EQ(joined, first);
    EXPECT_TRUE(AllZero(joined, 2 * kMiB));
    EXPECT_EQ(arena.GetChunkCount(), 1u);
    EXPECT_TRUE(arena.Free(joined));
    EXPECT_TRUE(arena.Free(keeper));
}

TEST(PixelArenaTest, ABlockOverUsedAndNeverUsedMemoryIsClearedThroughout)
{
    // Only memory handed out before is cleared: a block that starts in a
    // freed stretch and reaches past everything handed out so far must still
    // read zero from end to end, before and after the switch to huge pages.
    for (bool huge : { false, true }) {
        PixelArena arena;
        if (huge)
            arena.UseHugePages();
        void* keeper = arena.Allocate(65536);
        // This block is the last one handed out, so once freed it borders on untouched memory. The
        // 3 MiB block then covers 1 MiB of old 0x77 bytes and 2 MiB never used.
        void* used = arena.Allocate(kMiB);
        std::memset(used, 0x77, kMiB);
        ASSERT_TRUE(arena.Free(used)) << huge;
        void* larger = arena.Allocate(3 * kMiB);
        EXPECT_EQ(larger, used) << huge;
        EXPECT_TRUE(AllZero(larger, 3 * kMiB)) << huge;
        EXPECT_TRUE(arena.Free(larger));
        EXPECT_TRUE(arena.Free(keeper));
    }
}

TEST(PixelArenaTest, ReleasingFreePagesDropsOnlyFreedStretchesAndTheyComeBackZeroed)
{
    PixelArena arena;
    void* dropped = arena.Allocate(kMiB);
    void* kept = arena.Allocate(kMiB);
    // Writing makes every page resident; the counts below depend on it.
    std::memset(dropped, 0x5A, kMiB);
    std::memset(kept, 0x3C, kMiB);
    ASSERT_TRUE(arena.Free(dropped));
    // Free alone gives no pages back to the system; that waits for ReleaseFreePages.
    EXPECT_EQ(ResidentPages(dropped, kMiB), kMiB / PixelArena::kPageBytes);

    arena.ReleaseFreePages();
    // The kept block holds the chunk mapped, so mincore can still be asked about the freed range.
    EXPECT_EQ(ResidentPages(dropped, kMiB), 0u);
    EXPECT_EQ(ResidentPages(kept, kMiB), kMiB / PixelArena::kPageBytes);
    auto const* keptBytes = static_cast<uint8_t const*>(kept);
    EXPECT_TRUE(std::all_of(keptBytes, keptBytes + kMiB, [](uint8_t b) { return b == 0x3C; }));

    void* again = arena.Allocate(kMiB);
    EXPECT_EQ(again, dropped);
    EXPECT_TRUE(AllZero(again, kMiB));
    EXPECT_TRUE(arena.Free(again));
    EXPECT_TRUE(arena.Free(kept));
}

TEST(PixelArenaTest, ABlockLargerThanAChunkGetsOneOfItsOwn)
{
    PixelArena arena;
    void* small = arena.Allocate(kMiB);
    // One byte more than kChunkBytes cannot fit in an ordinary chunk, however empty.
    void* large = arena.Allocate(PixelArena::kChunkBytes + 1);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(Address(large) % PixelArena::kHugePageBytes, 0u);
    EXPECT_EQ(arena.GetChunkCount(), 2u);
    EXPECT_TRUE(arena.Free(large));
    EXPECT_EQ(arena.GetChunkCount(), 1u);
    EXPECT_TRUE(arena.Free(small));
}

TEST(PixelArenaTest, AnAddressThatIsNoBlocksStartIsRefused)
{
    PixelArena arena;
    auto* block = static_cast<uint8_t*>(arena.Allocate(kMiB));
    int onTheHeap = 0;
    EXPECT_FALSE(arena.Free(&onTheHeap));
    // Page-aligned and inside a live block, yet refused: only the exact address that Allocate
    // returned counts.
    EXPECT_FALSE(arena.Free(block + PixelArena::kPageBytes));
    EXPECT_FALSE(arena.Free(nullptr));
    // The block is still there and still the arena's.
    block[kMiB - 1] = 1;
    EXPECT_TRUE(arena.Free(block));
    EXPECT_FALSE(arena.Free(block));
}

TEST(PixelArenaTest, BytesPastABlockAreUnusableForTheAddressSanitizer)
{
#if defined(__SANITIZE_ADDRESS__)
    PixelArena arena;
    // Keeps the chunk mapped while the blocks come and go.
    void* keeper = arena.Allocate(65536);
    // The sanitizer tracks memory in 8-byte granules. 65536 ends on a granule's edge, while 65537
    // leaves 1 usable byte in its last granule and 100003 leaves 3, so the poison must begin
    // inside it.
    for (size_t bytes : { size_t(65536), size_t(65537), size_t(100003) }) {
        auto* block = static_cast<char*>(arena.Allocate(bytes));
        EXPECT_FALSE(__asan_address_is_poisoned(block + bytes - 1)) << bytes;
        EXPECT_TRUE(__asan_address_is_poisoned(block + bytes)) << bytes;
        arena.Free(block);
        EXPECT_TRUE(__asan_address_is_poisoned(block)) << bytes;
    }
    arena.Free(keeper);
#else
    GTEST_SKIP() << "built without the address sanitizer";
#endif
}

TEST(PixelMemoryTest, SmallAndLargeBuffersStartOnALineAndAreZeroed)
{
    // In bytes the counts run from 4 to 3 MiB, with 65536 and 65540 on either side of 64 KiB.
    for (size_t count : { size_t(1), size_t(1000), size_t(16384), size_t(16385), size_t(786432) }) {
        PixelBuffer<uint32_t> buffer = MakePixelBuffer<uint32_t>(count);
        ASSERT_TRUE(buffer) << count;
        EXPECT_EQ(Address(buffer.get()) % 64, 0u) << count;
        EXPECT_TRUE(AllZero(buffer.get(), count * sizeof(uint32_t))) << count;
        std::fill(buffer.get(), buffer.get() + count, 0xFFFFFFFFu);
    }
    FreePixels(nullptr);
}

TEST(PixelMemoryTest, ThreadsAllocateAndFreeAtOnce)
{
    // Pictures are decoded on the loading thread while the main thread draws.
    auto work = [](uint8_t mark) {
        for (int round = 0; round < 50; ++round) {
            std::vector<PixelBuffer<uint8_t>> buffers;
            // Six sizes a round, from 65536 to 1015536 bytes. All six buffers are freed together
            // when the vector goes at the round's end.
            for (size_t bytes = 65536; bytes < 1200000; bytes += 190000) {
                buffers.push_back(MakePixelBuffer<uint8_t>(bytes));
                // A thread may get memory another has just freed, so a mark found here means a
                // missed clear or a block shared by two threads.
                ASSERT_TRUE(AllZero(buffers.back().get(), bytes));
                std::memset(buffers.back().get(), mark, bytes);
            }
        }
    };
    std::vector<std::thread> threads;
    // Marks start at 1, since a mark of 0 would look like cleared memory.
    for (uint8_t mark = 1; mark <= 4; ++mark)
        threads.emplace_back(work, mark);
    for (std::thread& thread : threads)
        thread.join();
}

}
