#pragma once

#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/imagefile/Image.h"

#include <cstring>
#include <memory>

namespace Engine::Testing {

// The screen image's pixels as a picture, read back from its surface.
inline std::unique_ptr<ImageLib::Image> CaptureImage(DDImage& image)
{
    auto picture = std::make_unique<ImageLib::Image>(image.GetWidth(), image.GetHeight());
    std::memcpy(picture->GetBits(), image.GetBits(), sizeof(uint32_t) * image.GetWidth() * image.GetHeight());
    image.FreeMemoryCopies();
    return picture;
}

}
