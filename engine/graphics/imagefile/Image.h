#pragma once

#include <cstdint>
#include <memory>

namespace ImageLib {

// A decoded image: width x height pixels of 0xAARRGGBB (in memory blue, green,
// red, alpha), straight alpha, rows from the top down without gaps.
class Image {
public:
    Image() = default;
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
