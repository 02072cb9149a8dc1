/*
 * Helpers for checking drawing without a screen. RecordingImage stands in as the drawing target
 * and turns each of the draw calls it overrides into an entry of m_Calls, in drawing order,
 * without touching a pixel. SolidImage and CountCovered work on real pixels instead: one makes a
 * picture to draw, the other measures how much of a picture is not fully transparent.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Image.h"
#include "engine/graphics/MemoryImage.h"

// A drawing target that records what the drawing context hands it, so that a
// test sees which cel a sprite drew, where, how large and in which colour.
class RecordingImage : public Engine::Image {
public:
    struct Call {
        // Tells which override was reached: blt, bltf, stretch, mirror or rotated. The source
        // image, clip rectangle, draw mode and rotation angle are not kept.
        std::string m_Name;
        Engine::Rect m_Destination;
        Engine::Rect m_Source;
        Engine::Color m_Color;
    };

    RecordingImage(int width = 1024, int height = 768)
    {
        m_Width = width;
        m_Height = height;
    }

    void Blt(Engine::Image*, int x, int y, Engine::Rect const& source, Engine::Color const& color, int) override
    {
        m_Calls.push_back({ "blt", Engine::Rect(x, y, source.m_Width, source.m_Height), source, color });
    }
    void BltF(Engine::Image*, float x, float y, Engine::Rect const& source, Engine::Rect const&,
        Engine::Color const& color, int) override
    {
        // The position is cut towards zero, so 10.7 is recorded as 10 and -0.5 as 0. A test cannot
        // see the fraction here.
        m_Calls.push_back({ "bltf", Engine::Rect(int(x), int(y), source.m_Width, source.m_Height), source, color });
    }
    void StretchBlt(Engine::Image*, Engine::Rect const& destination, Engine::Rect const& source, Engine::Rect const&,
        Engine::Color const& color, int, bool) override
    {
        m_Calls.push_back({ "stretch", destination, source, color });
    }
    void StretchBltMirror(Engine::Image*, Engine::Rect const& destination, Engine::Rect const& source,
        Engine::Rect const&, Engine::Color const& color, int, bool) override
    {
        m_Calls.push_back({ "mirror", destination, source, color });
    }
    void BltRotated(Engine::Image*, float x, float y, Engine::Rect const& source, Engine::Rect const&,
        Engine::Color const& color, int, double, float, float) override
    {
        // The size is recorded as 0 x 0; the size of the drawn cel is found in m_Source.
        m_Calls.push_back({ "rotated", Engine::Rect(int(x), int(y), 0, 0), source, color });
    }

    // The class never empties this list, so a test that looks at one frame alone has to clear it
    // first.
    std::vector<Call> m_Calls;
};

// A software image of one colour.
inline std::unique_ptr<Engine::MemoryImage> SolidImage(int width, int height, uint32_t argb = 0xFFFFFFFF)
{
    auto image = std::make_unique<Engine::MemoryImage>();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < width * height; ++i)
        bits[i] = argb;
    // The pixels were written directly through the pointer, so the image has to be told that they
    // changed.
    image->MarkBitsChanged();
    return image;
}

// The number of pixels of the image whose alpha is not 0.
inline int CountCovered(Engine::MemoryImage& image)
{
    int count = 0;
    uint32_t const* bits = image.GetBits();
    // The alpha is the top byte of the pixel; even an alpha of 1 counts as covered.
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
        count += (bits[i] >> 24) != 0;
    return count;
}
