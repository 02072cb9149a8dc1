/*
 * Checks image sizes, allocates images and opens and closes their files for the decoders and
 * writers. AllocateImage goes through CheckImageSize, so a size outside the limits never reaches
 * the allocation. Failures are logged before null or false is returned, except by
 * IsImageSizeAllowed and OpenImageFile, which stay silent. A writer passes the file from
 * CreateImageFile to CloseImageFile, even when its writing failed.
 */
#include "engine/graphics/imagefile/DecoderCommon.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "engine/support/DebugPrint.h"
#include "platform/FileSystem.h"

namespace ImageLib {

bool IsImageSizeAllowed(int64_t width, int64_t height)
{
    // The sides are bounded before they are multiplied, so the product cannot overflow. 16384 x
    // 2048 is exactly kMaxImagePixels and passes; 16384 x 2049 does not.
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide
        && width * height <= kMaxImagePixels;
}

bool CheckImageSize(int64_t width, int64_t height, char const* fileName)
{
    if (IsImageSizeAllowed(width, height))
        return true;
    LogImageError(fileName, "image size %lld x %lld is outside the limits (at most %lld per side, %lld pixels)",
        static_cast<long long>(width), static_cast<long long>(height), static_cast<long long>(kMaxImageSide),
        static_cast<long long>(kMaxImagePixels));
    return false;
}

std::unique_ptr<Image> AllocateImage(int64_t width, int64_t height, char const* fileName)
{
    if (!CheckImageSize(width, height, fileName))
        return nullptr;
    try {
        auto image = std::make_unique<Image>();
        // If this throws, image already owns the Image and frees it.
        image->m_Bits.reset(new uint32_t[static_cast<size_t>(width * height)]);
        image->m_Width = static_cast<int32_t>(width);
        image->m_Height = static_cast<int32_t>(height);
        return image;
    } catch (std::bad_alloc const&) {
        LogImageError(fileName, "out of memory for %lld x %lld pixels", static_cast<long long>(width),
            static_cast<long long>(height));
        return nullptr;
    }
}

void LogImageError(char const* fileName, char const* format, ...)
{
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    // A message longer than 511 characters is cut short, still terminated.
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    // The log (output.txt) as well: a damaged picture is one of the data files
    // a player may report.
    Engine::LogPrint("image %s: %s\n", fileName, message);
}

PakFilePtr OpenImageFile(char const* fileName)
{
    return PakFilePtr(PakFileOpen(fileName, "rb"));
}

FILE* CreateImageFile(char const* fileName, Image const* image, char const* format)
{
    // Tested before the open, because "wb" would empty an existing file.
    if (!image || !image->m_Bits || image->m_Width <= 0 || image->m_Height <= 0) {
        LogImageError(fileName, "%s: nothing to write (empty image)", format);
        return nullptr;
    }
    FILE* file = plat::OpenFile(fileName, "wb");
    if (!file)
        LogImageError(fileName, "%s: cannot create the file", format);
    return file;
}

bool CloseImageFile(FILE* file, bool written, char const* fileName, char const* format)
{
    // The error flag must be read while the stream is still open.
    written = written && !std::ferror(file);
    // fclose stands first so that it runs even when written is false.
    if (std::fclose(file) != 0 || !written) {
        LogImageError(fileName, "%s: writing failed", format);
        return false;
    }
    return true;
}

}
