/*
 * Finds an image by name, decodes it with a reader from the table and merges a separate alpha
 * image into it. LoadImageFile runs LoadColorImage for the colours, then LoadAlphaCompanion, which
 * puts two derived names through the same search. A null from a reader only moves the search on to
 * the next candidate.
 */
#include "engine/graphics/imagefile/ImageLib.h"

#include "engine/support/StringHelpers.h"

#include <string>

namespace ImageLib {

std::atomic<bool> gAutoLoadAlphaImages{ true };
std::atomic<uint32_t> gAlphaComposeColor{ 0xFFFFFF };
std::atomic<bool> gForceOpaqueJPEG2000{ true };

namespace {

    struct Decoder {
        char const* m_Extension;
        std::unique_ptr<Image> (*m_Read)(char const* fileName);
    };

    // In the order a name without an extension tries them.
    constexpr Decoder kDecoders[] = {
        { ".tga", ReadTGAImage },
        { ".jpg", ReadJPEGImage },
        { ".png", ReadPNGImage },
        { ".gif", ReadGIFImage },
        { ".j2k", ReadJPEG2000Image },
        { ".jp2", ReadJPEG2000Image },
    };

    // The position just after the last '\' or '/', 0 when there is none.
    size_t NameStart(std::string const& name)
    {
        size_t separator = name.find_last_of("\\/");
        return separator == std::string::npos ? 0 : separator + 1;
    }

    std::unique_ptr<Image> LoadColorImage(std::string const& name)
    {
        size_t dot = name.rfind('.');
        // A dot inside a directory name is no extension: in "dir.v1/logo" the dot is at 3 and the
        // name starts at 7.
        bool hasExtension = dot != std::string::npos && dot >= NameStart(name);
        std::string base = hasExtension ? name.substr(0, dot) : name;
        char const* extension = hasExtension ? name.c_str() + dot : "";
        for (Decoder const& decoder : kDecoders) {
            // An extension that matches no entry skips them all, so the result is null without a
            // file being tried.
            if (hasExtension && Engine::StringToUpper(extension) != Engine::StringToUpper(decoder.m_Extension))
                continue;
            if (std::unique_ptr<Image> image = decoder.m_Read((base + decoder.m_Extension).c_str()))
                return image;
        }
        return nullptr;
    }

    // dir/_name first, then name_ (which only a name without an extension can find).
    std::unique_ptr<Image> LoadAlphaCompanion(std::string const& name)
    {
        std::string underscored = name;
        underscored.insert(NameStart(name), "_");
        if (std::unique_ptr<Image> companion = LoadColorImage(underscored))
            return companion;
        return LoadColorImage(name + "_");
    }

}

std::unique_ptr<Image> LoadImageFile(char const* fileName, bool lookForAlpha)
{
    std::string name = fileName;
    std::unique_ptr<Image> image = LoadColorImage(name);
    if (!lookForAlpha || !gAutoLoadAlphaImages)
        return image;

    // Searched even when the colour image is missing, because the companion can stand alone.
    std::unique_ptr<Image> companion = LoadAlphaCompanion(name);
    if (!companion)
        return image;
    size_t count = static_cast<size_t>(companion->m_Width) * static_cast<size_t>(companion->m_Height);
    uint32_t* alpha = companion->m_Bits.get();
    if (!image) {
        // Read once, so the whole image gets one colour even if the setting changes meanwhile.
        uint32_t color = gAlphaComposeColor;
        for (size_t i = 0; i < count; ++i)
            alpha[i] = alpha[i] << 24 | color;
        return companion;
    }
    // A companion of another size is dropped and the image keeps its own alpha.
    if (image->m_Width == companion->m_Width && image->m_Height == companion->m_Height) {
        uint32_t* pixel = image->m_Bits.get();
        for (size_t i = 0; i < count; ++i)
            pixel[i] = (pixel[i] & 0x00FFFFFFu) | alpha[i] << 24;
    }
    return image;
}

}
