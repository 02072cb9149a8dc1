/*
 * Allocates pixels in one block; the trailing () sets them to 0.
 */
#include "engine/graphics/imagefile/Image.h"

namespace ImageLib {

Image::Image(int32_t width, int32_t height)
    : m_Width(width)
    , m_Height(height)
    , m_Bits(new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]())
{
}

}
