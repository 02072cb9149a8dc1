#pragma once

#include "engine/support/Color.h"

namespace Engine {

class Image;

// Multiplies every pixel (or every palette entry) of a software image by the
// colour once, so that a tinted copy can be drawn without tinting: each channel
// becomes (c x colour channel) >> 8, or, when a component of the colour exceeds
// 255, min(255, c x colour channel / 255). Other images are left alone.
void ColorizeImage(Image* image, Color const& color);

}
