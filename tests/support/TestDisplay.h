#pragma once

#include "engine/graphics/ImageHost.h"
#include "engine/graphics/d3d/D3DInterface.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/display/DisplayHost.h"
#include "platform/Presenter.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

// Headless windows with real pixels behind them.
inline void UseOffscreenVideo()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// The colour bits of pixel (x, y) of a surface (a 32-bit pixel's top byte left out).
inline uint32_t SurfacePixel(plat::Surface& surface, int x, int y)
{
    plat::LockedSurface locked;
    surface.Lock(locked);
    uint8_t const* row = static_cast<uint8_t const*>(locked.m_Pixels) + y * locked.m_Pitch;
    uint32_t value = locked.m_Format.m_BitsPerPixel == 16 ? reinterpret_cast<uint16_t const*>(row)[x]
                                                          : reinterpret_cast<uint32_t const*>(row)[x] & 0xFFFFFF;
    surface.Unlock();
    return value;
}

inline void SetSurfacePixel(plat::Surface& surface, int x, int y, uint32_t value)
{
    plat::LockedSurface locked;
    surface.Lock(locked);
    uint8_t* row = static_cast<uint8_t*>(locked.m_Pixels) + y * locked.m_Pitch;
    if (locked.m_Format.m_BitsPerPixel == 16)
        reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(value);
    else
        reinterpret_cast<uint32_t*>(row)[x] = value;
    surface.Unlock();
}

// A surface's pixel (x, y) as the window shows it: 32-bit, each 16-bit
// channel widened by repeating its top bits.
inline uint32_t ShownPixel(plat::Surface& surface, int x, int y)
{
    uint32_t value = SurfacePixel(surface, x, y);
    auto widen = [](uint32_t channel, int bits) { return (channel << (8 - bits)) | (channel >> (2 * bits - 8)); };
    switch (surface.GetLayout()) {
    case plat::PixelLayout::RGB565:
        return widen(value >> 11, 5) << 16 | widen(value >> 5 & 0x3F, 6) << 8 | widen(value & 0x1F, 5);
    case plat::PixelLayout::RGB555:
        return widen(value >> 10 & 0x1F, 5) << 16 | widen(value >> 5 & 0x1F, 5) << 8 | widen(value & 0x1F, 5);
    case plat::PixelLayout::XRGB8888: break;
    }
    return value;
}

// The screen modes a display is set up in: windowed on our 32-bit desktop, or
// full screen in one of the emulated modes.
enum class TestMode { Windowed8888, FullScreen565, FullScreen555, FullScreen8888 };

inline char const* ModeName(TestMode mode)
{
    switch (mode) {
    case TestMode::Windowed8888: return "8888";
    case TestMode::FullScreen565: return "565";
    case TestMode::FullScreen555: return "555";
    case TestMode::FullScreen8888: return "fullscreen8888";
    }
    return "";
}

// A stand-in application for a display: a window on the SDL video driver in
// use, settings it can change, and the image host that gives images the
// display's pixel format. Tests pick the offscreen driver (UseOffscreenVideo)
// before the first window is made.
class TestDisplay final : public DisplayHost, public ImageHost {
public:
    // With is3D the display is set up on its 3D path.
    TestDisplay(int width, int height, TestMode mode, bool is3D = false)
    {
        m_Request.m_Width = width;
        m_Request.m_Height = height;
        m_Request.m_ColorDepth = mode == TestMode::FullScreen565 ? 16 : mode == TestMode::FullScreen555 ? 15 : 32;
        m_Window.Create("display test", 0, 0, width, height, plat::WindowMode::Windowed, false);
        m_Display = std::make_unique<DDInterface>(this);
        m_Display->m_Is3D = is3D;
        m_InitResult = m_Display->Init(&m_Window, mode == TestMode::Windowed8888);
    }
    ~TestDisplay() override
    {
        m_Display.reset();
        m_Window.Destroy();
    }

    DDInterface& Display() { return *m_Display; }
    plat::Window& Window() { return m_Window; }
    DDImage& Screen() { return *m_Display->GetScreenImage(); }
    int InitResult() const { return m_InitResult; }
    // A display image of this display holding the pixels.
    std::unique_ptr<DDImage> MakeImage(int width, int height, uint32_t const* pixels)
    {
        auto image = std::make_unique<DDImage>(m_Display.get());
        image->SetBits(pixels, width, height, true);
        return image;
    }
    // A display image whose pixel at (x, y) is rule(x, y).
    template <typename PixelRule>
    std::unique_ptr<DDImage> MakeImageOf(int width, int height, PixelRule rule)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] = rule(x, y);
        return MakeImage(width, height, pixels.data());
    }

    DisplayRequest GetDisplayRequest() override { return m_Request; }
    PresentOptions GetPresentOptions() override { return m_Options; }
    void SetVSyncBroken() override { m_VSyncBroken = true; }
    void SetScreenBounds(Rect const& bounds) override { m_ScreenBounds = bounds; }
    ImageHost* GetImageHost() override { return this; }

    void AddMemoryImage(MemoryImage*) override { }
    void RemoveMemoryImage(MemoryImage* image) override { ReleaseImageTexture(image); }
    void ReleaseImageTexture(MemoryImage* image) override
    {
        if (m_Display)
            m_Display->RemoveImageTexture(image);
    }
    bool Is3DAccelerated() override { return m_Display && m_Display->m_Is3D; }
    DDInterface* GetDisplay() override { return m_Display.get(); }
    PixelFormat GetPixelFormat(DDInterface* display) override
    {
        return display ? display->GetPixelFormat() : PixelFormat::ARGB32();
    }
    bool ReadBackTexture(MemoryImage* image, uint32_t*) override
    {
        return m_Display && m_Display->m_D3DInterface->RecoverBits(image);
    }
    void ReportRendererError(std::string const& text) override { m_RendererErrors.push_back(text); }
    void SetCleanSharedImages() override { }

    DisplayRequest m_Request;
    PresentOptions m_Options;
    bool m_VSyncBroken = false;
    Rect m_ScreenBounds;
    std::vector<std::string> m_RendererErrors;

private:
    plat::Window m_Window;
    std::unique_ptr<DDInterface> m_Display;
    int m_InitResult = -1;
};

// Whether the display's window shows its draw buffer, pixel for pixel.
inline ::testing::AssertionResult WindowShowsFrame(TestDisplay& test)
{
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    if (!test.Display().m_Presenter->ReadShown(shown, width, height))
        return ::testing::AssertionFailure() << "the window shows nothing";
    plat::Surface& buffer = *test.Display().m_DrawSurface;
    if (width != buffer.GetWidth() || height != buffer.GetHeight())
        return ::testing::AssertionFailure() << "the window shows " << width << " x " << height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = shown[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
            if (pixel != ShownPixel(buffer, x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

}
