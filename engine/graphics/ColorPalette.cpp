#include "engine/graphics/ColorPalette.h"

namespace Engine {

namespace {
    // A small direct-mapped memory of colours already placed, in front of the
    // sorted list: most pixels repeat a recent colour, and a hit costs one
    // compare instead of a search.
    constexpr uint32_t kCacheBits = 10;

    uint32_t CacheSlot(uint32_t value)
    {
        return (value * 0x9E3779B1u) >> (32 - kCacheBits);
    }
}

bool BuildColorPalette(uint32_t const* pixels, int width, int height, uint8_t* outIndices, uint32_t* outPalette)
{
    int count = width * height;
    if (count < 1)
        return true;
    // The colours found so far, sorted, and the palette index of each.
    uint32_t sorted[256];
    uint8_t sortedIndex[256];
    // Each slot holds a colour and its index; a slot is valid once written.
    uint32_t cacheValue[1u << kCacheBits];
    uint8_t cacheIndex[1u << kCacheBits];
    bool cacheValid[1u << kCacheBits] = {};
    int known = 1;
    sorted[0] = pixels[0];
    sortedIndex[0] = 0;
    outPalette[0] = pixels[0];
    outIndices[0] = 0;
    uint32_t previous = pixels[0];
    uint8_t previousIndex = 0;
    for (int i = 1; i < count; ++i) {
        uint32_t value = pixels[i];
        if (value == previous) {
            outIndices[i] = previousIndex;
            continue;
        }
        uint32_t slot = CacheSlot(value);
        if (cacheValid[slot] && cacheValue[slot] == value) {
            previous = value;
            previousIndex = outIndices[i] = cacheIndex[slot];
            continue;
        }
        int low = 0;
        int high = known - 1;
        bool found = false;
        uint8_t index = 0;
        while (low <= high) {
            int middle = (low + high) / 2;
            if (sorted[middle] == value) {
                index = sortedIndex[middle];
                found = true;
                break;
            }
            if (sorted[middle] < value)
                low = middle + 1;
            else
                high = middle - 1;
        }
        if (!found) {
            if (known == 256)
                return false;
            int insert = low;
            if (insert < known && value > sorted[insert])
                ++insert;
            for (int k = known; k > insert; --k) {
                sorted[k] = sorted[k - 1];
                sortedIndex[k] = sortedIndex[k - 1];
            }
            index = static_cast<uint8_t>(known);
            sorted[insert] = value;
            sortedIndex[insert] = index;
            outPalette[known] = value;
            ++known;
        }
        outIndices[i] = index;
        cacheValid[slot] = true;
        cacheValue[slot] = value;
        cacheIndex[slot] = index;
        previous = value;
        previousIndex = index;
    }
    return true;
}

}
