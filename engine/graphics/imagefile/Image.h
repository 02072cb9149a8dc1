#pragma once

#include <cstdint>
#include <memory>

namespace ImageLib {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
    "the pixel bytes (blue, green, red, alpha) are the 32-bit value 0xAARRGGBB only on a little-endian machine");

// A decoded image: width x height pixels of 0xAARRGGBB (in memory blue, green,
// red, alpha), straight alpha, rows from the top down without gaps. A new Image
// is 0 x 0 without pixels.
class Image {
public:
    Image() = default;
    // An image of that size with every pixel 0 (transparent black).
    Image(int32_t width, int32_t height);
    virtual ~Image() = default;

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    uint32_t* GetBits() { return m_Bits.get(); }
    uint32_t const* GetBits() const { return m_Bits.get(); }

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::unique_ptr<uint32_t[]> m_Bits;
};

}
