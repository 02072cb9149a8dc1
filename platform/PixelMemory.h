#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Memory for pixel buffers, on huge pages where the kernel gives them.
//
// A frame's draws touch a few hundred rows of the screen and of the pictures
// drawn onto it, most rows on a page of their own, and the processor forgets
// its page translations while the loop sleeps between frames: with small pages
// every row costs a page walk on every frame. Buffers of 64 KiB and more are
// therefore carved out of large mappings on 2 MiB boundaries that the kernel
// is asked to back with huge pages; smaller ones come from the heap.
//
// The request waits until the start-up loading is done (SettleMemoryAfterStart):
// a fault in memory marked for huge pages makes the kernel find a free 2 MiB
// stretch at once, compacting memory when none is left, and on a busy machine
// that stalled the first frame by hundreds of milliseconds. What is in use by
// then moves over as the kernel's collector passes, in the background: moving
// it at once would stall the main menu's first frame the same way, and would
// make the free stretches between the blocks resident too.
namespace plat {

// The huge-page mappings the larger buffers are carved from: chunks of
// kChunkBytes (one of its own for a buffer that does not fit), each keeping
// its free stretches, whole pages, in address order. A block is taken from the
// first stretch that holds it; a freed block joins its free neighbours and
// keeps its pages, so that a picture made and dropped on every draw (a
// stretch's scratch image) does not fault them in again each time; a chunk
// left empty is unmapped. Only memory handed out before is cleared for a new
// block: the rest is the kernel's zeroed pages, left untouched. At least
// kGapBytes follow every block, marked unusable for the address sanitizer, so
// that a read past a buffer's end is caught as on the heap. Thread-safe.
class PixelArena {
public:
    static constexpr size_t kPageBytes = 4096;
    static constexpr size_t kHugePageBytes = size_t(2) << 20;
    static constexpr size_t kChunkBytes = size_t(32) << 20;
    static constexpr size_t kGapBytes = 64;

    PixelArena() = default;
    ~PixelArena();
    PixelArena(PixelArena const&) = delete;
    PixelArena& operator=(PixelArena const&) = delete;

    // bytes of zeroed memory starting on a page; null when no memory can be had.
    void* Allocate(size_t bytes);
    // Gives back a block of Allocate; false, changing nothing, for an address
    // that is no block's start.
    bool Free(void* block);

    // From now on the chunks are for huge pages: those mapped so far are
    // marked for them (the kernel moves their pages in the background), later
    // ones are mapped marked. Before, they use small pages.
    void UseHugePages();

    // Gives the pages of the free stretches back to the kernel; a block made
    // there later starts on its zeroed pages again. For the end of a stretch
    // of work whose pictures are gone for good (the start-up's loading
    // screen), whose freed blocks would otherwise stay resident.
    void ReleaseFreePages();

    // The number of chunks mapped now.
    size_t GetChunkCount() const;

private:
    struct Chunk {
        uintptr_t m_Start = 0;
        size_t m_Length = 0;
        // The offset from which no block has been handed out yet.
        size_t m_Fresh = 0;
        // Offset to length, for the free stretches and for the blocks handed
        // out (their length including the gap).
        std::map<size_t, size_t> m_Free;
        std::map<size_t, size_t> m_Used;
    };

    // A block of length bytes from the chunk's first free stretch that holds
    // it, as an offset; false when none does.
    static bool Take(Chunk& chunk, size_t length, size_t& offset);
    static void GiveBack(Chunk& chunk, size_t offset, size_t length);
    static void Unmap(Chunk const& chunk);

    mutable std::mutex m_Lock;
    std::vector<std::unique_ptr<Chunk>> m_Chunks;
    bool m_HugePages = false;
};

// bytes of zeroed memory starting on a 64-byte line (a page for the larger
// buffers); null when it cannot be had.
void* AllocatePixels(size_t bytes);
// Frees memory of AllocatePixels; null is allowed.
void FreePixels(void* pixels);

template <typename T>
struct PixelsDelete {
    void operator()(T* pixels) const { FreePixels(pixels); }
};

// An array of count zeroed elements from AllocatePixels.
template <typename T>
using PixelBuffer = std::unique_ptr<T[], PixelsDelete<T>>;

// A buffer of count zeroed elements; null when the memory cannot be had.
template <typename T>
PixelBuffer<T> MakePixelBuffer(size_t count)
{
    return PixelBuffer<T>(static_cast<T*>(AllocatePixels(count * sizeof(T))));
}

// Asks the kernel to move the 2 MiB-aligned stretches within [start,
// start + bytes) onto huge pages, for a pixel buffer allocated elsewhere (the
// window's). Nothing happens where the kernel does not offer them. Before the
// start-up loading is done the last such request waits for
// SettleMemoryAfterStart, which marks the stretch without moving it at once:
// moving it cost the first frame the kernel's search for free 2 MiB pages.
void AdviseHugePages(void* start, size_t bytes);

// Called once the start-up loading is done and the heap has nearly reached its
// size: the free memory of the heaps (the loading threads' scratch) and of the
// shared arena (the pictures of the start-up dropped by then) goes back to the
// kernel, then the shared arena's chunks (UseHugePages) and the heap as
// it stands (the program's data segment, where most of what the game
// allocates on its main thread lies) are marked for huge pages, which the
// kernel moves them onto in the background.
void SettleMemoryAfterStart();

}
