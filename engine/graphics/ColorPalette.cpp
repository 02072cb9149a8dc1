#include "engine/graphics/ColorPalette.h"

namespace Engine {

bool BuildColorPalette(uint32_t const* pixels, int width, int height, uint8_t* outIndices, uint32_t* outPalette)
{
    int count = width * height;
    if (count < 1)
        return true;
    // The colours found so far, sorted, and the palette index of each.
    uint32_t sorted[256];
    uint8_t sortedIndex[256];
    int known = 1;
    sorted[0] = pixels[0];
    sortedIndex[0] = 0;
    outPalette[0] = pixels[0];
    outIndices[0] = 0;
    for (int i = 1; i < count; ++i) {
        uint32_t value = pixels[i];
        int low = 0;
        int high = known - 1;
        bool found = false;
        while (low <= high) {
            int middle = (low + high) / 2;
            if (sorted[middle] == value) {
                outIndices[i] = sortedIndex[middle];
                found = true;
                break;
            }
            if (sorted[middle] < value)
                low = middle + 1;
            else
                high = middle - 1;
        }
        if (found)
            continue;
        if (known == 256)
            return false;
        int insert = low;
        if (insert < known && value > sorted[insert])
            ++insert;
        for (int k = known; k > insert; --k) {
            sorted[k] = sorted[k - 1];
            sortedIndex[k] = sortedIndex[k - 1];
        }
        sorted[insert] = value;
        sortedIndex[insert] = static_cast<uint8_t>(known);
        outPalette[known] = value;
        outIndices[i] = static_cast<uint8_t>(known);
        ++known;
    }
    return true;
}

}
