#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/graphics/imagefile/GifDecoder.h"
#include "engine/graphics/imagefile/Image.h"
#include "engine/graphics/imagefile/Jpeg2000Reader.h"
#include "engine/graphics/imagefile/JpegCodec.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/graphics/imagefile/TgaReader.h"

// The engine's image files: every loader reads through the pak file layer, so
// files inside main.pak load like plain files; the writers write plain files.

namespace ImageLib {

// Allows LoadImageFile's search for alpha companion images (on by default).
extern std::atomic<bool> gAutoLoadAlphaImages;
// The colour (0xRRGGBB) of an image made of an alpha companion alone (0xFFFFFF by default).
extern std::atomic<uint32_t> gAlphaComposeColor;
// JPEG 2000 images load fully opaque (on by default).
extern std::atomic<bool> gForceOpaqueJPEG2000;

// Loads an image by name. The extension picks the decoder (.tga, .jpg, .png,
// .gif, .j2k, .jp2, any letter case); a name without one tries them in that
// order and takes the first that loads. With lookForAlpha (and
// gAutoLoadAlphaImages on) a greyscale companion dir/_name (else name_ through
// the extension search) supplies the alpha channel from its blue channel; a
// companion alone becomes an image of gAlphaComposeColor. Null when nothing loads.
std::unique_ptr<Image> LoadImageFile(char const* fileName, bool lookForAlpha);

}
