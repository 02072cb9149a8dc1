#include "platform/PixelMemory.h"

#include <malloc.h>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace plat {

namespace {
    // Buffers from this size up come from the arena.
    constexpr size_t kArenaFrom = size_t(64) << 10;
    constexpr std::align_val_t kLine{ 64 };
    // madvise's request to move a stretch onto huge pages at once (Linux 6.1).
    constexpr int kCollapse = 25;

    uintptr_t RoundUp(uintptr_t value, size_t step)
    {
        return (value + step - 1) & ~(uintptr_t(step) - 1);
    }

    uintptr_t RoundDown(uintptr_t value, size_t step)
    {
        return value & ~(uintptr_t(step) - 1);
    }

    // A mapping of length bytes (whole huge pages) starting on a huge-page
    // boundary: a larger mapping is made and what lies outside the aligned
    // stretch is given back.
    void* MapAligned(size_t length)
    {
        size_t const padded = length + PixelArena::kHugePageBytes;
        void* raw = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            return nullptr;
        uintptr_t const start = reinterpret_cast<uintptr_t>(raw);
        uintptr_t const aligned = RoundUp(start, PixelArena::kHugePageBytes);
        if (aligned > start)
            munmap(raw, aligned - start);
        uintptr_t const end = aligned + length;
        if (start + padded > end)
            munmap(reinterpret_cast<void*>(end), start + padded - end);
        return reinterpret_cast<void*>(aligned);
    }

    PixelArena& SharedArena()
    {
        // Never destroyed: images held by static objects are freed after
        // every destructor of this file would have run.
        static PixelArena* const arena = new PixelArena;
        return *arena;
    }
}

PixelArena::~PixelArena()
{
    for (auto const& chunk : m_Chunks)
        Unmap(*chunk);
}

void PixelArena::Unmap(Chunk const& chunk)
{
    // Whatever is mapped here next starts usable.
    ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<void*>(chunk.m_Start), chunk.m_Length);
    munmap(reinterpret_cast<void*>(chunk.m_Start), chunk.m_Length);
}

bool PixelArena::Take(Chunk& chunk, size_t length, size_t& offset)
{
    for (auto stretch = chunk.m_Free.begin(); stretch != chunk.m_Free.end(); ++stretch) {
        if (stretch->second < length)
            continue;
        offset = stretch->first;
        size_t const rest = stretch->second - length;
        chunk.m_Free.erase(stretch);
        if (rest > 0)
            chunk.m_Free.emplace(offset + length, rest);
        chunk.m_Used.emplace(offset, length);
        return true;
    }
    return false;
}

void PixelArena::GiveBack(Chunk& chunk, size_t offset, size_t length)
{
    auto next = chunk.m_Free.lower_bound(offset);
    if (next != chunk.m_Free.begin()) {
        auto before = std::prev(next);
        if (before->first + before->second == offset) {
            offset = before->first;
            length += before->second;
            chunk.m_Free.erase(before);
        }
    }
    if (next != chunk.m_Free.end() && offset + length == next->first) {
        length += next->second;
        chunk.m_Free.erase(next);
    }
    chunk.m_Free.emplace(offset, length);
}

void* PixelArena::Allocate(size_t bytes)
{
    if (bytes > SIZE_MAX - kGapBytes - kChunkBytes)
        return nullptr;
    size_t const length = RoundUp(std::max<size_t>(bytes, 1) + kGapBytes, kPageBytes);
    std::lock_guard<std::mutex> lock(m_Lock);
    Chunk* home = nullptr;
    size_t offset = 0;
    for (auto const& chunk : m_Chunks) {
        if (Take(*chunk, length, offset)) {
            home = chunk.get();
            break;
        }
    }
    if (!home) {
        auto chunk = std::make_unique<Chunk>();
        chunk->m_Length = std::max(kChunkBytes, static_cast<size_t>(RoundUp(length, kHugePageBytes)));
        void* mapped = MapAligned(chunk->m_Length);
        if (!mapped)
            return nullptr;
        if (m_HugePages)
            madvise(mapped, chunk->m_Length, MADV_HUGEPAGE);
        ASAN_POISON_MEMORY_REGION(mapped, chunk->m_Length);
        chunk->m_Start = reinterpret_cast<uintptr_t>(mapped);
        chunk->m_Free.emplace(0, chunk->m_Length);
        Take(*chunk, length, offset);
        home = chunk.get();
        m_Chunks.push_back(std::move(chunk));
    }
    void* block = reinterpret_cast<void*>(home->m_Start + offset);
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
    // A stretch used before holds old pixels; past the chunk's fresh mark the
    // pages are still the kernel's zeroed ones, not yet even faulted in.
    std::memset(block, 0, std::min(bytes, offset < home->m_Fresh ? home->m_Fresh - offset : size_t(0)));
    home->m_Fresh = std::max(home->m_Fresh, offset + length);
    return block;
}

bool PixelArena::Free(void* block)
{
    uintptr_t const at = reinterpret_cast<uintptr_t>(block);
    std::lock_guard<std::mutex> lock(m_Lock);
    auto home = std::find_if(m_Chunks.begin(), m_Chunks.end(),
        [at](auto const& chunk) { return at >= chunk->m_Start && at < chunk->m_Start + chunk->m_Length; });
    if (home == m_Chunks.end())
        return false;
    Chunk& chunk = **home;
    auto used = chunk.m_Used.find(at - chunk.m_Start);
    if (used == chunk.m_Used.end())
        return false;
    size_t const offset = used->first, length = used->second;
    chunk.m_Used.erase(used);
    ASAN_POISON_MEMORY_REGION(block, length);
    if (chunk.m_Used.empty()) {
        Unmap(chunk);
        m_Chunks.erase(home);
        return true;
    }
    GiveBack(chunk, offset, length);
    return true;
}

void PixelArena::UseHugePages()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_HugePages = true;
    for (auto const& chunk : m_Chunks)
        madvise(reinterpret_cast<void*>(chunk->m_Start), chunk->m_Length, MADV_HUGEPAGE);
}

void PixelArena::ReleaseFreePages()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto const& chunk : m_Chunks) {
        for (auto const& [offset, length] : chunk->m_Free) {
            // Past the fresh mark the pages were never touched.
            size_t const end = std::min(offset + length, chunk->m_Fresh);
            if (end > offset)
                madvise(reinterpret_cast<void*>(chunk->m_Start + offset), end - offset, MADV_DONTNEED);
        }
    }
}

size_t PixelArena::GetChunkCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Chunks.size();
}

void* AllocatePixels(size_t bytes)
{
    if (bytes >= kArenaFrom)
        return SharedArena().Allocate(bytes);
    void* pixels = ::operator new(std::max<size_t>(bytes, 1), kLine, std::nothrow);
    if (pixels)
        std::memset(pixels, 0, bytes);
    return pixels;
}

void FreePixels(void* pixels)
{
    if (pixels && !SharedArena().Free(pixels))
        ::operator delete(pixels, kLine);
}

namespace {
    // Marks the 2 MiB-aligned stretches within [start, start + bytes) for
    // huge pages, and moves the pages in use onto them at once when asked
    // (rather than whenever the kernel's collector passes; older kernels
    // refuse, and the mark stands).
    void MarkForHugePages(void* start, size_t bytes, bool now)
    {
        uintptr_t const begin = RoundUp(reinterpret_cast<uintptr_t>(start), PixelArena::kHugePageBytes);
        uintptr_t const end = RoundDown(reinterpret_cast<uintptr_t>(start) + bytes, PixelArena::kHugePageBytes);
        if (end <= begin)
            return;
        void* const from = reinterpret_cast<void*>(begin);
        madvise(from, end - begin, MADV_HUGEPAGE);
        if (now)
            madvise(from, end - begin, kCollapse);
    }

    // The window's pixels advised before the start-up loading was done.
    struct WaitingAdvice {
        std::mutex m_Lock;
        bool m_Settled = false;
        void* m_Start = nullptr;
        size_t m_Bytes = 0;
    };

    WaitingAdvice& Waiting()
    {
        static WaitingAdvice waiting;
        return waiting;
    }
}

void AdviseHugePages(void* start, size_t bytes)
{
    {
        WaitingAdvice& waiting = Waiting();
        std::lock_guard<std::mutex> lock(waiting.m_Lock);
        if (!waiting.m_Settled) {
            waiting.m_Start = start;
            waiting.m_Bytes = bytes;
            return;
        }
    }
    MarkForHugePages(start, bytes, true);
}

void SettleMemoryAfterStart()
{
    // What the loading freed on its threads' heaps goes back to the kernel
    // rather than staying resident for the rest of the run.
    malloc_trim(0);
    SharedArena().ReleaseFreePages();
    SharedArena().UseHugePages();
    {
        WaitingAdvice& waiting = Waiting();
        std::lock_guard<std::mutex> lock(waiting.m_Lock);
        if (!waiting.m_Settled && waiting.m_Start)
            MarkForHugePages(waiting.m_Start, waiting.m_Bytes, false);
        waiting.m_Settled = true;
    }
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0, end = 0;
        if (std::strstr(line, "[heap]") && std::sscanf(line, "%lx-%lx", &start, &end) == 2)
            MarkForHugePages(reinterpret_cast<void*>(start), end - start, false);
    }
    std::fclose(maps);
}

}
