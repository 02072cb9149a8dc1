#pragma once

#include <memory>

#include "engine/graphics/imagefile/Image.h"

namespace ImageLib {

// Decodes a JPEG into opaque 32-bit pixels (grey images become grey RGB). A file
// that ends early keeps what was decoded up to there (libjpeg's premature-end
// warning is logged); a damaged file gives null with the reason logged.
std::unique_ptr<Image> ReadJPEGImage(char const* fileName);

// Writes the image as a baseline JPEG of quality 80 to a plain file; alpha is
// dropped. False when the file cannot be created or written, or the image is empty.
bool WriteJPEG(char const* fileName, Image const* image);

}
