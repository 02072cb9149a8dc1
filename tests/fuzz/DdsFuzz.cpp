// Feeds arbitrary bytes to the DDS texture decoder of the particle atlases.
#include <cstddef>
#include <cstdint>

#include "particles/library/DdsTexture.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    gk::graphics::CDdsTexture texture;
    if (gk::graphics::DecodeDds(data, size, 4096, texture) == gk::graphics::DDS_OK)
        (void)texture.GetPixel(texture.m_Width - 1, texture.m_Height - 1);
    return 0;
}
