#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/graphics/imagefile/Image.h"
#include "engine/support/pak/PakInterface.h"

// What the image decoders and writers share: the size limits, the allocation of
// the result, the log of refused files, the file handle that closes itself, and
// the opening and closing of a written file.

namespace ImageLib {

// The largest image any decoder accepts. The limits are checked against the
// header's numbers before anything is allocated, so a few bytes claiming a huge
// picture cannot exhaust memory.
constexpr int64_t kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(32) << 20; // 128 MiB of pixels

// True when both sides are 1..kMaxImageSide and the image has at most kMaxImagePixels pixels.
bool IsImageSizeAllowed(int64_t width, int64_t height);

// IsImageSizeAllowed, with the reason logged for the named file when it is not.
bool CheckImageSize(int64_t width, int64_t height, char const* fileName);

// A new image of that size for the named file, or null (with the reason logged)
// when the size is outside the limits or memory runs out. Its pixels are not
// cleared: a decoder writes every one before it returns the image.
std::unique_ptr<Image> AllocateImage(int64_t width, int64_t height, char const* fileName);

// Writes "image <file name>: <message>" to the log (output.txt) and stderr: why
// a file was refused or what a decoder warned about.
void LogImageError(char const* fileName, char const* format, ...) __attribute__((format(printf, 2, 3)));

// The 16-bit little-endian number at the bytes (TGA and GIF headers).
inline uint16_t ReadLittle16(uint8_t const* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

struct PakFileCloser {
    void operator()(PakFileHandle* handle) const { PakFileClose(handle); }
};
using PakFilePtr = std::unique_ptr<PakFileHandle, PakFileCloser>;

// Opens a data file for reading through the pak layer; null when it does not exist.
// A missing file is not logged: the extension and companion searches expect misses.
PakFilePtr OpenImageFile(char const* fileName);

// Opens the plain file a writer writes the image to; null (with the reason
// logged) when the image is empty or the file cannot be created.
FILE* CreateImageFile(char const* fileName, Image const* image, char const* format);

// Closes the writer's file. True when the writer succeeded and every byte
// reached the file (a full disk shows only in the error flag or at the close).
bool CloseImageFile(FILE* file, bool written, char const* fileName, char const* format);

}
