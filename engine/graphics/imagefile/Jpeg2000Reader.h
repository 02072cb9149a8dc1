#pragma once

#include <memory>

#include "engine/graphics/imagefile/Image.h"

namespace ImageLib {

// Makes the JPEG 2000 codec available to ReadJPEG2000Image (the application calls
// it when it is built); FreeJpeg2000Codec makes it unavailable (at shutdown).
void LoadJpeg2000Codec();
void FreeJpeg2000Codec();

// Decodes a .jp2 file or a .j2k codestream. Null without the codec, and for a
// damaged file (with the reason logged). With gForceOpaqueJPEG2000 on, every
// pixel is opaque.
std::unique_ptr<Image> ReadJPEG2000Image(char const* fileName);

}
